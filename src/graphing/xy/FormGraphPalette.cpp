/*
 * Draws the palette's buttons, shows those the current graph allows, and carries clicks to the
 * attached graph manager. The buttons are made once, in the constructor, and kept by tool kind in
 * m_tools; layoutButtons later just shows, hides and moves them. A click ends in SelectTool on the
 * manager, and the manager's OnToolChanged callback comes back through toolChanged, which presses
 * the matching button and refreshes the commands. Because toolChanged skips hidden buttons,
 * layoutButtons has to run before it whenever the tools on offer change. Code that opens a dialog
 * or calls the manager tests its guarded pointers again afterwards.
 */
#include "graphing/xy/FormGraphPalette.h"

#include "graph/KXCustomGraph.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "platform/ui/QMXImageButton.h"
#include "platform/ui/UiService.h"

#include <QColorDialog>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <vector>

namespace {

const QColor kFormColor(255, 248, 217);
const QColor kBandColor(197, 202, 223);
// Two columns of tool buttons at x 3 and x 33 end at 60, which is also where the wide button ends
// (3 + 57).
constexpr int kToolW = 27, kToolH = 25, kWideW = 57, kClearH = 20;
// Shared by the tool buttons; the command buttons are given no group.
constexpr int kToolGroup = 1;

struct ToolEntry {
    int kind;
    // Also the key by which drawGlyph picks the picture and Press finds the tool, so a renamed
    // button loses its own glyph.
    const char *name; // object name of the button
    const char *hint;
    bool standard;    // in the palette without an allowed list
    bool extra;       // in the standard set only with the extra tools
};

// The palette's tools: selection, then the registered shapes by their
// buttons' places. Circle, the parabolas and region are not standard: they
// have buttons only where a graph asks for them (a problem that wants a
// circle must be drawable).
std::vector<ToolEntry> toolTable()
{
    // The number in front is the button's place and serves the sort alone; it is dropped when the
    // entries are copied out.
    std::vector<std::pair<int, ToolEntry>> shapes;
    for (int k = 0; k < DrawnShapes::Count(); ++k) {
        const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(k);
        // A kind for which no shape comes back is passed over, so kind numbers may have gaps.
        if (!shape)
            continue;
        const TDrawnShapeKind::Button &b = shape->button;
        // The entry holds plain pointers to the name and hint, so the registered texts must
        // outlive the table.
        shapes.push_back({b.place, {DrawnShapes::ToolOf(k), b.name, b.hint, b.standard, b.extra}});
    }
    // Shapes that share a place stay in the order of their kinds: places 3, 1, 3 for kinds 0, 1, 2
    // come out as kinds 1, 0, 2.
    std::stable_sort(shapes.begin(), shapes.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<ToolEntry> entries{{tkSelect, "btnSelect", "Object Selection Tool", true, false}};
    for (const auto &[place, entry] : shapes)
        entries.push_back(entry);
    return entries;
}

// The glyph of a tool or command, drawn into a face of the button's size.
void drawGlyph(QPainter &p, const QString &what, const QRect &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPen pen(QColor(30, 40, 110), 1.6);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The margin inside the frame: a 27 by 25 face leaves a 15 by 15 square from (6, 5) for the
    // glyph.
    const QRectF in = QRectF(r).adjusted(6, 5, -6, -5);
    const QPointF a = in.bottomLeft(), b = in.topRight(), c = in.center();
    auto arrowHead = [&p](QPointF tip, QPointF from) {
        const QPointF d = tip - from;
        // A line of no length has no direction, and dividing by its length below would give no
        // usable numbers, so it gets no head.
        const double len = std::hypot(d.x(), d.y());
        if (len <= 0)
            return;
        // With the unit vector along the line and its normal, each barb ends 5 pixels behind the
        // tip and 3 to one side.
        const QPointF u = d / len, n(-u.y(), u.x());
        p.drawLine(tip, tip - u * 5 + n * 3);
        p.drawLine(tip, tip - u * 5 - n * 3);
    };
    if (what == QLatin1String("btnSelect")) {
        QPolygonF arrow{{in.left() + 3, in.top()}, {in.left() + 3, in.bottom()}, {in.left() + 7, in.bottom() - 4},
                        {in.left() + 11, in.bottom()}, {in.left() + 12, in.bottom() - 2}, {in.left() + 8, in.bottom() - 6},
                        {in.left() + 13, in.bottom() - 6}};
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
    } else if (what == QLatin1String("btnLine")) {
        p.drawLine(a, b);
    } else if (what == QLatin1String("btnPoint")) {
        p.setBrush(QColor(220, 0, 0));
        p.drawEllipse(c, 3, 3);
    } else if (what == QLatin1String("btnCurve3") || what == QLatin1String("btnCurve4")) {
        QPainterPath path(a);
        if (what == QLatin1String("btnCurve3"))
            path.quadTo(QPointF(in.left() + 2, in.top()), b);
        else
            path.cubicTo(QPointF(in.left() + 4, in.top() - 4), QPointF(in.right() - 4, in.bottom() + 4), b);
        p.drawPath(path);
    } else if (what == QLatin1String("btnArrow1")) {
        p.drawLine(a, b);
        arrowHead(b, a);
    } else if (what == QLatin1String("btnArrow2")) {
        p.drawLine(a, b);
        arrowHead(b, a);
        arrowHead(a, b);
    } else if (what == QLatin1String("btnRectangle")) {
        p.setBrush(QColor(60, 224, 112, 120));
        p.drawRect(in.adjusted(0, 2, 0, -2));
    } else if (what == QLatin1String("btnTriangle")) {
        p.drawPolygon(QPolygonF{{in.left(), in.bottom()}, {in.right(), in.bottom()}, {c.x(), in.top()}});
    } else if (what == QLatin1String("btnPOlygon")) {
        p.setBrush(QColor(60, 224, 112, 120));
        p.drawPolygon(QPolygonF{{in.left(), in.bottom()},
                                {in.right(), in.bottom()},
                                {in.right(), c.y()},
                                {c.x(), in.top()},
                                {in.left(), c.y() + 2}});
    } else if (what == QLatin1String("btnText") || what == QLatin1String("btnHelp")) {
        QFont f(QStringLiteral("Times New Roman"));
        f.setPixelSize(15);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, what == QLatin1String("btnText") ? QStringLiteral("T") : QStringLiteral("?"));
    } else if (what == QLatin1String("btnCircle")) {
        p.drawEllipse(c, in.height() / 2, in.height() / 2);
    } else if (what == QLatin1String("btnParabolaUpDown")) {
        QPainterPath path(in.topLeft());
        // A quadratic curve reaches halfway to its control point. With the square from y 5 to 20
        // the control point lies at 35, so the vertex touches 20, the lower edge.
        path.quadTo(QPointF(c.x(), in.bottom() + in.height()), in.topRight());
        p.drawPath(path);
    } else if (what == QLatin1String("btnParabolaLeftRight")) {
        QPainterPath path(in.topRight());
        // Likewise sideways: from x 21 with the control point at -1.5 the vertex comes to 9.75,
        // inside the left edge at 6.
        path.quadTo(QPointF(in.left() - in.width() / 2, c.y()), in.bottomRight());
        p.drawPath(path);
    } else if (what == QLatin1String("btnRegion")) {
        p.setBrush(QColor(255, 255, 166));
        p.drawEllipse(in);
    } else if (what == QLatin1String("btnColor")) {
        // Three equal stripes, 5 pixels each on a tool button; the frame is drawn last so that the
        // stripes do not cover it.
        const double w = in.width() / 3;
        int i = 0;
        for (const QColor &col : {QColor(220, 0, 0), QColor(0, 160, 0), QColor(0, 0, 220)})
            p.fillRect(QRectF(in.left() + w * i++, in.top(), w, in.height()), col);
        p.drawRect(in);
    } else if (what == QLatin1String("btnDelete")) {
        p.setPen(QPen(QColor(200, 0, 0), 2.2));
        p.drawLine(in.topLeft() + QPointF(2, 0), in.bottomRight() - QPointF(2, 0));
        p.drawLine(in.bottomLeft() + QPointF(2, 0), in.topRight() - QPointF(2, 0));
    } else if (what == QLatin1String("btnClearAll")) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(11);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("Clear All"));
    } else if (what.size() > 3) {
        // A shape without a glyph of its own: the first letter of its name.
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(13);
        p.setFont(f);
        // The letter after the three-letter prefix: "btnSpiral" would show S. A name of three
        // letters or fewer leaves the face empty.
        p.drawText(r, Qt::AlignCenter, what.mid(3, 1).toUpper());
    }
}

