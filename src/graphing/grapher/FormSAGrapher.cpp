/*
 * Builds a stand-alone drawing window around a graph control and wires it to a menu bar, a prompt,
 * a cursor read-out and a tool palette. The graph's manager is the shared centre: its callbacks
 * refresh the two labels, changes to the drawn objects refresh the palette's buttons, and key
 * presses pass through a filter here before the graph gets them. Printing and e-mailing both start
 * from the same off-screen rendering of the graph. The palette is handed the manager, so the
 * destructor detaches it before the child widgets are destroyed.
 */
#include "graphing/grapher/FormSAGrapher.h"

#include "equation/KXEqLabel.h"
#include "graph/KXGraphAxis.h"
#include "graphing/grapher/DialogSAGrapher.h"
#include "graphing/xy/FormGraphPalette.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/xy/GrapherFrame.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "platform/ui/UiService.h"
#include "richtext/QMXPrinter.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

TfrmSAGrapher::TfrmSAGrapher(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSAGrapher"));
    setWindowTitle(QStringLiteral("Grapher"));
    // Closing deletes the window, so it has to be created on the heap, and a plain pointer to it
    // dangles once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);

    TGrapherFrame frame = BuildGrapherFrame(this, 30);
    m_graph = frame.Graph;
    m_lblPrompt = frame.Prompt;
    m_lblPos = frame.Position;
    m_pnlButtons = frame.Buttons;
    m_pnlRight = frame.Right;
    m_pnlLeft = findChild<QWidget *>(QStringLiteral("pnlLeft"));
    m_pnlButtons->setFixedHeight(39);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    m_menuBar->setNativeMenuBar(false);
    QMenu *file = m_menuBar->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Print"), this, &TfrmSAGrapher::PrintGraph)->setObjectName(QStringLiteral("mniFilePrint"));
    file->addAction(QStringLiteral("E-mail"), this, &TfrmSAGrapher::EmailGraph)->setObjectName(QStringLiteral("mniFileEmail"));
    m_mniFileSep = file->addSeparator();
    m_mniFileClose = file->addAction(QStringLiteral("Close"), this, &QWidget::close);
    m_mniFileClose->setObjectName(QStringLiteral("mniFileClose"));
    QMenu *edit = m_menuBar->addMenu(QStringLiteral("Edit"));
    edit->addAction(QStringLiteral("X-Axis"), this, [this] { EditSettings(1); });
    edit->addAction(QStringLiteral("Y-Axis"), this, [this] { EditSettings(2); });
    edit->addAction(QStringLiteral("Graph Settings"), this, [this] { EditSettings(0); });
    frame.Outer->setMenuBar(m_menuBar);

    m_btnClose = new QPushButton(QStringLiteral("Close"), m_pnlButtons);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setFixedSize(62, 25);
    StyleGrapherButton(m_btnClose);
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);

    // A fresh graph: both axes 0 to 10, a tick every unit and a label every
    // second tick, no grid, the x axis title under the axis.
    TQMXXYGraphControl *g = m_graph;
    g->Model()->SetIsotropic(true);
    g->Model()->SetTitleFont(FontValue(QStringLiteral("Arial"), 10));
    g->Model()->SetShowGrid(false);
    g->Model()->SetTitlePosition(tpTop);
    for (TKXGraphAxis *axis : {g->Model()->AxisX(), g->Model()->AxisY()}) {
        axis->SetTitleFont(FontValue(g->Model()->GetTitleFont().name, 9));
        axis->SetShowMaxArrow(false);
        axis->SetRange(0, 10);
        axis->SetTickSpacing(1);
        axis->SetLabelSpacing(2);
    }
    g->Model()->AxisX()->SetAltTitlePos(true);

    TGraphManager *manager = GetManager();
    // Selected before OnChange is hooked up, so this choice does not reach UpdatePrompt; the
    // explicit call at the end of the constructor fills the prompt.
    manager->SelectTool(tkNone);
    manager->OnChange = [this](TGraphManager *) { UpdatePrompt(); };
    manager->OnCursorMoved = [this](TGraphManager *) { GraphCursorMoved(); };
    g->OnObjectsChanged = [this](TQMXXYGraphControl *, TGraphManager *) { ObjectsChanged(); };
    manager->SnapMode = TGraphManager::smNone;
    manager->ApplySnapMode();
    g->installEventFilter(this);

    m_palette = new TfrmGraphPalette(m_pnlRight);
    m_palette->move(0, 0);
    m_palette->SetManager(manager);
    m_palette->SetShowExtraTools(true);
    // OnHelp is looked up when the button is pressed, so it may be assigned or replaced after
    // construction, or left empty.
    m_palette->OnHelp = [this](TfrmGraphPalette *) {
        if (OnHelp)
            OnHelp(this);
    };
    m_palette->show();

    UpdatePrompt();
    GraphCursorMoved();
    resize(515, 435 + m_menuBar->sizeHint().height());
    g->SetEditMode(true);
}

