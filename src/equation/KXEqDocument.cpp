/*
 * Keeps one equation as a row of nodes, together with the settings by which text and typed
 * characters become nodes. SetText empties the row, passes the text to the reader registered in
 * TKXEqRegistry and remembers it once the reading succeeds. The rows' tokenizer gets its word list
 * from TokenizerFunctions and learns from TokenizerStamp whether its settings have changed. The
 * list of input nodes holds plain pointers to nodes the row owns, so it is emptied before they are
 * freed.
 */
#include "equation/KXEqDocument.h"

#include "equation/KXEqGlyphs.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqText.h"
#include "equation/KXEqUtils.h"
#include "utils/KXQuote.h"

namespace {

// The words sorted without regard to case, each once.
QStringList sortedWords(const QStringList &words)
{
    QStringList sorted = words;
    TKXEqTextParser::SortWords(sorted, false);
    QStringList unique;
    for (const QString &w : sorted) {
        // The sort puts equal words side by side, so comparing with the last word kept is enough:
        // of "Sin" and "sin" only the one sorted first stays.
        if (unique.isEmpty() || TKXEqTextParser::CompareWords(unique.last(), w, false) != 0)
            unique.append(w);
    }
    return unique;
}

// Every document starts with the default function words: sorted once and
// shared by all of them (a small equation is made and dropped often).
const QStringList &defaultFunctionList()
{
    static const QStringList list = [] {
        QStringList words;
        AddDefaultEqFunctions(words);
        return sortedWords(words);
    }();
    return list;
}

} // namespace

TKXEqDocument::TKXEqDocument()
{
    MakeDocument(this);
    FunctionList = defaultFunctionList();
    SetFont(DefaultEquationFont());
}

TKXEqDocument::~TKXEqDocument()
{
    m_inputNodes.clear();
    // Freed here because this class's members are already gone when the base destructor runs.
    FreeChildren();
}

void TKXEqDocument::SetItalicizeVariables(bool on)
{
    if (on != m_italicizeVariables) {
        m_italicizeVariables = on;
        Invalidate();
    }
}

void TKXEqDocument::SetUseSymbolFont(bool on)
{
    if (on != m_useSymbolFont) {
        m_useSymbolFont = on;
        Invalidate();
    }
}

void TKXEqDocument::SetInterpretFunctions(bool on)
{
    if (on != m_interpretFunctions) {
        m_interpretFunctions = on;
        Invalidate();
    }
}

void TKXEqDocument::SetColorize(bool on)
{
    if (on != m_colorize) {
        m_colorize = on;
        Invalidate();
    }
}

void TKXEqDocument::SetFunctionList(const QStringList &words)
{
    // Nothing is invalidated: the rows notice different words through TokenizerStamp, and an equal
    // list keeps the stamp.
    FunctionList = sortedWords(words);
}

QStringList *TKXEqDocument::TokenizerFunctions()
{
    if (!m_functionsChecked || !FunctionList.isSharedWith(m_checkedFunctions)) {
        TKXEqTextParser::SortWords(FunctionList, false);
        // Copied after the sort, so both lists share data. Any later write to FunctionList, even
        // through the returned pointer, ends the sharing and brings a new check.
        m_checkedFunctions = FunctionList;
        m_functionsChecked = true;
    }
    return &FunctionList;
}

quint64 TKXEqDocument::TokenizerStamp()
{
    // Stamps come from one counter, so a row moved into another document
    // reads its texts again with that document's settings.
    static quint64 lastStamp = 0;
    TokenizerSettings now;
    now.commaNumbers = AllowCommaNumbers;
    now.dollarNumbers = AllowDollarNumbers;
    now.negParens = AllowNegParens;
    now.currency = CurrencyType;
    now.numbers = Numbers;
    now.functions = m_interpretFunctions;
    // The list is shared with the field until either changes, so comparing
    // it costs nothing while it stays.
    now.functionList = FunctionList;
    // A std::function cannot be compared with another, so only its presence counts; swapping one
    // hook for another keeps the stamp.
    now.varHook = bool(OnVarExists);
    // Zero means no stamp yet, so default settings get one too. Only the last settings are kept:
    // if turning an option on gives 3, turning it off again gives 4, not the earlier number.
    if (m_tokenizerStamp == 0 || !(now == m_tokenizerSettings)) {
        m_tokenizerSettings = std::move(now);
        m_tokenizerStamp = ++lastStamp;
    }
    return m_tokenizerStamp;
}

QChar TKXEqDocument::CommaChar() const
{
    return AllowCommaNumbers ? Numbers.ThousandsSeparator() : QChar(u',');
}

