/*
 * Holds one run of characters as a leaf of a row: it styles the run by its kind, measures and
 * draws it, turns points into caret positions, edits and splits it, and writes it back as equation
 * text. Measure stores the side margin and internal leading that drawing and the caret methods
 * rely on, so it has to run before them. Retokenize splits a run into nodes by kind, while GetText
 * tokenizes on its own and changes no node.
 */
#include "equation/KXEqText.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqParser.h"
#include "equation/KXEqRow.h"
#include "equation/KXEqTextParser.h"
#include "equation/KXEqUtils.h"

#include <algorithm>

QString EqTextKindName(TKXEqTextKind kind)
{
    static const char *const kNames[] = {"none", "text", "integer", "float", "function", "comma", "variable"};
    // The value of the kind is the index, so the names follow the order of the enum, and a new
    // kind needs a name here and a higher bound.
    const int k = int(kind);
    return k >= 0 && k < 7 ? QString::fromLatin1(kNames[k]) : QString();
}

bool TKXEqText::IsDescendingChar(QChar c)
{
    return c < u'.' || c > u'z' || QStringView(u"Qgjpqy").contains(c);
}

void TKXEqText::SetText(const QString &text)
{
    m_text = text;
    InvalidateUpward();
}

FontValue TKXEqText::OwnStyle(const FontValue &inherited) const
{
    FontValue font = inherited;
    const TKXEqDocument *doc = GetDocument();
    // True only with a document, which lets the number and variable cases use doc untested.
    const bool colours = doc && doc->GetColorize();
    switch (m_kind) {
    case TKXEqTextKind::Text:
        if (doc && doc->GetItalicizeVariables())
            font.setStyleFlag(fsItalic, true);
        break;
    case TKXEqTextKind::Integer:
    case TKXEqTextKind::Float:
        if (colours)
            font.color = doc->NumberCOlor;
        break;
    case TKXEqTextKind::Function:
        if (m_text == u"e" || m_text == u"i") {
            font.setStyleFlag(fsItalic, true);
            font.setStyleFlag(fsBold, false);
        } else {
            font.setStyleFlag(fsBold, true);
        }
        break;
    case TKXEqTextKind::Variable:
        if (colours)
            font.color = doc->VarCOlor;
        break;
    default:
        break;
    }
    return font;
}

TKXEqMetrics TKXEqText::Measure()
{
    const FontValue &font = GetFont();
    const TextMetric tm = GetTextMetrics(font);
    const int em = EqEmWidth(font);
    const int w = EqTextExtent(font, m_text).width();
    // Only function names get room on both sides: an em of 16 gives 4 left and 4 right, 8 in all.
    m_sideMargin = m_kind == TKXEqTextKind::Function ? EqRound(25.0 * em / 100.0) : 0;
    m_internalLeading = tm.internalLeading;
    TKXEqMetrics m;
    // The leading above the letters is no part of the box, and Draw moves the text up by as much.
    // A font ascent of 15 with a leading of 3 gives 12, and drawing from -3 puts the baseline at
    // 12.
    m.ascent = tm.ascent - tm.internalLeading;
    m.width = w + 2 * m_sideMargin;
    m.emSize = em;
    m.descent = std::any_of(m_text.begin(), m_text.end(), IsDescendingChar) ? tm.descent : 0;
    return m;
}

void TKXEqText::Draw(Canvas &canvas)
{
    canvas.textOut(m_sideMargin, -m_internalLeading, m_text);
}

int TKXEqText::PrefixWidth(int n) const
{
    return EqTextExtent(GetFont(), m_text.left(n)).width();
}

TKXEqNode *TKXEqText::InsertSiblings(const TKXEqNodeList &nodes, int pos)
{
    if (!Parent() || nodes.isEmpty())
        return nullptr;
    if (pos <= 0 || pos >= m_text.size())
        return TKXEqNode::InsertSiblings(nodes, pos <= 0 ? 0 : 1);
    // This node keeps the right part: "abcd" cut at 2 leaves "cd" here, and the list reads "ab",
    // the new nodes, "cd".
    auto *head = new TKXEqText(m_text.left(pos));
    SetText(m_text.mid(pos));
    Parent()->InsertBefore({head}, this);
    Parent()->InsertBefore(nodes, this);
    return nodes.first();
}

QString TKXEqText::GetTypeName() const
{
    return ClassName() + QStringLiteral(": ") + m_text + u'(' + EqTextKindName(m_kind) + u')';
}

