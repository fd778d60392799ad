/*
 * Sets up a dialog with a graph, a tool palette and a button strip that stays hidden until
 * ShowButtons is called. Manager callbacks keep the prompt and position labels current, and object
 * changes refresh the palette. The dialog can end by OK, by Cancel, or by an Enter that the event
 * filter sees ahead of the graph; OK and that Enter both go through accept(). The buttons are
 * placed by hand, so showing and resizing both lay them out again.
 */
#include "graphing/grapher/FormSDGrapher.h"

#include "equation/KXEqLabel.h"
#include "graph/KXGraphAxis.h"
#include "graphing/xy/FormGraphPalette.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/xy/GrapherFrame.h"
#include "graphing/xy/QMXXYGraphControl.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TfrmSDGrapher::TfrmSDGrapher(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSDGrapher"));
    setWindowTitle(QStringLiteral("Graph Window"));
    // CustomizeWindowHint drops the default title bar hints, so only those listed remain and no
    // close button is asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);

    TGrapherFrame frame = BuildGrapherFrame(this, 14);
    m_graph = frame.Graph;
    m_lblPrompt = frame.Prompt;
    m_lblPos = frame.Position;
    m_pnlButtons = frame.Buttons;
    m_pnlButtons->setFixedHeight(37);

    TKXCustomGraph *g = m_graph;
    g->Model()->SetShowGrid(true);
    g->Model()->SetIsotropic(true);
    for (TKXGraphAxis *axis : {g->Model()->AxisX(), g->Model()->AxisY()}) {
        axis->SetRange(-10, 10);
        axis->SetTickSpacing(1);
        axis->SetLabelSpacing(-1);
        axis->SetShowMaxArrow(true);
    }
    FontValue title(QStringLiteral("Times New Roman"), 10);
    g->Model()->SetTitleFont(title);
    g->Model()->SetTitlePosition(tpBottom);
    for (TKXGraphAxis *axis : {g->Model()->AxisX(), g->Model()->AxisY()})
        axis->SetTitleFont(FontValue(title.name, 9));

    m_btnOK = new QPushButton(QStringLiteral("OK"), m_pnlButtons);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), m_pnlButtons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {m_btnOK, m_btnCancel}) {
        b->setFixedSize(62, 25);
        StyleGrapherButton(b);
    }
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_pnlButtons->hide();

    TGraphManager *manager = Manager();
    manager->SelectTool(tkNone);
    manager->OnChange = [this](TGraphManager *) { UpdatePrompt(); };
    manager->OnCursorMoved = [this](TGraphManager *) { UpdatePosition(); };
    m_graph->OnObjectsChanged = [this](TQMXXYGraphControl *, TGraphManager *) {
        if (m_palette && m_palette->isVisible())
            m_palette->UpdateButtons();
    };
    // Enter is judged before the graph's tool sees it: the selection tool
    // drops its selection on Enter, which must not turn into "done".
    m_graph->installEventFilter(this);
    // An Enter the graph did not use goes no further (not to the dialog's
    // default button).
    m_graph->OnEnterKey = [](TQMXXYGraphControl *) {};

    m_palette = new TfrmGraphPalette(frame.Right);
    m_palette->move(0, 0);
    m_palette->SetManager(manager);
    m_palette->show();
    UpdatePrompt();
    resize(515, 435);
}

TfrmSDGrapher::~TfrmSDGrapher()
{
    // The palette lets go of the manager before the graph goes.
    if (m_palette)
        m_palette->SetManager(nullptr);
}

TGraphManager *TfrmSDGrapher::Manager() const { return m_graph->Manager(); }

void TfrmSDGrapher::ShowButtons()
{
    m_pnlButtons->show();
    layoutButtons();
}

void TfrmSDGrapher::UpdatePrompt() { m_lblPrompt->setText(QLatin1Char(' ') + Manager()->GetPrompt()); }

void TfrmSDGrapher::UpdatePosition()
{
    m_lblPos->TrySetText(Manager()->GetCursorText());
    m_lblPos->repaint();
}

bool TfrmSDGrapher::eventFilter(QObject *watched, QEvent *event)
{
    // enterPressed() is called only for the two Enter keys and has the side effect of closing the
    // dialog. When it declines, the key goes on to the graph and its tool.
    if (watched == m_graph && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterPressed())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmSDGrapher::enterPressed()
{
    // Enter with nothing selected under the selection tool means "done";
    // with an object selected it stays with the object.
    TGraphManager *m = Manager();
    if (m->ToolKind() != tkSelect || m->GetSelectedObject())
        return false;
    accept();
    return true;
}

void TfrmSDGrapher::layoutButtons()
{
    // Cancel and OK centred as a pair, OK 10 pixels right of Cancel; OK
    // alone when Cancel is hidden.
    const int w = m_pnlButtons->width();
    // In a strip 515 wide and 37 high, y = (37 - 25) / 2 = 6; the pair starts at (515 - 62 - 10 -
    // 62) / 2 = 190, which puts OK at 262, while OK alone sits at 226.
    const int y = (m_pnlButtons->height() - m_btnOK->height()) / 2;
    // isHidden() reports Cancel's own state. isVisible() would also be false while the strip or
    // the dialog is not shown, and OK would then be placed as if alone.
    if (m_btnCancel->isHidden()) {
        m_btnOK->move((w - m_btnOK->width()) / 2, y);
        return;
    }
    const int left = (w - m_btnCancel->width() - 10 - m_btnOK->width()) / 2;
    m_btnCancel->move(left, y);
    m_btnOK->move(left + m_btnCancel->width() + 10, y);
}

void TfrmSDGrapher::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    layoutButtons();
    // Focus goes to the graph so that key presses, Enter included, arrive at the object the filter
    // watches.
    m_graph->setFocus(Qt::OtherFocusReason);
    UpdatePrompt();
}

void TfrmSDGrapher::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layoutButtons();
}