// A face: raised or sunk frame, highlighted when hot, grey when disabled.
QImage face(const QString &what, QSize size, bool down, bool hot, bool disabled)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // Down is tested before hot, so a pressed button looks the same with and without the mouse
    // over it.
    img.fill(down ? QColor(200, 208, 236) : hot ? QColor(255, 255, 235) : QColor(255, 255, 217));
    QPainter p(&img);
    const QRect r(QPoint(0, 0), size);
    p.setPen(down ? QColor(90, 90, 120) : QColor(150, 150, 170));
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle; without
    // the -1 they would be cut off.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    drawGlyph(p, what, r);
    // Ended before the image is converted or returned, so that no painter is still open on it.
    p.end();
    if (disabled) {
        // The grey format drops the colours, and the veil of white then fades what is left: a grey
        // of 100 becomes about 173.
        QImage grey = img.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter g(&grey);
        g.fillRect(r, QColor(255, 255, 255, 120));
        return grey;
    }
    return img;
}

// Makes a button owned by the parent, with its faces painted once for the given size. The face
// shown while the mouse is held down is the same sunk picture as the pressed one.
TQMXImageButton *makeButton(QWidget *parent, const char *name, const QString &hint, QSize size)
{
    auto *b = new TQMXImageButton(parent);
    const QString what = QString::fromLatin1(name);
    b->setObjectName(what);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setFocusPolicy(Qt::NoFocus);
    b->resize(size);
    b->SetFace(TQMXImageButton::fcUp, face(what, size, false, false, false));
    b->SetFace(TQMXImageButton::fcUpHot, face(what, size, false, true, false));
    b->SetFace(TQMXImageButton::fcUpDisabled, face(what, size, false, false, true));
    b->SetFace(TQMXImageButton::fcDown, face(what, size, true, false, false));
    b->SetFace(TQMXImageButton::fcDownHot, face(what, size, true, true, false));
    b->SetFace(TQMXImageButton::fcUpPressing, face(what, size, true, false, false));
    return b;
}

} // namespace

