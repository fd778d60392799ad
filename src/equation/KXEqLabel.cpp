/*
 * Shows an equation, or plain text in its place, inside a widget. Text goes to the owned document
 * to be parsed, and a failed parse sets an error flag that switches sizing and painting to the
 * error text. Setters that affect the size store the value, refit the widget through AdjustSize
 * and ask for a repaint. Painting works out the aligned offset from the content size, then hands a
 * canvas to the document or writes the text itself. The font is held twice, here for text and in
 * the document for equations, and must be changed in both.
 */
#include "equation/KXEqLabel.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

TKXEqLabel::TKXEqLabel(QWidget *parent)
    : QWidget(parent), m_doc(std::make_unique<TKXEqDocument>()), m_font(TKXEqNode::DefaultEquationFont())
{
    m_doc->Container = this;
    // With colouring off, unmatched brackets are drawn in the normal colour.
    m_doc->SetColorize(false);
    m_doc->SetFont(m_font);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(250, 250);
}

TKXEqLabel::~TKXEqLabel() = default;

void TKXEqLabel::SetText(const QString &text)
{
    // The flag is cleared before parsing, so a good text after a bad one shows as an equation
    // again. In text mode the document is left as it was.
    m_eqError = false;
    m_text = text;
    if (!m_textMode) {
        try {
            m_doc->SetText(text);
        } catch (...) {
            m_eqError = true;
            // The label is refitted to the error text before the exception goes on, so a caller
            // that catches it finds a consistent widget.
            AdjustSize();
            update();
            throw;
        }
    }
    AdjustSize();
    update();
}

bool TKXEqLabel::TrySetText(const QString &text)
{
    try {
        SetText(text);
    } catch (const QbException &) {
        return false;
    }
    return true;
}

QString TKXEqLabel::GetText() const
{
    return m_textMode ? m_text : m_doc->GetText();
}

void TKXEqLabel::ApplyNumberSettings(const TKXEqNumberSettings &settings)
{
    settings.ApplyTo(*m_doc);
    AdjustSize();
    update();
}

void TKXEqLabel::SetTextMode(bool on)
{
    if (m_textMode == on)
        return;
    m_textMode = on;
    AdjustSize();
    update();
}

void TKXEqLabel::SetTransparent(bool on)
{
    if (m_transparent == on)
        return;
    m_transparent = on;
    setAttribute(Qt::WA_TranslucentBackground, on);
    update();
}

void TKXEqLabel::SetAutoSize(bool on)
{
    m_autoSize = on;
    AdjustSize();
}

void TKXEqLabel::SetIncludeLeading(bool on)
{
    if (m_includeLeading == on)
        return;
    m_includeLeading = on;
    AdjustSize();
    update();
}

void TKXEqLabel::SetAlignment(Qt::Alignment a)
{
    if (m_alignment != a) {
        m_alignment = a;
        update();
    }
}

void TKXEqLabel::SetVAlignment(TKXVAlignment a)
{
    if (m_valignment != a) {
        m_valignment = a;
        update();
    }
}

void TKXEqLabel::SetErrorText(const QString &t)
{
    m_errorText = t;
    AdjustSize();
    update();
}

void TKXEqLabel::SetEqFont(const FontValue &font)
{
    m_font = font;
    m_doc->SetFont(font);
    AdjustSize();
    update();
}

void TKXEqLabel::SetColor(const QColor &c)
{
    m_color = c;
    update();
}

int TKXEqLabel::Ascent()
{
    const TextMetric tm = m_doc->GetFontMetrics();
    if (m_textMode)
        return m_includeLeading ? tm.ascent : tm.ascent - tm.internalLeading;
    // The document's ascent leaves the leading out, whereas the font's ascent above includes it.
    // With a font ascent of 20 and a leading of 4, plain text gives 20 with leading and 16
    // without.
    return m_doc->GetAscent() + (m_includeLeading ? tm.internalLeading : 0);
}

