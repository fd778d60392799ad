#include "graphing/grapher/FormSDGrapherHint.h"

#include "graphing/tools/GraphManager.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/xy/QMXXYGraphControl.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {

const QColor kHintColor(255, 255, 217);
constexpr int kCorner = 20;

} // namespace

TfrmSDGrapherHint::TfrmSDGrapherHint(QWidget *owner, TQMXSDGrapher *grapher) : QWidget(owner)
{
    setObjectName(QStringLiteral("frmSDGrapherHint"));
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kHintColor);
    setPalette(pal);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(13);
    setFont(f);

    // Both graphs take the size of the graph in the text, within reason.
    QSize graphSize(240, 200);
    if (TQMXXYGraphControl *inText = grapher ? grapher->GetGraphControl() : nullptr)
        graphSize = inText->size().boundedTo(QSize(320, 260)).expandedTo(QSize(160, 120));
    for (TQMXXYGraphControl **g : {&m_left, &m_right}) {
        *g = new TQMXXYGraphControl(this);
        (*g)->Model()->SetColor(Colors::fromQColor(kHintColor));
        (*g)->resize(graphSize);
        (*g)->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_left->setObjectName(QStringLiteral("HintCorrectGraph"));
    m_right->setObjectName(QStringLiteral("HintStudentGraph"));
    if (grapher) {
        grapher->ShowResponse(m_right);
        grapher->ShowOutput(m_left);
        // The popup only shows: no tool is active on its graphs.
        m_left->Manager()->SelectTool(0);
        m_right->Manager()->SelectTool(0);
    }
    m_lblStatic1 = new QLabel(grapher && grapher->SampleAnswer ? QStringLiteral("A sample correct answer:")
                                                               : QStringLiteral("Correct answer:"),
                              this);
    m_lblStatic1->setObjectName(QStringLiteral("lblStatic1"));
    m_lblStatic2 = new QLabel(QStringLiteral("Your answer:"), this);
    m_lblStatic2->setObjectName(QStringLiteral("lblStatic2"));
    for (QLabel *l : {m_lblStatic1, m_lblStatic2}) {
        // Set on each label: a label's own class font would win over the
        // font it inherits from the popup.
        l->setFont(f);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->adjustSize();
    }
    layoutParts();
}

TfrmSDGrapherHint::~TfrmSDGrapherHint() = default;

void TfrmSDGrapherHint::layoutParts()
{
    const int labelH = m_lblStatic1->height();
    const int top = 8 + labelH;
    m_left->move(5, top);
    m_right->move(m_left->x() + m_left->width() + 5, top);
    m_lblStatic1->move(m_left->x() + 10, 8);
    m_lblStatic2->move(m_right->x() + 10, 8);
    // 10 pixels below the graphs keep their opaque corners off the rounded
    // black border.
    resize(m_left->width() + m_right->width() + 15, top + m_left->height() + 10);
    // The window's shape: the client area with rounded corners.
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), (kCorner - 2) / 2.0, (kCorner - 2) / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TfrmSDGrapherHint::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), kCorner / 2.0, kCorner / 2.0);
}
