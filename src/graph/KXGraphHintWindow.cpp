/*
 * Measures a hint's text, fits a frameless window to it above the pointer and paints the stored
 * text, which each further ShowHint replaces.
 */
#include "graph/KXGraphHintWindow.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>

namespace {
constexpr int kInset = 2;
} // namespace

TKXGraphHintWindow::TKXGraphHintWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(QToolTip::font());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 200));
    pal.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
    setPalette(pal);
    // paintEvent draws only the text; the pale background is filled in because of this.
    setAutoFillBackground(true);
}

int TKXGraphHintWindow::MaxLineWidth(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    const QFontMetrics fm(font());
    int widest = 0;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : text.split(lineBreak))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

void TKXGraphHintWindow::ShowHint(const QString &text, QPoint pointer)
{
    const QFontMetrics fm(font());
    // A widest line of 100 pixels gives a wrap width of 105 and a window 109 wide.
    const int width = MaxLineWidth(text) + 5;
    const QRect textRect =
        fm.boundingRect(QRect(0, 0, width, 10000), Qt::AlignHCenter | Qt::TextWordWrap, text);
    const QSize size(width + 2 * kInset, textRect.height() + 2 * kInset);
    m_text = text;
    setGeometry(QRect(QPoint(pointer.x() - size.width() / 2, pointer.y() - 5 - size.height()), size));
    show();
    // With the window already up at the same size, only this brings the new text on screen.
    update();
}

void TKXGraphHintWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const Qt::LayoutDirection dir = layoutDirection();
    p.setLayoutDirection(dir);
    // Only left and top are inset, leaving 2 pixels more than the measured width, so lines wrap no
    // earlier.
    p.drawText(rect().adjusted(kInset, kInset, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_text);
}
