/*
 * Shows a sample document in a top-level window built from a title strip and an embedded problem
 * panel. LoadDocument feeds the bytes to that panel and forces the sample type on the result. The
 * panel's Done request is queued into close(), and closeEvent then tells the owner through
 * OnClosed before Qt deletes the window.
 */
#include "player/QMXSampleWindow.h"

#include "player/QMXProblemPanel.h"
#include "problem/QMXProblem.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

TQMXSampleWindow::TQMXSampleWindow(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmQMXSample"));
    // Closing deletes the window, so a pointer kept elsewhere has to be cleared in OnClosed or be
    // a guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(188, 210, 233));
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    top->setFixedHeight(31);
    top->setAutoFillBackground(true);
    QPalette tp = top->palette();
    tp.setColor(QPalette::Window, QColor(44, 50, 62));
    top->setPalette(tp);
    auto *badge = new QLabel(QStringLiteral("EXAMPLE"), top);
    badge->setGeometry(6, 7, 72, 19);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background:#e8a33a; color:#2c323e; font: bold 11px; border-radius:3px;"));
    m_title = new QLabel(top);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setGeometry(83, 7, 700, 19);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    m_title->setFont(f);
    m_title->setStyleSheet(QStringLiteral("color:white;"));
    layout->addWidget(top);

    m_panel = MakeProblemPanel(this);
    m_panel->setObjectName(QStringLiteral("SamplePanel"));
    // With the 31 pixel strip above it the content needs at least 845 by 491, which the initial
    // size below covers.
    m_panel->setMinimumSize(845, 460);
    m_panel->OnDone = [this] {
        // Raised from the Done button's handler: close after it returns.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    };
    layout->addWidget(m_panel, 1);
    resize(873, 560);
}

TQMXSampleWindow::~TQMXSampleWindow() = default;

void TQMXSampleWindow::SetTitle(const QString &text)
{
    m_title->setText(text);
    // An empty title leaves the strip's label blank, but the window caption falls back to a fixed
    // word.
    setWindowTitle(text.isEmpty() ? QStringLiteral("Example") : text);
}

QString TQMXSampleWindow::Title() const { return m_title->text(); }

void TQMXSampleWindow::LoadDocument(const QByteArray &bytes, const QString &sourceId)
{
    // QBuffer needs a non-const array to work on; the copy must outlive the buffer, which is why
    // it is declared first.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    m_panel->LoadProblemFromStream(buffer, false, -1, -1, false);
    // When the load leaves no problem, there is nothing to label or convert.
    if (TQMXProblem *p = m_panel->Problem()) {
        p->Host.SourceId = sourceId;
        // Whatever the document says, it is shown as a sample (Done closes it).
        if (p->ProblemType != qmxSampleProblem) {
            // The type is changed before the frame and buttons are updated, so that both are
            // worked out for a sample.
            p->ProblemType = qmxSampleProblem;
            m_panel->UpdateFrame();
            m_panel->UpdateButtons();
        }
    }
}

void TQMXSampleWindow::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    if (e->isAccepted() && !m_closed) {
        // Set before the callback, so that a further close event, even one caused by the callback,
        // does not raise it again.
        m_closed = true;
        if (OnClosed)
            OnClosed();
    }
}
