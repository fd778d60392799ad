/*
 * Routes input on an XY graph either to the drawing manager or to the hooks set by the control's
 * owner. Mouse input goes through the base graph first, while a key goes to the manager first when
 * a tool is selected. The manager's tool kind, 0 for none, decides which side handles a press or
 * key, and leaving edit mode sets it back to 0. Changes to the drawn objects come back through one
 * relay, which refreshes the palette and then tells the owner. Handlers can destroy the control,
 * so several methods check that it still exists before going on.
 */
#include "graphing/xy/QMXXYGraphControl.h"

#include "graphing/xy/FormGraphPalette.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "platform/ui/UiService.h"

#include <QMouseEvent>

// The manager is built from the factory's raw pointer, so m_factory must stay declared before
// m_manager in the class: members are initialised in declaration order, not in the order written
// here.
TQMXXYGraphControl::TQMXXYGraphControl(QWidget *parent)
    : TKXXYGraph(parent), m_factory(std::make_unique<TGraphObjectFactory>()),
      m_manager(std::make_unique<TGraphManager>(Model(), m_factory.get(), this))
{
    m_manager->OnObjectsChanged = [this](TGraphManager *manager) { ObjectsChanged(manager); };
    m_manager->OnObjectMoved = [this](TGraphManager *manager) { ObjectsChanged(manager); };
}

// The manager goes before the factory it uses, both before the graph.
TQMXXYGraphControl::~TQMXXYGraphControl()
{
    m_manager.reset();
    m_factory.reset();
}

void TQMXXYGraphControl::SetEditMode(bool value)
{
    // Setting the same value again does nothing, so a repeated call neither applies the snap mode
    // again nor drops the selected tool.
    if (value == m_editMode)
        return;
    m_editMode = value;
    if (value) {
        m_manager->ApplySnapMode();
    } else {
        // Out of drawing mode nothing more is drawn or selected here.
        m_manager->SelectTool(0);
    }
}

void TQMXXYGraphControl::ObjectsChanged(TGraphManager *manager)
{
    // Palette is a plain QWidget pointer that turns null when the palette is destroyed; the cast
    // gives null then and for other widgets. A hidden palette is not refreshed.
    if (auto *palette = qobject_cast<TfrmGraphPalette *>(Palette.data()); palette && palette->isVisible())
        palette->UpdateButtons();
    if (OnObjectsChanged)
        OnObjectsChanged(this, manager);
}

QString TQMXXYGraphControl::DrawingText() const
{
    QStringList objects;
    for (IEditableGraphObject *object : m_manager->DrawnObjects()) {
        if (dynamic_cast<TGraphObjectLabel *>(object))
            continue; // told with the object it labels
        // Numbers keep six significant digits, so 0.12345678 is told as 0.123457.
        QStringList words{GraphObjectKindWord(object->GetKind())};
        for (const EditGeometry::TKXGraphPt &p : object->GetPointValues())
            words << QString::number(p.X, 'g', 6) + u',' + QString::number(p.Y, 'g', 6);
        if (const QString label = object->GetLabelText(); !label.isEmpty())
            words << label;
        objects << words.join(u' ');
    }
    return objects.join(QStringLiteral("; "));
}

void TQMXXYGraphControl::GraphMouseDown(double x, double y)
{
    QPointer<TQMXXYGraphControl> alive(this);
    TKXXYGraph::GraphMouseDown(x, y);
    if (!alive)
        return;
    // A selected tool takes the press before the owner's hook, and the hook takes it before the
    // message, so the message appears only in edit mode with neither of them present.
    if (m_manager->ToolKind() != 0)
        m_manager->GraphClicked(x, y);
    else if (OnContentClick)
        OnContentClick(this, x, y);
    else if (m_editMode && m_manager->ToolKind() == 0)
        Ui::service().messageDlg(SelectToolMessage(), MsgKind::Information, mbOK, {}, this);
}

bool TQMXXYGraphControl::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    QPointer<TQMXXYGraphControl> alive(this);
    if (m_manager->ToolKind() != 0) {
        // If the key is 0 after this call the manager has used it up, and neither the base graph
        // nor OnEnterKey gets it. A destroyed control also answers true, since no member may be
        // touched any more.
        m_manager->ToolKeyDown(key);
        if (!alive || key == 0)
            return true;
    }
    const bool used = TKXXYGraph::KeyDown(key, shift);
    if (!alive)
        return true;
    // An Enter that a key handler took (a point answer plotting or
    // submitting) is not Enter for the content any more.
    if (!used && (key == Qt::Key_Return || key == Qt::Key_Enter) && OnEnterKey) {
        OnEnterKey(this);
        return true;
    }
    return used;
}

void TQMXXYGraphControl::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y)
{
    QPointer<TQMXXYGraphControl> alive(this);
    TKXXYGraph::MouseMove(buttons, shift, x, y);
    // A drag of the selected object (the drawing cursor is hidden then).
    if (alive && (buttons & Qt::LeftButton) && m_manager->ToolKind() == 1)
        m_manager->GraphMouseMoved(shift, Model()->AxisX()->PixelToValue(x), Model()->AxisY()->PixelToValue(y));
}

void TQMXXYGraphControl::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // The base handler can run code that destroys this control, so m_manager is touched only after
    // the check.
    QPointer<TQMXXYGraphControl> alive(this);
    TKXXYGraph::MouseUp(button, shift, x, y);
    if (alive && button == Qt::LeftButton)
        m_manager->GraphMouseUp();
}

void TQMXXYGraphControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    TKXXYGraph::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton || !OnDblClick)
        return;
    // Exceptions must not pass through Qt's event dispatch, so those derived from std::exception
    // end here.
    try {
        OnDblClick(this);
    } catch (const std::exception &e) {
        // A failing enlarged view leaves the graph as it was.
        qWarning("Graph double click failed: %s", e.what());
    }
}