void TKXEqText::DeleteSelection(TKXEqCaretEvent &event)
{
    const int lo = std::min(event.pos, event.anchor);
    const int hi = std::max(event.pos, event.anchor);
    if (lo < 0 || hi > m_text.size() || m_text.isEmpty() || lo >= m_text.size())
        return;
    QString t = m_text;
    // With no selection both ends are equal and the character right of the caret goes: in "abcd",
    // 1 and 1 give "acd", 1 and 3 give "ad".
    t.remove(lo, std::max(hi - lo, 1));
    SetText(t);
    event.changed = true;
}

QRect TKXEqText::GetCaretRect(int pos)
{
    const QPoint abs = GetAbsolutePos();
    // Position 0 stands at the node's left edge, outside the side margin; the later ones count
    // from where the text starts.
    if (pos == 0)
        return QRect(abs.x() - 1, abs.y(), 1, GetHeight());
    if (pos > 0 && pos <= m_text.size())
        return QRect(abs.x() + m_sideMargin + PrefixWidth(pos) - 1, abs.y(), 1, GetHeight());
    return QRect();
}

int TKXEqText::CaretPosAt(int x, int y)
{
    if (m_text.isEmpty())
        return 0;
    const int e = x - GetAbsolutePos().x() - m_sideMargin;
    if (e < 0)
        return 0;
    const int len = int(m_text.size());
    int i = 0;
    int w = 0;
    while (i < len) {
        w = PrefixWidth(i + 1);
        ++i;
        if (w >= e)
            break;
    }
    // The loop ends at the first prefix that reaches the point, and the nearer edge of that
    // character wins. With edges at 10, 20 and 30, e = 13 stops at i = 2 and goes back to 1, as 3
    // < 7; e = 15 is a tie and stays 2. Past the end it stays at the last position.
    const int prevW = PrefixWidth(i - 1);
    if (i > 0 && e - prevW < w - e)
        --i;
    return i;
}

QRect TKXEqText::GetSelectionRect(int a, int b)
{
    return GetCaretRect(a).united(GetCaretRect(b));
}

void TKXEqText::SplitAt(int pos)
{
    if (pos <= 0 || pos >= m_text.size() || !Parent())
        return;
    // Unlike in InsertSiblings, this node keeps the left part, and the tail goes after it.
    auto *tail = new TKXEqText(m_text.mid(pos));
    SetText(m_text.left(pos));
    Parent()->InsertAfter({tail}, this);
}

int TKXEqText::Retokenize(TKXEqTextParser &tokenizer)
{
    tokenizer.SetText(m_text);
    QList<std::pair<QString, TKXEqTextKind>> tokens;
    QString run;
    bool haveRun = false;
    while (tokenizer.HasMore()) {
        const int kind = tokenizer.NextToken();
        if (kind == eqtNone)
            break;
        // Adjacent text tokens are gathered into one run, which a token of another kind, or the
        // end, closes: integer "12", text "a", text "b" become two nodes, "12" and "ab".
        if (kind == eqtText) {
            run += tokenizer.Token();
            haveRun = true;
            continue;
        }
        if (haveRun)
            tokens.append({run, TKXEqTextKind::Text});
        run.clear();
        haveRun = false;
        // The cast needs the token codes and TKXEqTextKind to have the same numbers.
        tokens.append({tokenizer.Token(), TKXEqTextKind(kind)});
    }
    if (haveRun)
        tokens.append({run, TKXEqTextKind::Text});
    if (tokens.isEmpty())
        return 0;
    if (m_text != tokens.first().first || m_kind != tokens.first().second) {
        m_text = tokens.first().first;
        m_kind = tokens.first().second;
        InvalidateUpward();
    }
    TKXEqList *parent = Parent();
    if (!parent || tokens.size() == 1)
        return 0;
    int at = parent->IndexOf(this);
    for (qsizetype i = 1; i < tokens.size(); ++i)
        parent->Insert(new TKXEqText(tokens[i].first, tokens[i].second), ++at);
    return int(tokens.size() - 1);
}

std::unique_ptr<TKXEqNode> TKXEqText::Clone() const
{
    // The copy is plain Text whatever the kind here, so a number or function loses its styling in
    // the copy until that is tokenized.
    return std::make_unique<TKXEqText>(m_text, TKXEqTextKind::Text);
}

void TKXEqText::WriteXml(QStringList &lines, int depth) const
{
    if (IsNumber())
        lines << QStringLiteral("<mn>") + m_text + QStringLiteral("</mn>");
    else if (m_kind == TKXEqTextKind::Function)
        lines << QStringLiteral("<mo>") + m_text + QStringLiteral("</mo>");
    else
        lines << QStringLiteral("<mi>") + m_text + QStringLiteral("</mi>");
}

