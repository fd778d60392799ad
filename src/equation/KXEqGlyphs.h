// Leaves that show one glyph or a short fixed glyph sequence: a character,
// a Symbol-font character, a bracket that stretches over what it encloses,
// an operator and a named symbol. Operators and named symbols are drawn
// either from the Symbol font by its code or as a Unicode character in the
// node's own font (see UsesSymbolGlyph).
#pragma once

#include "equation/KXEqGlyphTables.h"
#include "equation/KXEqNode.h"

class TKXEqChar : public TKXEqNode
{
public:
    explicit TKXEqChar(QChar c) : m_char(c) {}

    TKXEqMetrics Measure() override;
    void PlaceChildren() override {}
    void Draw(Canvas &canvas) override;
    void DeleteSelection(TKXEqCaretEvent &event) override;
    bool IsEmpty() const override { return m_char.isNull(); }
    std::unique_ptr<TKXEqNode> Clone() const override { return std::make_unique<TKXEqChar>(m_char); }
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetText() const override;
    QString ClassName() const override { return QStringLiteral("TKXEqChar"); }

    QChar Character() const { return m_char; }

protected:
    // The glyph rule shared by characters and Symbol characters.
    TKXEqMetrics MeasureGlyph();

    QChar m_char;
    int m_sideMargin = 0; // percent of the em size
    int m_internalLeading = 0;
};

// A character that is a code of the Symbol font, one point larger than the
// surrounding text.
class TKXEqSymbol : public TKXEqChar
{
public:
    explicit TKXEqSymbol(QChar code) : TKXEqChar(code) {}
    TKXEqMetrics Measure() override;
    // The Symbol font, a point larger.
    FontValue OwnStyle(const FontValue &inherited) const override;
    void Draw(Canvas &canvas) override;
    std::unique_ptr<TKXEqNode> Clone() const override { return std::make_unique<TKXEqSymbol>(m_char); }
    QString ClassName() const override { return QStringLiteral("TKXEqSymbol"); }
};

class TKXEqParen : public TKXEqChar
{
public:
    explicit TKXEqParen(QChar c) : TKXEqChar(c) {}
    ~TKXEqParen() override;

    TKXEqMetrics Measure() override;
    void Draw(Canvas &canvas) override;
    bool IsMatched() const override;
    std::unique_ptr<TKXEqNode> Clone() const override { return std::make_unique<TKXEqParen>(m_char); }
    QString GetText() const override;
    QString ClassName() const override { return QStringLiteral("TKXEqParen"); }

    bool IsOpeningBracket() const { return QStringView(u"({[").contains(m_char); }
    bool IsClosingBracket() const { return QStringView(u")}]").contains(m_char); }
    static bool IsBracketPartner(QChar opening, QChar closing);

    int StretchAscent() const { return m_stretchAscent; }
    int StretchDescent() const { return m_stretchDescent; }
    void SetStretchAscent(int v);
    void SetStretchDescent(int v);
    TKXEqParen *Partner() const { return m_partner; }
    void SetPartner(TKXEqParen *p) { m_partner = p; }
    // True when the stretch is large enough that the bracket is drawn with
    // lines rather than with the font's character.
    bool DrawnWithLines() const;

private:
    int m_stretchAscent = 0;
    int m_stretchDescent = 0;
    int m_glyphWidth = 0;
    int m_naturalHeight = 0;
    TKXEqParen *m_partner = nullptr;
};

class TKXEqOp : public TKXEqNode
{
public:
    explicit TKXEqOp(int code) : m_code(code) {}

    TKXEqMetrics Measure() override;
    // Some operators draw from the Symbol or the Lucida font.
    FontValue OwnStyle(const FontValue &inherited) const override;
    void PlaceChildren() override {}
    void Draw(Canvas &canvas) override;
    void DeleteSelection(TKXEqCaretEvent &event) override;
    bool IsEmpty() const override { return m_code == 0; }
    std::unique_ptr<TKXEqNode> Clone() const override { return std::make_unique<TKXEqOp>(m_code); }
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetText() const override;
    QString ClassName() const override { return QStringLiteral("TKXEqOp"); }

    int OpCode() const { return m_code; }
    void SetOpCode(int code);
    bool UsesSymbolGlyph() const;
    // The string drawn: the Symbol code or the Unicode character.
    QString GlyphText() const;

private:
    int m_code;
    int m_sideMargin = 25;
    int m_internalLeading = 0;
};

class TKXEqSymbolW : public TKXEqNode
{
public:
    explicit TKXEqSymbolW(int index) : m_index(index) {}

    TKXEqMetrics Measure() override;
    // The Symbol font, a point larger, when the glyph comes from it.
    FontValue OwnStyle(const FontValue &inherited) const override;
    void PlaceChildren() override {}
    void Draw(Canvas &canvas) override;
    void DeleteSelection(TKXEqCaretEvent &event) override;
    bool IsEmpty() const override { return m_index == 0; }
    std::unique_ptr<TKXEqNode> Clone() const override { return std::make_unique<TKXEqSymbolW>(m_index); }
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetText() const override;
    QString ClassName() const override { return QStringLiteral("TKXEqSymbolW"); }

    int SymbolIndex() const { return m_index; }
    bool UsesSymbolGlyph() const;
    QString GlyphText() const;

private:
    int m_index;
    int m_sideMargin = 0;
    int m_internalLeading = 0;
};

// Whether an entry is drawn from the Symbol font under the document's
// UseSymbolFont setting.
bool EqUsesSymbolGlyph(TKXEqSymbolUse use, int symbolCode, bool useSymbolFont);