int TKXEqLabel::Descent()
{
    if (m_textMode)
        return m_doc->GetFontMetrics().descent;
    return m_doc->GetDescent();
}

QSize TKXEqLabel::contentSize(bool withLeading)
{
    const int leading = m_doc->GetFontMetrics().internalLeading;
    if (showsText()) {
        QSize s = TextMetrics::extent(m_font, shownText());
        // Text is measured with its leading and an equation without, so one is reduced and the
        // other enlarged to honour the setting. With a leading of 4, text 24 high shrinks to 20
        // when leading is excluded; an equation 20 high grows to 24 when it is included.
        if (withLeading && !m_includeLeading)
            s.rheight() -= leading;
        return s;
    }
    QSize s(m_doc->GetWidth(), m_doc->GetHeight());
    if (withLeading && m_includeLeading)
        s.rheight() += leading;
    return s;
}

QSize TKXEqLabel::GetContentExtent()
{
    return contentSize(true);
}

QSize TKXEqLabel::sizeHint() const
{
    // Measuring goes through methods that are not const, while Qt's signature is.
    return const_cast<TKXEqLabel *>(this)->GetContentExtent();
}

void TKXEqLabel::AdjustSize()
{
    // Without auto-size the widget keeps its size, and layouts are not told of a change either.
    if (!m_autoSize)
        return;
    const QSize s = GetContentExtent();
    if (s != size())
        resize(s.expandedTo(QSize(0, 0)));
    updateGeometry();
}

QPoint TKXEqLabel::ContentOffset()
{
    const QRect client = rect();
    int x = 0;
    int y = 0;
    // Left and top need no offset, so the content is not measured for them.
    if (m_alignment != Qt::AlignLeft || m_valignment != TKXVAlignment::taTop) {
        const QSize content = contentSize(false);
        if (m_alignment & Qt::AlignRight)
            x = client.width() - content.width();
        else if (m_alignment & Qt::AlignHCenter)
            x = (client.width() - content.width()) / 2;
        if (m_valignment == TKXVAlignment::taBottom)
            y = client.height() - content.height();
        else if (m_valignment == TKXVAlignment::taMiddle)
            y = (client.height() - content.height()) / 2;
    }
    return QPoint(x, y);
}

void TKXEqLabel::PaintContent(QPainter &painter, QPoint origin)
{
    const QPoint offset = origin + ContentOffset();
    const int x = offset.x();
    const int y = offset.y();
    PainterCanvas canvas(painter);
    canvas.setFont(m_font);
    canvas.setBrush(Brush{Colors::clWhite, BrushStyle::Clear});
    canvas.pen().color = m_font.color;
    const int leading = m_doc->GetFontMetrics().internalLeading;
    if (showsText()) {
        // Text carries its leading above the letters, so leaving it out means starting higher; an
        // equation has none, so including it means moving the origin down.
        canvas.textOut(x, m_includeLeading ? y : y - leading, shownText());
        return;
    }
    canvas.setOrigin(QPoint(x, m_includeLeading ? y + leading : y));
    m_doc->Paint(canvas);
}

void TKXEqLabel::paintEvent(QPaintEvent *e)
{
    QPainter painter(this);
    // Only the part being painted is cleared and drawn: with the painter
    // clipped to it, the equation skips the nodes outside it, so a label
    // scrolled mostly out of sight costs what it shows.
    const QRect dirty = e->rect() & rect();
    // A recording (a printout) is not clipped to the label: a text that
    // ends at its baseline (a denominator of digits) reaches a little past
    // the bottom on paper, and the printout gives it that room.
    if (painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Picture)
        painter.setClipRect(dirty);
    // The background goes first, under the content.
    if (!m_transparent)
        painter.fillRect(dirty, m_color);
    try {
        PaintContent(painter, QPoint(0, 0));
    } catch (...) {
        // Painting never throws out of the event handler.
    }
}