// Makes a button for each entry of the table, the non-standard ones included, since a graph
// attached later may ask for them. With no manager yet, the standard set is laid out.
TfrmGraphPalette::TfrmGraphPalette(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmGraphPalette"));
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (const ToolEntry &t : toolTable()) {
        TQMXImageButton *b = makeButton(this, t.name, QString::fromLatin1(t.hint), QSize(kToolW, kToolH));
        b->SetGroupIndex(kToolGroup);
        // Lets the pressed tool be raised by a second click, which toolClicked reads as "no tool".
        b->AllowAllUp = true;
        b->Tag = t.kind;
        // The loop's entry is gone by the time of a click, so the number itself is captured.
        const int kind = t.kind;
        connect(b, &QAbstractButton::clicked, this, [this, kind] { toolClicked(kind); });
        m_tools[t.kind] = b;
    }
    m_btnHelp = makeButton(this, "btnHelp", QStringLiteral("Help"), QSize(kToolW, kToolH));
    m_btnColor = makeButton(this, "btnColor", QStringLiteral("Color SelectionTool"), QSize(kToolW, kToolH));
    m_btnDelete = makeButton(this, "btnDelete", QStringLiteral("Delete Selected Object"), QSize(kToolW, kToolH));
    m_btnClearAll =
        makeButton(this, "btnClearAll", QStringLiteral("Delete All Previously Drawn Objects"), QSize(kWideW, kClearH));
    // The command buttons go through Press, so a click and a call by name take the same path.
    connect(m_btnHelp, &QAbstractButton::clicked, this, [this] { Press(QStringLiteral("help")); });
    connect(m_btnColor, &QAbstractButton::clicked, this, [this] { Press(QStringLiteral("color")); });
    connect(m_btnDelete, &QAbstractButton::clicked, this, [this] { Press(QStringLiteral("delete")); });
    connect(m_btnClearAll, &QAbstractButton::clicked, this, [this] { Press(QStringLiteral("clearall")); });
    layoutButtons();
    // OnHelp is still empty here, so Help starts disabled; after OnHelp is set, UpdateButtons must
    // run again before the button can be clicked.
    UpdateButtons();
}

