/*
 * Measures, draws, edits and writes out the equation leaves that show a single glyph or a short
 * run of glyphs. Measuring reads the node's font, builds the box and caches the internal leading;
 * drawing then raises the text by that cached value, so a node has to be measured before it is
 * drawn. Brackets add stretch sizes set from outside and a link to a partner, which decide their
 * box, shape and colour. Operators and named symbols look up a table entry by number, and one
 * shared rule decides between a Symbol code and a Unicode character.
 */
#include "equation/KXEqGlyphs.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqUtils.h"

// A symbol code of 0 means the entry has no Symbol glyph, so it wins even over Always. For the
// remaining entries Always ignores the document setting and other uses follow it.
bool EqUsesSymbolGlyph(TKXEqSymbolUse use, int symbolCode, bool useSymbolFont)
{
    if (use == TKXEqSymbolUse::Never || symbolCode == 0)
        return false;
    return useSymbolFont || use == TKXEqSymbolUse::Always;
}

// The box of one glyph with side margins (percent of the em size): its
// ascent leaves out the font's internal leading, which is kept for drawing.
static TKXEqMetrics glyphMetrics(const FontValue &font, const QString &glyph, int sideMargin, int &internalLeading)
{
    const TextMetric tm = TKXEqNode::GetTextMetrics(font);
    const int em = EqEmWidth(font);
    internalLeading = tm.internalLeading;
    TKXEqMetrics m;
    // The margin is added on both sides: with an em of 20 and a margin of 25 percent, the width
    // grows by 2 * 5 = 10.
    m.width = EqTextExtentW(font, glyph).width() + 2 * TKXEqNode::Percent(sideMargin, em);
    m.ascent = tm.ascent - tm.internalLeading;
    m.descent = tm.descent;
    m.emSize = em;
    return m;
}

// A node that is not in a document counts as not using the Symbol font.
static bool documentUsesSymbolFont(const TKXEqNode *node)
{
    const TKXEqDocument *doc = node->GetDocument();
    return doc && doc->GetUseSymbolFont();
}

// Shared deletion of the one-glyph leaves: a range that starts at the left
// edge clears the node, which stays in the tree as an empty node.
template <typename Clear>
static void deleteGlyph(TKXEqNode *node, TKXEqCaretEvent &event, Clear clear)
{
    // The smaller of caret and anchor is the left end of the range, whichever way it was selected.
    // A range that starts behind the glyph leaves the node and event.changed untouched.
    if (std::min(event.pos, event.anchor) != 0)
        return;
    clear();
    node->InvalidateUpward();
    event.changed = true;
}

// ---- TKXEqChar ----------------------------------------------------------------

TKXEqMetrics TKXEqChar::MeasureGlyph()
{
    const FontValue &font = GetFont();
    const TextMetric tm = GetTextMetrics(font);
    const int em = EqEmWidth(font);
    // The bar keeps its full ascent, leading included. With an ascent of 20 and a leading of 4,
    // other characters get a box ascent of 16 and are drawn at y = -4, while the bar gets 20 and
    // is drawn at y = 0.
    m_internalLeading = m_char == u'|' ? 0 : tm.internalLeading;
    TKXEqMetrics m;
    m.ascent = tm.ascent - m_internalLeading;
    m.descent = tm.descent;
    m.width = EqTextExtent(font, EqCharText(m_char)).width() + 2 * Percent(m_sideMargin, em);
    m.emSize = em;
    return m;
}

TKXEqMetrics TKXEqChar::Measure()
{
    return MeasureGlyph();
}

void TKXEqChar::Draw(Canvas &canvas)
{
    if (!m_char.isNull())
        canvas.textOut(EmPercent(m_sideMargin), -m_internalLeading, EqCharText(m_char));
}

void TKXEqChar::DeleteSelection(TKXEqCaretEvent &event)
{
    deleteGlyph(this, event, [this] { m_char = QChar(); });
}

void TKXEqChar::WriteXml(QStringList &lines, int depth) const
{
    if (m_char == u' ')
        lines << QStringLiteral("<mi>&emsp;</mi>");
    else
        lines << QStringLiteral("<mo>") + QString(m_char) + QStringLiteral("</mo>");
}

QString TKXEqChar::GetText() const
{
    if (m_char.isNull())
        return {};
    // These characters have a meaning in the equation text, such as the & and ; around a symbol
    // name or the braces and semicolons of a matrix, so a literal one gets a backslash in front.
    if (QStringView(u"\"&';@\\^_{}").contains(m_char))
        return QString(u'\\') + m_char;
    return QString(m_char);
}

