// The root of every equation: a row that holds the settings every node
// reads (syntax colours, number options, function words, currency, decimal
// comma) and the hooks by which its owner resolves variables and makes the
// controls of embedded @INPUT fields. Owners give it a font and equation
// text, ask its size, and paint it on a canvas.
#pragma once

#include "equation/KXEqRow.h"
#include "equation/KXEqTextParser.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class TKXEqDocument : public TKXEqRow
{
public:
    using TKXEqGetVarTextEvent = std::function<void(TKXEqDocument *sender, const QString &varName, QString &varValue)>;
    using TKXEqCreateControlEvent = std::function<QWidget *(TKXEqDocument *sender, const QString &name)>;

    TKXEqDocument();
    ~TKXEqDocument() override;

    // ---- settings (plain fields do not invalidate when changed) ----
    Pen EmptyBoxPen = DefaultEmptyBoxPen();
    Brush EmptyBoxBrush = DefaultEmptyBoxBrush();
    TColor NumberCOlor = Colors::clBlue;
    TColor VarCOlor = Colors::clFuchsia;
    TColor UnMatchedParenColor = Colors::clRed;
    TKXEqGetVarTextEvent OnGetVarText; // held for the owner
    TKXEqOnVarExistsEvent OnVarExists;
    bool AllowCommaNumbers = true;
    bool AllowDollarNumbers = false;
    bool AllowNegParens = false;
    // Sorted, without duplicates; the tokenizer keeps it in its own order.
    QStringList FunctionList;
    TKXEqCreateControlEvent OnCreateControl;
    QPointer<QWidget> Container;
    bool Editable = false;
    bool Authoring = false;
    TKXCurrency CurrencyType = TKXCurrency::Dollar;
    TKXNumberStyle Numbers;

    // Settings that change appearance invalidate the whole document.
    bool GetItalicizeVariables() const { return m_italicizeVariables; }
    void SetItalicizeVariables(bool on);
    bool GetUseSymbolFont() const { return m_useSymbolFont; }
    void SetUseSymbolFont(bool on);
    bool GetInterpretFunctions() const { return m_interpretFunctions; }
    void SetInterpretFunctions(bool on);
    bool GetColorize() const { return m_colorize; }
    void SetColorize(bool on);

    void SetFunctionList(const QStringList &words);
    // FunctionList in the order the tokenizer looks words up in, checked
    // (and sorted where it is not) once for each list it holds: every text
    // the rows write sets up a tokenizer, and the check reads every word.
    QStringList *TokenizerFunctions();
    // A number that changes whenever a setting the rows' tokenizer reads
    // (number options, currency, function words, the variable hook being
    // set) has changed since the last call; never the same for two
    // documents. The plain fields above change without telling anyone, so a
    // row compares this with the number it last read its texts with, and
    // reads them all again when it differs.
    quint64 TokenizerStamp();
    // The SI thousands character when the SI style and AllowCommaNumbers are both set, else ",".
    QChar CommaChar() const;

    // The longest text the reader takes, whoever gives it (the editor, the
    // author's text, labels, figures, the math server): each character read
    // costs some hundreds of bytes of nodes, so a longer one is refused
    // before it is read. Ten times the editor's own limit.
    static constexpr int kMaxParsedLength = 100000;
    // Replaces the content by the reading of `text`. The same text as last
    // time is not read again unless the content was cleared or edited since,
    // or the last reading failed. Raises EKXEqError on a syntax error, and
    // on a text longer than kMaxParsedLength (the content is then empty); the
    // nodes built before a syntax error stay.
    void SetText(const QString &text);
    // The message of a text refused for its length.
    static QString TooLongMessage(qsizetype length);
    const QString &LastText() const { return m_lastText; }
    // Any edit of the content makes the next SetText read its text again.
    void ContentEdited() { m_lastText.clear(); m_haveLastText = false; }

    void Clear() override;
    std::unique_ptr<TKXEqNode> Clone() const override;
    std::unique_ptr<TKXEqDocument> CloneDocument() const;
    QString ClassName() const override { return QStringLiteral("TKXEqDocument"); }

    // The node for one typed character, or null (caller owns it).
    TKXEqNode *CreateNodeForChar(QChar c) const;

    // @INPUT fields.
    QWidget *CreateControl(const QString &name);
    int GetControlCount() const { return int(m_inputNodes.size()); }
    QWidget *GetControl(int i);
    TKXEqNode *FindObjectNode(QWidget *control);
    void SetControlBaseline(QWidget *control, int offset);
    void AddInputNode(TKXEqNode *node);
    void RemoveInputNode(TKXEqNode *node);
    const TKXEqNodeList &InputNodes() const { return m_inputNodes; }

    TextMetric GetFontMetrics() const { return GetTextMetrics(GetFont()); }

    static Pen DefaultEmptyBoxPen() { return Pen{Colors::clBlack, 1, PenStyle::Solid}; }
    static Brush DefaultEmptyBoxBrush() { return Brush{Colors::clWhite, BrushStyle::Solid}; }

private:
    // What the rows' tokenizer reads, as TokenizerStamp last saw it.
    struct TokenizerSettings
    {
        bool commaNumbers = true;
        bool dollarNumbers = false;
        bool negParens = false;
        TKXCurrency currency = TKXCurrency::Dollar;
        TKXNumberStyle numbers;
        bool functions = false;
        QStringList functionList;
        bool varHook = false;
        bool operator==(const TokenizerSettings &) const = default;
    };
    TokenizerSettings m_tokenizerSettings;
    quint64 m_tokenizerStamp = 0;
    // FunctionList as TokenizerFunctions last checked it: while the two
    // share their data, FunctionList has not changed since.
    QStringList m_checkedFunctions;
    bool m_functionsChecked = false;
    bool m_italicizeVariables = false;
    bool m_useSymbolFont = false;
    bool m_interpretFunctions = false;
    bool m_colorize = false;
    QString m_lastText;
    bool m_haveLastText = false;
    TKXEqNodeList m_inputNodes;
};
