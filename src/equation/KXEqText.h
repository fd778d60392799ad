// A run of ordinary characters: a variable letter or word, a number, a
// function word, a lone thousands separator or a "~" reference. Its kind,
// given by the row's tokenizer, decides its style, the space around function
// words and the equation text written for numbers.
#pragma once

#include "equation/KXEqNode.h"

class TKXEqTextParser;

enum class TKXEqTextKind : int { None = 0, Text = 1, Integer = 2, Float = 3, Function = 4, Comma = 5, Variable = 6 };

QString EqTextKindName(TKXEqTextKind kind);

class TKXEqText : public TKXEqNode
{
public:
    explicit TKXEqText(QString text = {}, TKXEqTextKind kind = TKXEqTextKind::Text)
        : m_text(std::move(text)), m_kind(kind)
    {
    }

    TKXEqMetrics Measure() override;
    // Styled by kind: function words bold, variables and numbers coloured
    // when the document colours them.
    FontValue OwnStyle(const FontValue &inherited) const override;
    void PlaceChildren() override {}
    void Draw(Canvas &canvas) override;
    TKXEqNode *InsertSiblings(const TKXEqNodeList &nodes, int pos) override;
    QString GetTypeName() const override;
    void DeleteSelection(TKXEqCaretEvent &event) override;
    int GetCaretLength() override { return int(m_text.size()); }
    bool IsEmpty() const override { return m_text.isEmpty(); }
    QRect GetCaretRect(int pos) override;
    int CaretPosAt(int x, int y) override;
    QRect GetSelectionRect(int a, int b) override;
    void SplitAt(int pos) override;
    bool IsInteger() const override { return m_kind == TKXEqTextKind::Integer; }
    bool IsNumber() const override { return m_kind == TKXEqTextKind::Integer || m_kind == TKXEqTextKind::Float; }
    std::unique_ptr<TKXEqNode> Clone() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetText() const override;
    // One number token of a run as the text that reads it back: a number
    // command when the token has a shape one reads, else the plain text.
    static QString NumberText(const TKXEqDocument &doc, const QString &run);
    QString ClassName() const override { return QStringLiteral("TKXEqText"); }

    const QString &Text() const { return m_text; }
    TKXEqTextKind Kind() const { return m_kind; }
    int SideMargin() const { return m_sideMargin; }
    void SetText(const QString &text);
    void Append(const TKXEqText &other) { SetText(m_text + other.m_text); }
    // Splits the text into tokens: this node becomes the first, the others
    // are inserted after it. Returns the number of nodes inserted.
    int Retokenize(TKXEqTextParser &tokenizer);

    // True for characters that reach below the baseline.
    static bool IsDescendingChar(QChar c);

private:
    int PrefixWidth(int n) const;

    QString m_text;
    TKXEqTextKind m_kind;
    int m_sideMargin = 0;
    int m_internalLeading = 0;
};