// ---- TKXEqSymbol ----------------------------------------------------------------

FontValue TKXEqSymbol::OwnStyle(const FontValue &inherited) const
{
    FontValue font = inherited;
    // A node without a parent keeps the inherited font unchanged.
    if (Parent()) {
        font.name = QStringLiteral("Symbol");
        font.size += 1;
    }
    return font;
}

TKXEqMetrics TKXEqSymbol::Measure()
{
    return MeasureGlyph();
}

void TKXEqSymbol::Draw(Canvas &canvas)
{
    if (m_char.isNull())
        return;
    // In the Symbol font the code g is the letter gamma, which hangs below the baseline, so it is
    // raised by half the descent. With a descent of 6 and a leading of 4 it is drawn at y = -3 - 4
    // = -7.
    const int y = m_char == u'g' ? -(GetDescent() / 2) - m_internalLeading : -m_internalLeading;
    canvas.textOut(EmPercent(m_sideMargin), y, EqCharText(m_char));
}

// ---- TKXEqParen ----------------------------------------------------------------

TKXEqParen::~TKXEqParen()
{
    // Partners point at each other without owning each other. The link is cleared only if it still
    // leads back here, so a partner that has since been paired with another bracket keeps its new
    // link.
    if (m_partner && m_partner->m_partner == this)
        m_partner->m_partner = nullptr;
}

bool TKXEqParen::IsBracketPartner(QChar opening, QChar closing)
{
    // Both strings list the bracket types in the same order, so equal positions mean a pair: ( and
    // ] give 0 and 2 and do not match. The test a >= 0 stops two characters that are not brackets
    // from matching as -1 and -1.
    const qsizetype a = QStringView(u"({[").indexOf(opening);
    return a >= 0 && a == QStringView(u")}]").indexOf(closing);
}

void TKXEqParen::SetStretchAscent(int v)
{
    // Setting the present value again must not invalidate the layout, since nothing in the box
    // would change.
    if (v != m_stretchAscent) {
        m_stretchAscent = v;
        InvalidateUpward();
    }
}

void TKXEqParen::SetStretchDescent(int v)
{
    if (v != m_stretchDescent) {
        m_stretchDescent = v;
        InvalidateUpward();
    }
}

TKXEqMetrics TKXEqParen::Measure()
{
    const FontValue &font = GetFont();
    const TextMetric tm = GetTextMetrics(font);
    const int em = EqEmWidth(font);
    m_internalLeading = tm.internalLeading;
    const int naturalAscent = tm.ascent - tm.internalLeading;
    // The unstretched height is kept even when the box is stretched, because DrawnWithLines
    // compares the stretch with it.
    m_naturalHeight = naturalAscent + tm.descent;
    m_glyphWidth = EqTextExtent(font, EqCharText(m_char)).width();
    TKXEqMetrics m;
    // The stretch counts only when both parts are positive; otherwise the box is that of the
    // font's own character. The width stays that of the natural glyph in either case.
    if (m_stretchAscent > 0 && m_stretchDescent > 0) {
        m.ascent = m_stretchAscent;
        m.descent = m_stretchDescent;
    } else {
        m.ascent = naturalAscent;
        m.descent = tm.descent;
    }
    m.width = m_glyphWidth + 2 * Percent(10, em);
    m.emSize = em;
    return m;
}

bool TKXEqParen::DrawnWithLines() const
{
    // For a natural height of 100 the limit is 133: a total stretch of 133 still uses the font's
    // character, 134 switches to lines. Needs m_naturalHeight from an earlier Measure.
    return m_stretchAscent + m_stretchDescent > EqRound(m_naturalHeight * 1.33);
}

bool TKXEqParen::IsMatched() const
{
    const TKXEqDocument *doc = GetDocument();
    // A missing partner matters only while the document interprets functions; otherwise a lone
    // bracket counts as matched.
    return m_partner || !(doc && doc->GetInterpretFunctions());
}