void TKXEqDocument::SetText(const QString &text)
{
    // The flag tells an empty text already read from no text read, since m_lastText is empty in
    // both cases.
    if (m_haveLastText && text == m_lastText)
        return;
    Clear();
    // Exactly 100000 characters are still read; 100001 throws.
    if (text.size() > kMaxParsedLength)
        throw EKXEqError(TooLongMessage(text.size()));
    const TKXEqTextReader &reader = TKXEqRegistry::Instance().TextReader();
    try {
        if (reader)
            reader(*this, text);
    } catch (const EKXEqParseError &e) {
        ContentEdited();
        // Callers get the same exception type as for a text too long. The column shown is the
        // parser's less one: 6 becomes 5.
        throw EKXEqError(QStringLiteral("Error in expression: %1\r\n%2 near column %3")
                             .arg(QuotedHead(text), e.message(), QString::number(e.Column() - 1)));
    } catch (...) {
        ContentEdited();
        throw;
    }
    m_lastText = text;
    m_haveLastText = true;
}

QString TKXEqDocument::TooLongMessage(qsizetype length)
{
    return QStringLiteral("Equation text of %1 characters is longer than the %2 characters an equation may have")
        .arg(length)
        .arg(kMaxParsedLength);
}

void TKXEqDocument::Clear()
{
    m_inputNodes.clear();
    TKXEqRow::Clear();
    ContentEdited();
}

std::unique_ptr<TKXEqDocument> TKXEqDocument::CloneDocument() const
{
    // A field not copied below, such as the currency or the hooks, starts at its default in the
    // clone.
    auto doc = std::make_unique<TKXEqDocument>();
    doc->Editable = Editable;
    doc->EmptyBoxPen = EmptyBoxPen;
    doc->EmptyBoxBrush = EmptyBoxBrush;
    doc->FunctionList = FunctionList;
    doc->m_italicizeVariables = m_italicizeVariables;
    doc->SetFont(GetFont());
    ClonedChildrenInto(*doc);
    doc->ContentEdited();
    return doc;
}

std::unique_ptr<TKXEqNode> TKXEqDocument::Clone() const
{
    return CloneDocument();
}

TKXEqNode *TKXEqDocument::CreateNodeForChar(QChar c) const
{
    // The order decides: with AllowNegParens a parenthesis becomes text before the bracket test
    // sees it, and the final range takes only what earlier tests left.
    int code = 0;
    if (FindEqOpChar(c, code))
        return new TKXEqOp(code);
    if (AllowNegParens && (c == u'(' || c == u')'))
        return new TKXEqText(QString(c));
    if (IsEqBracketChar(c))
        return new TKXEqParen(c);
    if (c == u' ')
        return CommaChar() == u' ' ? static_cast<TKXEqNode *>(new TKXEqText(QStringLiteral(" ")))
                                   : static_cast<TKXEqNode *>(new TKXEqChar(c));
    if (IsEqTextChar(c))
        return new TKXEqText(QString(c));
    if (c >= u'!' && c <= u'~')
        return new TKXEqChar(c);
    return nullptr;
}

QWidget *TKXEqDocument::CreateControl(const QString &name)
{
    if (!OnCreateControl)
        return nullptr;
    // Checked only when a hook is set; the QPointer also turns null when the container widget is
    // destroyed.
    if (!Container)
        throw EKXEqError(QStringLiteral("EqDocument needs a container to create a control."));
    return OnCreateControl(this, name);
}

QWidget *TKXEqDocument::GetControl(int i)
{
    // value() gives null for an index out of range, negative ones included.
    TKXEqNode *node = m_inputNodes.value(i);
    return node ? node->InputControl() : nullptr;
}

TKXEqNode *TKXEqDocument::FindObjectNode(QWidget *control)
{
    // Without this, a null control would match a node that has no control.
    if (!control)
        return nullptr;
    for (TKXEqNode *node : m_inputNodes) {
        if (node->InputControl() == control)
            return node;
    }
    return nullptr;
}

void TKXEqDocument::SetControlBaseline(QWidget *control, int offset)
{
    if (TKXEqNode *node = FindObjectNode(control))
        node->SetInputBaselineOffset(offset);
}

void TKXEqDocument::AddInputNode(TKXEqNode *node)
{
    if (node && !m_inputNodes.contains(node))
        m_inputNodes.append(node);
}

void TKXEqDocument::RemoveInputNode(TKXEqNode *node)
{
    // Later nodes move down: after removing index 1, GetControl(1) answers for the former index 2.
    m_inputNodes.removeAll(node);
}