namespace {

// The parts of a number run as the number commands read them: an optional
// currency character first, then the digits, bare or in one pair of
// negative parentheses. A run of another shape ("$(8", "8,$", "8$5") is
// half typed: no command reads it back, so it is written as plain text.
struct NumberShape
{
    bool currency = false;
    bool parens = false;
    QString body; // the digits with their separators, as shown
};

// Strips the currency character, then the parentheses, so "$(8)" passes and "($8)" fails, its
// currency character being left inside. A run without a digit fails too. On false, shape may be
// partly filled and is not to be used.
bool numberShape(const QString &run, QChar currencyChar, NumberShape &shape)
{
    QStringView rest(run);
    if (!rest.isEmpty() && rest.front() == currencyChar) {
        shape.currency = true;
        rest = rest.mid(1);
    }
    if (rest.size() >= 2 && rest.front() == u'(' && rest.back() == u')') {
        shape.parens = true;
        rest = rest.mid(1, rest.size() - 2);
    }
    if (rest.contains(currencyChar) || rest.contains(u'(') || rest.contains(u')'))
        return false;
    if (std::none_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isDigit(); }))
        return false;
    shape.body = rest.toString();
    return true;
}

} // namespace

QString TKXEqText::GetText() const
{
    // A run that is exactly "NUM" before "(" would read back as the start of
    // the NUM( number command; an empty group keeps the letters text.
    if (m_text.compare(u"NUM", Qt::CaseInsensitive) == 0)
        return m_text.left(1) + QStringLiteral("{}") + m_text.mid(1);
    const TKXEqDocument *doc = GetDocument();
    // Without a document there are no number settings to choose a command by.
    if (!doc)
        return EscapeEqText(m_text);
    // The run is written token by token, as a fresh reading of the text will
    // split it: an edit may leave a run that holds several numbers, or a
    // number in a run not yet told apart from its text.
    TKXEqTextParser tokenizer;
    TKXEqRow::SetupTokenizer(tokenizer, const_cast<TKXEqDocument *>(doc));
    tokenizer.SetText(m_text);
    QString out;
    while (tokenizer.HasMore()) {
        const int kind = tokenizer.NextToken();
        if (kind == eqtNone)
            break;
        out += kind == eqtInteger || kind == eqtFloat ? NumberText(*doc, tokenizer.Token())
                                                      : EscapeEqText(tokenizer.Token());
    }
    return out;
}

// Picks the command that fits the shape of the run; what none fits is escaped as text. With "$",
// "," and "." as the document's characters and the settings on, "$(1,234)" becomes @CNUM{$(1234)},
// "$8.50" @CURR{8.50} and "(8)" @NEGP{8}.
QString TKXEqText::NumberText(const TKXEqDocument &doc, const QString &run)
{
    const QChar currency = KXCurrencyChar(doc.CurrencyType);
    NumberShape shape;
    if (!numberShape(run, currency, shape))
        return EscapeEqText(run);
    // Arguments are written with "." for the decimal point.
    const QChar decimal = doc.Numbers.DecimalSeparator();
    QString digits = shape.body;
    digits.replace(decimal, u'.');
    const QString open = shape.parens ? QStringLiteral("(") : QString();
    const QString close = shape.parens ? QStringLiteral(")") : QString();
    const QString sign = shape.currency ? QString(currency) : QString();
    // Where "," is the decimal comma it groups nothing: no thousands to drop.
    const QChar comma = doc.CommaChar();
    if (doc.AllowCommaNumbers && comma != decimal && shape.body.contains(comma)) {
        // The reader groups the digits anew; a number it would show otherwise
        // (a leading zero, more digits than a double holds) stays plain text.
        const QString number = QString(digits).remove(comma);
        if (FormatEqCommaNumber(doc, number) != shape.body)
            return EscapeEqText(run);
        return QStringLiteral("@CNUM{") + sign + open + number + close + u'}';
    }
    if (doc.AllowDollarNumbers && shape.currency)
        return QStringLiteral("@CURR{") + open + digits + close + u'}';
    // This form carries no currency sign, so with currency numbers off "$(8)" stays plain text.
    if (doc.AllowNegParens && shape.parens && !shape.currency)
        return QStringLiteral("@NEGP{") + digits + u'}';
    return EscapeEqText(run);
}