void TKXEqParen::Draw(Canvas &canvas)
{
    // Restores the canvas on both ways out, so the warning colour set below does not reach the
    // nodes drawn next.
    CanvasStateSaver saver(canvas);
    const TKXEqDocument *doc = GetDocument();
    if (!m_partner && doc && doc->GetInterpretFunctions() && doc->GetColorize()) {
        canvas.pen().color = doc->UnMatchedParenColor;
        canvas.font().color = doc->UnMatchedParenColor;
    }
    const int H = GetHeight();
    const int p = EmPercent(10);
    const int W = m_glyphWidth;
    if (!DrawnWithLines()) {
        canvas.textOut(p, -m_internalLeading, EqCharText(m_char));
        return;
    }
    // From size 14 on, round brackets get a second stroke one pixel inside the first, to keep
    // their weight in step with larger text.
    const bool heavy = GetFont().size >= 14;
    switch (m_char.unicode()) {
    case u'(':
        // The glyph width W sets how far the curved ends reach; a straight line joins them. With W
        // = 6 and H = 60 the line runs from y = 5 to y = 54, overlapping the upper arc by a pixel
        // so that no gap shows.
        canvas.arc(p, 0, 2 * (p + W) + 1, 2 * W + 1, p + W, 0, p, W);
        canvas.arc(p, H - 2 * W, 2 * (p + W) + 1, H + 1, p, H - W, p + W, H);
        canvas.line(p, W - 1, p, H - W);
        if (heavy) {
            canvas.line(p + 1, W - 1, p + 1, H - W);
            canvas.arc(p + 1, 0, 2 * (p + W), 2 * W + 1, p + W, 0, p, W);
            canvas.arc(p + 1, H - 2 * W, 2 * (p + W), H + 1, p, H - W, p + W, H);
        }
        break;
    case u')':
        canvas.arc(p - W, 0, p + W + 1, 2 * W + 1, p + W, W, p, 0);
        canvas.arc(p - W, H - 2 * W, p + W + 1, H + 1, p, H, p + W, H - W);
        canvas.line(p + W, W, p + W, H - W + 1);
        if (heavy) {
            canvas.line(p + W - 1, W, p + W - 1, H - W + 1);
            canvas.arc(p - W + 1, 0, p + W, 2 * W + 1, p + W - 1, W, p, 0);
            canvas.arc(p - W + 1, H - 2 * W, p + W, H + 1, p, H, p + W - 1, H - W);
        }
        break;
    case u'[':
        canvas.polyline({{p + W, 0}, {p, 0}, {p, H}, {p + W, H}});
        break;
    case u']':
        canvas.polyline({{p, 0}, {p + W, 0}, {p + W, H}, {p, H}});
        break;
    case u'{':
    case u'}': {
        // The corners are cut by half the glyph width but at least 2 pixels, so that a narrow
        // brace still shows its bends. The tip sits at half the height: with W = 10 and H = 60,
        // the spine breaks at y = 25 and 35 around a tip at y = 30.
        const int d = std::max(2, W / 2);
        const int m = H / 2;
        if (m_char == u'{')
            canvas.polyline({{p + W, 0}, {p + W - d, d}, {p + W - d, m - d}, {p, m}, {p + W - d, m + d},
                             {p + W - d, H - d}, {p + W, H}});
        else
            canvas.polyline({{p, 0}, {p + W - d, d}, {p + W - d, m - d}, {p + W, m}, {p + W - d, m + d},
                             {p + W - d, H - d}, {p, H}});
        break;
    }
    default:
        break;
    }
}

QString TKXEqParen::GetText() const
{
    // Square and curly brackets are written by name, replacing the backslash form of the base
    // class; round ones stand for themselves.
    switch (m_char.unicode()) {
    case u'[': return QStringLiteral("&lbracket;");
    case u']': return QStringLiteral("&rbracket;");
    case u'{': return QStringLiteral("&lbrace;");
    case u'}': return QStringLiteral("&rbrace;");
    default: return QString(m_char);
    }
}

// ---- TKXEqOp ----------------------------------------------------------------

bool TKXEqOp::UsesSymbolGlyph() const
{
    const TKXEqOpEntry &e = EqOpEntry(m_code);
    return EqUsesSymbolGlyph(e.use, e.symbolCode, documentUsesSymbolFont(this));
}

QString TKXEqOp::GlyphText() const
{
    // A Symbol code shows the intended sign only in the Symbol font, so OwnStyle asks the same
    // UsesSymbolGlyph question. Keep the two in step.
    const TKXEqOpEntry &e = EqOpEntry(m_code);
    if (UsesSymbolGlyph())
        return EqCharText(QChar(e.symbolCode));
    return EqCharText(QChar(e.unicode));
}

void TKXEqOp::SetOpCode(int code)
{
    if (code != m_code) {
        m_code = code;
        InvalidateUpward();
    }
}