TfrmGraphPalette::~TfrmGraphPalette()
{
    // The pointer is null when the manager was destroyed first; otherwise its callback into this
    // palette is taken away.
    if (m_manager)
        m_manager->OnToolChanged = nullptr;
}

TGraphManager *TfrmGraphPalette::Manager() const { return m_manager.data(); }

QString TfrmGraphPalette::ClearAllQuestion()
{
    return QStringLiteral("This will clear all objects drawn on your graph. Are you sure you want to continue?");
}

// Filters the table by what the graph allows and then by what can be made. A view that is not an
// XY graph control, or one whose list is empty, gets the standard set. A list naming just the
// circle gives selection and circle, though circle is not standard. Without a manager a default
// factory decides which tools can be made.
QList<int> TfrmGraphPalette::allowedTools() const
{
    QList<int> allowed;
    if (m_manager)
        if (auto *control = dynamic_cast<TQMXXYGraphControl *>(m_manager->View()))
            allowed = control->DrawingTools;
    const TGraphObjectFactory *factory = m_manager ? m_manager->Factory() : nullptr;
    QList<int> shown;
    for (const ToolEntry &t : toolTable()) {
        // Selection is always offered: it is how drawn objects are changed.
        bool wanted = allowed.isEmpty() ? t.standard && (!t.extra || m_extraTools)
                                        : t.kind == tkSelect || allowed.contains(t.kind);
        // Only tools the factory makes: a tool kind it does not know yet
        // shows no button.
        // (A shape registered after the palette was made has no button.)
        if (wanted && ToolButton(t.kind) &&
            (factory ? factory->HasTool(t.kind) : TGraphObjectFactory().HasTool(t.kind)))
            shown << t.kind;
    }
    return shown;
}

// Asks isHidden and not isVisible: the latter is false for all buttons while the palette itself is
// not on screen.
QList<int> TfrmGraphPalette::ShownTools() const
{
    QList<int> shown;
    for (const ToolEntry &t : toolTable())
        if (const TQMXImageButton *b = ToolButton(t.kind); b && !b->isHidden())
            shown << t.kind;
    return shown;
}

TQMXImageButton *TfrmGraphPalette::ToolButton(int kind) const
{
    const auto it = m_tools.find(kind);
    return it == m_tools.end() ? nullptr : it->second;
}

void TfrmGraphPalette::layoutButtons()
{
    // The tools run down the left column; Help, Color and Delete stand
    // beside the last three (from the top when there are fewer), and Clear
    // All goes under both columns.
    const QList<int> shown = allowedTools();
    // Counts the shown tools alone, so a hidden one leaves no hole in the column. The step of 27
    // is the button height of 25 and a gap of 2.
    int row = 0;
    for (const ToolEntry &t : toolTable()) {
        TQMXImageButton *b = ToolButton(t.kind);
        if (!b)
            continue;
        const bool on = shown.contains(t.kind);
        b->setVisible(on);
        if (on)
            b->move(3, 4 + 27 * row++);
    }
    // Eight tools give 5, so Help stands at y 139 beside the sixth and Delete beside the eighth.
    // Two tools give 0.
    const int first = std::max(0, row - 3);
    int y = 4 + 27 * first;
    for (TQMXImageButton *b : {m_btnHelp, m_btnColor, m_btnDelete}) {
        b->move(33, y);
        b->show();
        y += 27;
    }
    // With two tools the commands reach lower (85) than the tools (58), and Clear All must clear
    // both. With eight, both come to 220.
    const int bottom = std::max(4 + 27 * row, y);
    m_btnClearAll->move(3, bottom + 1);
    m_btnClearAll->show();
    setFixedSize(65, m_btnClearAll->y() + m_btnClearAll->height() + 3);
    // The step of the band follows Help, so the cached picture is thrown away and painted anew at
    // the next paint.
    m_background = QImage();
    update();
}

