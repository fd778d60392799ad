// The zoom button, the enlarged view and the graph's right-click menu
// (save as GIF, copy to the clipboard).
#include "graph/KXXYGraph.h"
#include "graphing/xy/FormXYGrapher.h"
#include "graphing/xy/GraphGifWriter.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "platform/ui/UiService.h"
#include "platform/ui/QMXImageButton.h"
#include "problem/QMXProblem.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <cmath>

QString TQMXXYGraph::AskGifFileName(QWidget *parent)
{
    return Ui::service().saveFileName(QStringLiteral("Save Graph as GIF image"), QStringLiteral("GIF Image (*.gif)"),
                                      QStringLiteral("gif"), parent);
}

// A replaceable function, so the file name can come from somewhere other than the dialog.
// SaveGraphAsGif treats an empty function like an empty name and saves nothing.
std::function<QString(QWidget *)> TQMXXYGraph::ChooseGifFile = &TQMXXYGraph::AskGifFileName;

// A magnifying glass on a transparent square; `hot` draws it brighter and
// `down` shifted as if pressed.
QImage TQMXXYGraph::ZoomPicture(bool hot, bool down)
{
    // The picture has the 18 by 18 size that AddZoomButton gives the button; change the two
    // together.
    QImage image(18, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF shift = down ? QPointF(1, 1) : QPointF(0, 0);
    p.setBrush(QColor(255, 255, 255, 220));
    p.setPen(QPen(hot ? QColor(30, 90, 200) : QColor(70, 70, 70), 1.6));
    p.drawEllipse(QRectF(2, 2, 9, 9).translated(shift));
    p.setPen(QPen(hot ? QColor(30, 90, 200) : QColor(70, 70, 70), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10) + shift, QPointF(15, 15) + shift);
    p.setPen(QPen(QColor(70, 70, 70), 1.2));
    p.drawLine(QPointF(4.5, 6.5) + shift, QPointF(8.5, 6.5) + shift);
    p.drawLine(QPointF(6.5, 4.5) + shift, QPointF(6.5, 8.5) + shift);
    return image;
}

void TQMXXYGraph::AddZoomButton(TQMXXYGraphControl *control)
{
    // A control can be set up more than once, so the earlier button goes first. Deleting null is
    // harmless, and the QPointer becomes null by itself.
    delete control->ZoomButton.data();
    if (ZoomButton == zbNone) {
        // Undoes what an earlier setup with a button left on the control: the room beside the
        // title and the double click.
        control->Model()->SetTitleMargins(0, 0);
        control->OnDblClick = nullptr;
        return;
    }
    auto *button = new TQMXImageButton(control);
    button->setObjectName(QStringLiteral("zoom"));
    button->setToolTip(QStringLiteral("Click to enlarge graph"));
    button->SetFace(TQMXImageButton::fcUp, ZoomPicture(false, false));
    button->SetFace(TQMXImageButton::fcUpHot, ZoomPicture(true, false));
    button->SetFace(TQMXImageButton::fcUpPressing, ZoomPicture(true, true));
    button->setCursor(Qt::PointingHandCursor);
    button->resize(18, 18);
    control->ZoomButton = button;
    // The control may outlive this graph, so both handlers hold a guarded pointer and do nothing
    // once the graph is gone.
    QPointer<TQMXXYGraph> self(this);
    QObject::connect(button, &QAbstractButton::clicked, control, [self, button] {
        if (self)
            self->ShowEnlargedView(button);
    });
    control->OnDblClick = [self](TQMXXYGraphControl *sender) {
        if (self)
            self->GraphDblClick(sender);
    };
    // Picks the corner: on a 230 by 230 control the 18 pixel button sits at (212, 0) for
    // north-east and at (0, 212) for south-west. The place is worked out once here from the
    // control's present size.
    const bool east = ZoomButton == zbNorthEast || ZoomButton == zbSouthEast;
    const bool north = ZoomButton == zbNorthEast || ZoomButton == zbNorthWest;
    const int w = button->width();
    const int h = button->height();
    button->move(east ? control->width() - w : 0, north ? 0 : control->height() - h);
    button->show();
    // Room is needed only when button and title share an edge, which is when both are at the top
    // or both at the bottom. The same margin goes on both sides, whichever side the button is on.
    const int margin = north == TitleAtTop ? w : 0;
    control->Model()->SetTitleMargins(margin, margin);
}

// Guards the double click only. The zoom button calls ShowEnlargedView directly, so it still
// enlarges a graph that has a point answer, a data graph or interactions.
void TQMXXYGraph::GraphDblClick(TQMXXYGraphControl *control)
{
    // A graph explored through its dialogs opens them with a click instead.
    if (!InputAttached && !HasDataGraph() && !HasInteractions())
        ShowEnlargedView(control);
}

void TQMXXYGraph::OpenEnlargedView() { ShowEnlargedView(GetGraphControl()); }

void TQMXXYGraph::ShowEnlargedView(QObject *source)
{
    // A set OnOpenGrapher replaces the whole enlarged view, so OnBeforeEnlarge and OnAfterEnlarge
    // are not called on this path.
    if (OnOpenGrapher) {
        OnOpenGrapher(this);
        return;
    }
    // The source is either the graph control itself or its zoom button, whose parent is the
    // control. With neither, the dialog has no parent window and no marks are copied.
    auto *sourceGraph = qobject_cast<TQMXXYGraphControl *>(source);
    if (!sourceGraph && source)
        sourceGraph = qobject_cast<TQMXXYGraphControl *>(source->parent());

    // The enlarged view: the same graph, bigger, with the enlarged tick
    // settings and the student's marks copied over.
    auto *graph = new TQMXXYGraphControl();
    TFrmXYGrapher dialog(sourceGraph ? sourceGraph->window() : nullptr, graph);
    dialog.setWindowTitle(Expand(Title).isEmpty() ? QStringLiteral("Graph") : Expand(Title));
    // Set before ConfigureControl, so the control already counts as enlarged while it is being
    // configured.
    graph->EnlargedView = true;
    ConfigureControl(graph, false);
    // Cleared after ConfigureControl, so no content click hook remains and a press in the enlarged
    // graph does not open the graph's dialogs.
    graph->OnContentClick = nullptr;
    if (sourceGraph)
        graph->CopyParts(sourceGraph, {-1, 1, 2});
    if (Style == gsTI82) {
        const QSize size = GraphSize();
        // Keeps the proportions of the small graph: 300 by 200 gives a ratio of 1.5 and a minimum
        // of 350 by 233. A height of 0 falls back to a square.
        const double ratio = size.height() > 0 ? double(size.width()) / size.height() : 1;
        graph->setMinimumSize(350, int(std::lround(350 / ratio)));
    } else {
        graph->setMinimumSize(450, 450);
    }
    QPointer<TQMXXYGraph> self(this);
    if (OnBeforeEnlarge)
        OnBeforeEnlarge(&dialog);
    const int result = Ui::service().execModal(&dialog);
    // While the window was open the problem may have been reset or left,
    // freeing this content or the window's graph: nothing is copied back then.
    if (!self || !dialog.Graph())
        return;
    // The after hook runs only when the dialog was closed with OK, so any other way of closing
    // copies nothing back through it.
    if (result == mrOk && OnAfterEnlarge)
        OnAfterEnlarge(&dialog);
}

void TQMXXYGraph::ShowGraphMenu(TQMXXYGraphControl *control, int x, int y)
{
    // One menu object is made on first use and refilled each time, because its entries depend on
    // the control and its edit mode.
    if (!m_graphMenu)
        m_graphMenu = new QMenu();
    m_graphMenu->clear();
    // While the student draws on the graph, the menu offers the drawing
    // tools of the answer, selection and deletion first.
    if (control->GetEditMode() && !control->DrawingTools.isEmpty()) {
        // The actions run after this method has returned, when the control may be gone, so they
        // hold a guarded pointer.
        QPointer<TQMXXYGraphControl> target(control);
        const auto select = [target](int kind) {
            return [target, kind] {
                if (target)
                    target->Manager()->SelectTool(kind);
            };
        };
        m_graphMenu->addAction(QStringLiteral("Select"), select(tkSelect));
        for (int kind : control->DrawingTools)
            m_graphMenu->addAction(DrawingToolName(kind), select(kind));
        QAction *remove = m_graphMenu->addAction(QStringLiteral("Delete Selected Object"), [target] {
            if (target)
                target->Manager()->DeleteSelected();
        });
        remove->setEnabled(control->Manager()->GetSelectedObject() != nullptr);
        m_graphMenu->addSeparator();
    }
    m_graphMenu->addAction(QStringLiteral("Save GIF Image..."), [this] { SaveGraphAsGif(); });
    m_graphMenu->addAction(QStringLiteral("Copy to Clipboard"), [this] { CopyGraphToClipboard(); });
    // popup returns at once, so the control is remembered for the save and copy actions, which
    // read it when one is chosen.
    m_menuControl = control;
    m_graphMenu->popup(control->mapToGlobal(QPoint(x, y)));
}

void TQMXXYGraph::CopyGraphToClipboard()
{
    if (m_menuControl)
        QApplication::clipboard()->setImage(m_menuControl->Picture());
}

void TQMXXYGraph::SaveGraphAsGif()
{
    if (!m_menuControl)
        return;
    // An empty name means the user cancelled, and nothing is written or reported.
    const QString fileName = ChooseGifFile ? ChooseGifFile(m_menuControl) : QString();
    if (!fileName.isEmpty())
        SaveControlAsGif(m_menuControl, fileName);
}

bool TQMXXYGraph::SaveControlAsGif(TQMXXYGraphControl *control, const QString &fileName)
{
    QString error;
    if (SaveImageAsGif(control->Picture(), fileName, &error))
        return true;
    // A failure is both logged, with graph and file name, and shown to the user; the caller only
    // learns false.
    Log(QStringLiteral("Error saving graph %1 as %2: %3").arg(Name(), fileName, error));
    Ui::service().messageDlg(QStringLiteral("The graph could not be saved: %1").arg(error), MsgKind::Error, mbOK);
    return false;
}