FontValue TKXEqOp::OwnStyle(const FontValue &inherited) const
{
    FontValue font = inherited;
    if (Parent()) {
        // The Lucida flag is tested first and wins over the Symbol font. Its size goes down by one
        // point but stays at 1 or more.
        if (EqOpEntry(m_code).lucida) {
            font.name = QStringLiteral("Lucida Sans Unicode");
            font.size = std::max(1, font.size - 1);
        } else if (UsesSymbolGlyph()) {
            font.name = QStringLiteral("Symbol");
            font.size += 1;
        }
    }
    return font;
}

TKXEqMetrics TKXEqOp::Measure()
{
    TKXEqMetrics m = glyphMetrics(GetFont(), GlyphText(), m_sideMargin, m_internalLeading);
    // The box ends at the baseline, so an operator does not add depth to its row.
    m.descent = 0;
    return m;
}

void TKXEqOp::Draw(Canvas &canvas)
{
    canvas.textOut(EmPercent(m_sideMargin), -m_internalLeading, GlyphText());
}

void TKXEqOp::DeleteSelection(TKXEqCaretEvent &event)
{
    // Code 0 is what IsEmpty tests for. Later lookups still ask the table for entry 0.
    deleteGlyph(this, event, [this] { m_code = 0; });
}

void TKXEqOp::WriteXml(QStringList &lines, int depth) const
{
    lines << QStringLiteral("<mo>") + QString::fromLatin1(EqOpEntry(m_code).text) + QStringLiteral("</mo>");
}

QString TKXEqOp::GetText() const
{
    return QString::fromLatin1(EqOpEntry(m_code).text);
}

// ---- TKXEqSymbolW ----------------------------------------------------------------

bool TKXEqSymbolW::UsesSymbolGlyph() const
{
    const TKXEqSymbolEntry &e = EqSymbolEntry(m_index);
    return EqUsesSymbolGlyph(e.use, e.symbolCode, documentUsesSymbolFont(this));
}

QString TKXEqSymbolW::GlyphText() const
{
    const TKXEqSymbolEntry &e = EqSymbolEntry(m_index);
    if (UsesSymbolGlyph()) {
        // The double and triple prime are built by repeating one Symbol code two or three times;
        // in Unicode each is a single character.
        const int times = m_index == kEqSymPrime3 ? 3 : m_index == kEqSymPrime2 ? 2 : 1;
        return times == 1 ? EqCharText(QChar(e.symbolCode)) : QString(times, QChar(e.symbolCode));
    }
    return EqCharText(QChar(e.unicode));
}

FontValue TKXEqSymbolW::OwnStyle(const FontValue &inherited) const
{
    FontValue font = inherited;
    if (Parent() && UsesSymbolGlyph()) {
        font.name = QStringLiteral("Symbol");
        font.size += 1;
    }
    return font;
}

TKXEqMetrics TKXEqSymbolW::Measure()
{
    return glyphMetrics(GetFont(), GlyphText(), m_sideMargin, m_internalLeading);
}

void TKXEqSymbolW::Draw(Canvas &canvas)
{
    const QString glyph = GlyphText();
    if (glyph.isEmpty())
        return;
    // Gamma is raised by half the descent here too, as in TKXEqSymbol::Draw.
    const int y0 = m_index == kEqSymGamma ? -(GetDescent() / 2) : 0;
    const int x = EmPercent(m_sideMargin);
    canvas.textOut(x, y0 - m_internalLeading, glyph);
    // The Symbol form of this sign is composed: the entry's glyph first, then a slash centred over
    // it. In a box 20 wide a slash of 6 starts at x = 7. The Unicode form is a single character
    // and needs no slash.
    if (m_index == kEqSymNotSubset && UsesSymbolGlyph()) {
        CanvasStateSaver saver(canvas);
        // A filled text background would wipe out the glyph under the slash.
        canvas.brush().style = BrushStyle::Clear;
        const int slash = canvas.textWidth(QStringLiteral("/"));
        canvas.textOut((GetWidth() - slash) / 2, y0 + GetDescent() / 2 - m_internalLeading, QStringLiteral("/"));
    }
}

void TKXEqSymbolW::DeleteSelection(TKXEqCaretEvent &event)
{
    deleteGlyph(this, event, [this] { m_index = 0; });
}

void TKXEqSymbolW::WriteXml(QStringList &lines, int depth) const
{
    lines << QStringLiteral("<mo>&") + QString::fromLatin1(EqSymbolEntry(m_index).entity) + QStringLiteral(";</mo>");
}

QString TKXEqSymbolW::GetText() const
{
    return u'&' + QString::fromLatin1(EqSymbolEntry(m_index).entity) + u';';
}
