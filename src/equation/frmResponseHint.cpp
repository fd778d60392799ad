/*
 * Shows fixed text and a response set as an equation side by side in a window cut to a rounded
 * shape. SetResponse gives the text to a child label, and reshape then measures both parts, places
 * them and rebuilds the window mask. paintEvent draws only the background and the fixed text from
 * the rectangles reshape stored, so whatever changes the label's size must be followed by reshape.
 */
#include "equation/frmResponseHint.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/UiService.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBackColor(255, 255, 187);

} // namespace

TfrmResponseHint::TfrmResponseHint(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_font(QStringLiteral("Times New Roman"), 10) // 13 pixels at 96 pixels per inch
{
    setWindowTitle(QStringLiteral("You answered..."));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_eqlResponse = new TKXEqLabel(this);
    m_eqlResponse->SetEqFont(m_font);
    m_eqlResponse->SetAutoSize(true);
    TKXEqDocument &doc = m_eqlResponse->EqDocument();
    doc.Editable = true;
    doc.SetFunctionList({QStringLiteral("abs"), QStringLiteral("arccos"), QStringLiteral("arccosh"),
                         QStringLiteral("arcsin"), QStringLiteral("arcsinh"), QStringLiteral("arctan"),
                         QStringLiteral("arctanh"), QStringLiteral("cos"), QStringLiteral("cosh"), QStringLiteral("e"),
                         QStringLiteral("exp"), QStringLiteral("i"), QStringLiteral("ln"), QStringLiteral("log"),
                         QStringLiteral("sin"), QStringLiteral("sinh"), QStringLiteral("tan"), QStringLiteral("tanh")});
    // Gives the label something to measure before the first response. m_haveResponse stays false,
    // so this does not count as one.
    m_eqlResponse->TrySetText(QStringLiteral("nothing"));
    reshape();
}

void TfrmResponseHint::SetInterpretFunctions(bool on)
{
    m_eqlResponse->EqDocument().SetInterpretFunctions(on);
    m_eqlResponse->AdjustSize();
    reshape();
}

void TfrmResponseHint::SetResponse(const QString &text)
{
    // The flag lets an empty first response through, which would otherwise equal the initial
    // m_lastResponse.
    if (m_haveResponse && text == m_lastResponse)
        return;
    // Recorded before parsing, so setting the same unreadable text again does not open the error
    // box a second time.
    m_lastResponse = text;
    m_haveResponse = true;
    try {
        m_eqlResponse->SetText(text);
    } catch (const QbException &e) {
        // One arg call fills both places, so a "%2" within the response is not taken for a
        // placeholder.
        Ui::service().messageDlg(QStringLiteral("Error parsing expression:%1\r\n%2").arg(text, e.message()),
                                 MsgKind::Error, mbOK, {}, this);
        m_eqlResponse->TrySetText(QStringLiteral("!ERROR"));
    }
    // What the popup says, for screen readers and for the host's "text".
    setAccessibleName(StaticText().trimmed() + u' ' + m_eqlResponse->GetText());
    reshape();
}

// With fixed text of 80 by 15 and a label of 40 by 20, m_backRect is (1, 1, 130, 30), the window
// is 132 by 32 and the label starts at x = 87. The height follows the label alone.
void TfrmResponseHint::reshape()
{
    const QSize label = m_eqlResponse->GetContentExtent();
    const QSize staticSize = TextMetrics::extent(m_font, StaticText());
    const int staticAscent = TextMetrics::metrics(m_font).ascent;
    m_backRect = QRect(1, 1, staticSize.width() + label.width() + 10, label.height() + 10);
    // Aligns the baselines: with ascents of 18 for the label and 12 for the text, the text's top
    // is 12, and both baselines fall at 24.
    m_staticRect = QRect(QPoint(6, m_eqlResponse->EqDocument().GetAscent() - staticAscent + 6), staticSize);
    m_eqlResponse->move(m_staticRect.left() + m_staticRect.width() + 1, 6);
    const int w = m_backRect.width() + 2;
    const int h = m_backRect.height() + 2;
    resize(w, h);
    QBitmap mask(w, h);
    // Pixels left at color0 are cut out of the window; those drawn in color1 remain.
    mask.fill(Qt::color0);
    QPainter p(&mask);
    p.setBrush(Qt::color1);
    p.setPen(Qt::color1);
    const int corner = std::min(w, h) / 4;
    p.drawRoundedRect(QRect(0, 0, w + 1, h + 1), corner / 2.0, corner / 2.0);
    // Painting on the bitmap has to finish before it is used as the mask.
    p.end();
    setMask(mask);
    update();
}

void TfrmResponseHint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.setBrush(kBackColor);
    const int corner = std::min(m_backRect.width(), m_backRect.height()) / 4;
    // The outline adds a pixel to the right and bottom, so the rectangle is reduced by one to stay
    // within m_backRect.
    painter.drawRoundedRect(m_backRect.adjusted(0, 0, -1, -1), corner / 2.0, corner / 2.0);
    PainterCanvas canvas(painter);
    canvas.setFont(m_font);
    canvas.setBrush(Brush{Colors::clWhite, BrushStyle::Clear});
    canvas.textOut(m_staticRect.left(), m_staticRect.top(), StaticText());
}