TfrmSAGrapher::~TfrmSAGrapher()
{
    // Child widgets are destroyed by the QWidget base destructor, after this body, so the palette
    // still exists and can be told to let go of the manager.
    if (m_palette)
        m_palette->SetManager(nullptr);
}

TGraphManager *TfrmSAGrapher::GetManager() const { return m_graph->Manager(); }

void TfrmSAGrapher::HideCloseCommands()
{
    m_btnClose->hide();
    m_pnlButtons->setFixedHeight(15);
    m_mniFileSep->setVisible(false);
    m_mniFileClose->setVisible(false);
}

void TfrmSAGrapher::UpdatePrompt() { m_lblPrompt->setText(GetManager()->GetPrompt()); }

void TfrmSAGrapher::GraphCursorMoved()
{
    m_lblPos->TrySetText(QStringLiteral("  ") + GetManager()->GetCursorText() + QStringLiteral("  "));
    m_lblPos->repaint();
}

void TfrmSAGrapher::ObjectsChanged()
{
    // The callback is set in the constructor before the palette is created, hence the null test; a
    // hidden palette is not refreshed.
    if (m_palette && m_palette->isVisible())
        m_palette->UpdateButtons();
}

QImage TfrmSAGrapher::GraphPicture()
{
    // A window not shown yet has its graph laid out first.
    if (layout())
        layout()->activate();
    // One image pixel per widget unit: a graph of 400 by 300 gives a 400 by 300 picture.
    // PrintGraph relies on this when it scales by the screen's DPI.
    QImage picture(m_graph->size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // Without DrawWindowBackground the widget's background is not filled in first, so the white
    // laid down above stays wherever the graph does not paint. The empty region means the whole
    // widget.
    m_graph->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
    return picture;
}

void TfrmSAGrapher::PrintGraph()
{
    TQMXPrinter engine(this);
    if (!engine.ChoosePrinter())
        return;
    QPagedPaintDevice &printer = engine.Device().device();
    // A file has no unprintable edge: its printable area is the page.
    if (engine.Device().isFile())
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const QImage picture = GraphPicture();
    QPainter painter;
    if (!painter.begin(&printer)) {
        Ui::service().messageDlg(QStringLiteral("The graph could not be printed."), MsgKind::Error, mbOK, {}, this);
        return;
    }
    const int px = printer.logicalDpiX(), py = printer.logicalDpiY();
    // Screen pixels become printer dots by the ratio of the resolutions: 400 pixels at 96 dpi on a
    // 600 dpi printer make 400 * 600 / 96 = 2500 dots, about 4.17 inches on both. The lower bound
    // of 1 rules out a division by zero.
    const int sx = std::max(1, m_graph->logicalDpiX()), sy = std::max(1, m_graph->logicalDpiY());
    const QRect target(px, py, int(qint64(picture.width()) * px / sx), int(qint64(picture.height()) * py / sy));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    // The job ends whatever happened while drawing.
    painter.end();
}

void TfrmSAGrapher::EmailGraph()
{
    if (!OnEmail) {
        Ui::service().messageDlg(NotAvailableMessage(), MsgKind::Information, mbOK, {}, this);
        return;
    }
    const QImage picture = GraphPicture();
    // OnEmail is supplied from outside and runs inside a menu action; an exception must not travel
    // on into Qt's event loop, so its text is shown instead. Only types derived from
    // std::exception are caught.
    try {
        OnEmail(this, picture);
    } catch (const std::exception &e) {
        Ui::service().messageDlg(QString::fromUtf8(e.what()), MsgKind::Error, mbOK, {}, this);
    }
}

void TfrmSAGrapher::EditSettings(int page)
{
    TdlgSAGrapher dialog(this);
    dialog.SetPage(page);
    dialog.SetGraph(m_graph);
    if (Ui::service().execModal(&dialog) == mrOk)
        dialog.Apply();
}

void TfrmSAGrapher::placeCloseButton()
{
    // Centred under the graph, between the left strip and the palette.
    const int lw = m_pnlLeft ? m_pnlLeft->width() : 17, rw = m_pnlRight->width();
    // For a strip 515 wide and 39 high with side panels of 17 and 60, the button lands at x = 17 +
    // (515 - 17 - 60 - 62) / 2 = 205 and y = (39 - 25) / 2 = 7.
    m_btnClose->move(lw + (m_pnlButtons->width() - lw - rw - m_btnClose->width()) / 2,
                     (m_pnlButtons->height() - m_btnClose->height()) / 2);
}

void TfrmSAGrapher::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    placeCloseButton();
}

bool TfrmSAGrapher::eventFilter(QObject *watched, QEvent *e)
{
    // Enter under the selection tool with nothing selected means nothing
    // here: it does not reach the graph.
    if (watched == m_graph && e->type() == QEvent::KeyPress) {
        // Return is the main key and Enter the one on the keypad. With another tool active, or an
        // object selected, the key goes on to the graph.
        const int key = static_cast<QKeyEvent *>(e)->key();
        TGraphManager *m = GetManager();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m->ToolKind() == tkSelect && !m->GetSelectedObject())
            return true;
    }
    return QWidget::eventFilter(watched, e);
}
