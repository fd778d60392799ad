/*
 * Measures and paints a piece of equation text as an item within a line of rich text. Both measure
 * and paint go through Document, which parses the text on first use, keeps the parsed result, and
 * sets the font again only when the style or resolution differs from the last call. Each then
 * updates the layout before using it, since a font change invalidates it. SetText drops the cached
 * document, so the next measure or paint starts afresh.
 */
#include "problem/QMXRVSymbolItemInfo.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqGlyphTables.h"
#include "platform/graphics/Canvas.h"
#include "platform/richview/RVStyle.h"

#include <QPainter>

TQMXRVSymbolItemInfo::TQMXRVSymbolItemInfo(const QString &value, int textStyleNo)
    : rv::CustomItem(rv::rvsMathSymbol), m_textStyleNo(textStyleNo)
{
    text = value;
    vAlign = rv::VAlign::Baseline;
    spacing = 0;
}

// Defined here because the header only forward-declares TKXEqDocument, and unique_ptr needs the
// complete type to delete it.
TQMXRVSymbolItemInfo::~TQMXRVSymbolItemInfo() = default;

void TQMXRVSymbolItemInfo::SetText(const QString &value)
{
    if (value == text)
        return;
    text = value;
    m_doc.reset();
    m_fontKey.clear();
}

QString TQMXRVSymbolItemInfo::EntityForSymbolChar(QChar c)
{
    const int code = c.unicode();
    if (code <= 0 || code > 255)
        return {};
    int index = 0;
    if (!FindEqSymbolCode(code, index))
        return {};
    return QLatin1Char('&') + QString::fromLatin1(EqSymbolEntry(index).entity) + QLatin1Char(';');
}

TKXEqDocument &TQMXRVSymbolItemInfo::Document(const rv::StyleSheet &sheet, int dpi) const
{
    if (!m_doc) {
        m_doc = std::make_unique<TKXEqDocument>();
        m_doc->SetInterpretFunctions(true);
        try {
            m_doc->SetText(text);
        } catch (...) {
            // Clears whatever a failed parse left behind before the error text goes in. A second
            // failure is swallowed, so the item stays usable with whatever the document then
            // holds.
            m_doc->Clear();
            try {
                m_doc->SetText(QStringLiteral("!!ERROR"));
            } catch (...) {
            }
        }
    }
    // A style number out of range falls back to the first style; an empty style sheet leaves the
    // default font.
    const rv::TextStyle *ts = m_textStyleNo >= 0 && m_textStyleNo < int(sheet.textStyles.size())
                                  ? &sheet.textStyles[size_t(m_textStyleNo)]
                                  : (sheet.textStyles.empty() ? nullptr : &sheet.textStyles.front());
    FontValue font;
    if (ts) {
        font = FontValue(ts->fontName, ts->size, (ts->bold ? fsBold : 0u) | (ts->italic ? fsItalic : 0u),
                         TColor(ts->color == rv::clWindowText ? 0 : ts->color));
    }
    font.pixelsPerInch = dpi;
    // The resolution is part of the key, so going from a 96 dpi view to a 600 dpi one sets the
    // font again.
    const QString key = QStringLiteral("%1/%2/%3/%4/%5").arg(font.name).arg(font.size).arg(font.style).arg(font.color).arg(dpi);
    if (key != m_fontKey) {
        m_doc->SetFont(font);
        m_doc->Invalidate();
        m_fontKey = key;
    }
    return *m_doc;
}

rv::CustomMetrics TQMXRVSymbolItemInfo::measure(const rv::StyleSheet &sheet, int dpi) const
{
    TKXEqDocument &doc = Document(sheet, dpi);
    doc.UpdateLayout();
    rv::CustomMetrics m;
    m.width = doc.GetWidth();
    m.height = doc.GetHeight();
    m.descent = doc.GetDescent();
    return m;
}

// Document may just have switched to another resolution, so the layout is updated here too and not
// left to an earlier measure. The baseline argument is not used: the document is drawn from the
// top left of the rectangle.
void TQMXRVSymbolItemInfo::paint(QPainter &p, const QRectF &rect, qreal, const rv::StyleSheet &sheet, int dpi) const
{
    TKXEqDocument &doc = Document(sheet, dpi);
    doc.UpdateLayout();
    PainterCanvas canvas(p);
    canvas.setOrigin(rect.topLeft().toPoint());
    doc.Paint(canvas);
}