// The extra tools matter while the graph names no tools of its own; a graph's list is followed as
// it stands.
void TfrmGraphPalette::SetShowExtraTools(bool value)
{
    m_extraTools = value;
    RefreshTools();
}

void TfrmGraphPalette::RefreshTools()
{
    // Layout first: the button of the manager's tool may only now have appeared, and toolChanged
    // presses no hidden button.
    layoutButtons();
    toolChanged();
}

void TfrmGraphPalette::SetManager(TGraphManager *manager)
{
    if (manager == m_manager)
        return;
    // Attached first: whatever the old manager's change sets off (the
    // problem hears of it) finds the palette on the new one already.
    TGraphManager *old = m_manager;
    m_manager = manager;
    const bool hadManager = old != nullptr;
    if (old) {
        // Cut off before SelectTool below, so that the old manager's change does not come back to
        // a palette that already reads the new one.
        old->OnToolChanged = nullptr;
        // Read before the next line clears it.
        m_rememberedTool = old->ToolKind();
        old->SelectTool(tkNone);
    }
    // Decides the shown buttons for the new graph; ShownTools below answers from them.
    layoutButtons();
    if (manager) {
        // The manager may outlive the palette, so the callback holds a guarded pointer.
        QPointer<TfrmGraphPalette> self(this);
        manager->OnToolChanged = [self](TGraphManager *) {
            if (self)
                self->toolChanged();
        };
        // A palette attached for the first time has no tool to pass on, so the manager keeps its
        // own. The same holds when the old graph's tool has no button here.
        if (hadManager && ShownTools().contains(m_rememberedTool))
            manager->SelectTool(m_rememberedTool);
        // The palette is attached after the press that focused the graph
        // was handled, so the next press is a real drawing click: it is not
        // ignored.
    }
    // SelectTool may not have been called above, so the buttons are matched to the manager's tool
    // in any case.
    toolChanged();
}

void TfrmGraphPalette::toolChanged()
{
    const int kind = m_manager ? m_manager->ToolKind() : 0;
    if (kind == tkNone) {
        for (auto &[k, b] : m_tools)
            b->SetPressed(false);
    } else if (TQMXImageButton *b = ToolButton(kind); b && !b->isHidden()) {
        // The other tool buttons are not raised here; that is left to the group they share.
        b->SetPressed(true);
    }
    // A tool without a shown button leaves the buttons as they are.
    UpdateButtons();
}

// Has to be called after anything that changes the selection, the drawing or OnHelp without
// changing the tool, since nothing else here notices it.
void TfrmGraphPalette::UpdateButtons()
{
    TGraphManager *m = m_manager;
    const bool selected = m && m->ToolKind() == tkSelect && m->GetSelectedObject();
    m_btnDelete->setEnabled(selected);
    m_btnColor->setEnabled(selected);
    m_btnClearAll->setEnabled(m && m->HasDrawnObjects());
    m_btnHelp->setEnabled(bool(OnHelp));
}

// Runs when the button has already changed its state, so Pressed tells what the student wants now
// and not what was there before.
void TfrmGraphPalette::toolClicked(int kind)
{
    TGraphManager *m = m_manager;
    if (!m) {
        toolChanged();
        return;
    }
    // Clicking the pressed button again raises it: no tool.
    TQMXImageButton *b = ToolButton(kind);
    m->SelectTool(b && b->Pressed() ? kind : tkNone);
    // The member is read again, because SelectTool sets off callbacks during which the manager
    // could go away. The keyboard then goes to the drawing.
    if (m_manager && m_manager->View())
        m_manager->View()->DrawingWidget()->setFocus(Qt::OtherFocusReason);
}

// Takes a tool by its button name or its DrawingToolName, and a command with or without "btn", all
// in any case of letters. An unknown word does nothing.
void TfrmGraphPalette::Press(const QString &which)
{
    for (const ToolEntry &t : toolTable())
        if (which.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0 ||
            which.compare(DrawingToolName(t.kind), Qt::CaseInsensitive) == 0) {
            TQMXImageButton *b = ToolButton(t.kind);
            // A hidden or disabled tool is ignored, and the name is still used up. click() sends
            // the same signal as the mouse.
            if (b && !b->isHidden() && b->isEnabled())
                b->click();
            return;
        }
    const QString w = which.toLower();
    // Stands before the test for a manager, as help needs none.
    if (w == QLatin1String("help") || w == QLatin1String("btnhelp")) {
        if (OnHelp)
            OnHelp(this);
    } else if (!m_manager) {
        return;
    } else if (w == QLatin1String("delete") || w == QLatin1String("btndelete")) {
        m_manager->DeleteSelected();
        // Deleting need not change the tool, so the command buttons are refreshed here.
        UpdateButtons();
    } else if (w == QLatin1String("clearall") || w == QLatin1String("btnclearall")) {
        clearAll();
    } else if (w == QLatin1String("color") || w == QLatin1String("btncolor")) {
        recolor();
    }
}

void TfrmGraphPalette::clearAll()
{
    QPointer<TfrmGraphPalette> self(this);
    const int answer = Ui::service().messageDlg(ClearAllQuestion(), MsgKind::Confirmation, mbYes | mbNo, {}, this);
    // The box ran an event loop: the palette or its graph may be gone.
    if (!self || !m_manager || answer != mrYes)
        return;
    // Removing the objects may set off handlers that close the palette, hence the second test of
    // self.
    m_manager->ClearDrawnObjects();
    if (self)
        UpdateButtons();
}

// Asks for a colour and gives it to the selected object. What the dialog returns is used only if
// palette, part and manager are all still there.
void TfrmGraphPalette::recolor()
{
    TGraphManager *m = m_manager;
    IEditableGraphObject *object = m ? m->GetSelectedObject() : nullptr;
    if (!object)
        return;
    // The interface pointer cannot tell when its object dies, so the part behind it is watched and
    // the interface is fetched again from the part after the dialog.
    QPointer<TKXGraphPart> part = object->GetObject();
    QPointer<TfrmGraphPalette> self(this);
    QColorDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    const TColor old = object->GetColor();
    dialog.setCurrentColor(Colors::toQColor(old));
    if (Ui::service().execModal(&dialog) != mrOk || !self || !part || !m_manager)
        return;
    const QColor c = dialog.currentColor();
    if (auto *still = dynamic_cast<IEditableGraphObject *>(part.data())) {
        still->SetColor(Colors::fromQColor(c));
        if (m_manager->Model())
            m_manager->Model()->Changed();
    }
}

void TfrmGraphPalette::paintEvent(QPaintEvent *)
{
    const QSize size = this->size();
    // An image thrown away by layoutButtons has no size, so it fails this test as a resized one
    // does.
    if (m_background.size() != size) {
        // The palette's colour with a band behind the tool column that
        // widens under Help, Color and Delete.
        m_background = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_background.fill(kFormColor);
        QPainter p(&m_background);
        p.setRenderHint(QPainter::Antialiasing);
        // The band's right edge runs down the middle (34.5 at width 65) to 5 above Help and then
        // turns out to the full width. With Help at y 4 the turn lies above the widget, so the
        // band fills nearly all of it.
        const double w = size.width(), h = size.height(), t = m_btnHelp->y();
        const double mid = w / 2 + 2, r = 6;
        QPainterPath path(QPointF(0, 0));
        path.lineTo(mid - r, 0);
        path.quadTo(mid, 0, mid, r);
        path.lineTo(mid, t - 5 - r);
        path.quadTo(mid, t - 5, mid + r, t - 5);
        path.lineTo(w - r, t - 5);
        path.quadTo(w, t - 5, w, t - 5 + r);
        path.lineTo(w, h - r);
        path.quadTo(w, h, w - r, h);
        path.lineTo(0, h);
        path.closeSubpath();
        p.fillPath(path, kBandColor);
    }
    QPainter painter(this);
    // Covers the whole widget, as the opaque paint attribute demands.
    painter.drawImage(0, 0, m_background);
}
