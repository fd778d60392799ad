/*
 * Pins the rows behind equation symbols, operators and brackets to literal numbers, then checks
 * the glyph nodes that draw and write from them. The lookups turn a name or a code into a row
 * number, the entry functions turn a row number back into its data, and the nodes are built
 * straight from such numbers. Inserting or moving a table row therefore breaks these tests. They
 * share no state and can run in any order.
 */
#include "equation/KXEqGlyphTables.h"
#include "equation/KXEqGlyphs.h"

#include <QSet>
#include <gtest/gtest.h>

// Case is ignored, so "ALPHA" finds row 1 just as "alpha" does, but the whole name must match:
// "inf" is row 39 and "infin" row 28. Row 0 is a real hit ("null"), so only the returned bool
// tells a miss.
TEST(EqGlyphTables, EntityLookups)
{
    struct Case
    {
        const char *entity;
        int index;
    } symbols[] = {{"alpha", 1}, {"ALPHA", 1}, {"omega", 24}, {"le", 25}, {"infin", 28}, {"inf", 39}, {"sube", 35},
                   {"subset", 51}, {"prime3", 71}, {"euro", 83}, {"equiv", 87}, {"null", 0}};
    for (const Case &c : symbols) {
        SCOPED_TRACE(c.entity);
        // Starting at -1 makes a lookup that returns true without writing the index fail, even
        // where row 0 is expected.
        int index = -1;
        EXPECT_TRUE(FindEqSymbolEntity(QString::fromLatin1(c.entity), index));
        EXPECT_EQ(index, c.index);
    }
    int index = -1;
    EXPECT_FALSE(FindEqSymbolEntity(QStringLiteral("nosuch"), index));

    // Operators are looked up by their full source text, with the ampersand and semicolon, while
    // symbols are looked up by the bare name.
    struct OpCase
    {
        const char *text;
        int code;
    } ops[] = {{"&emptyop;", 0}, {" ", 1}, {"+", 2}, {"-", 3}, {"&LT;", 8}, {"&le;", 10}, {"&times;", 14},
               {"&cong;", 17}, {"&follows;", 21}};
    for (const OpCase &c : ops) {
        SCOPED_TRACE(c.text);
        int code = -1;
        EXPECT_TRUE(FindEqOpEntity(QString::fromLatin1(c.text), code));
        EXPECT_EQ(code, c.code);
    }
    int code = -1;
    EXPECT_FALSE(FindEqOpEntity(QStringLiteral("&alpha;"), code));

    QChar br;
    EXPECT_TRUE(FindEqBracketEntity(QStringLiteral("&LBrace;"), br));
    EXPECT_EQ(br, QChar(u'{'));
    EXPECT_TRUE(FindEqBracketEntity(QStringLiteral("&rbracket;"), br));
    EXPECT_EQ(br, QChar(u']'));
    EXPECT_FALSE(FindEqBracketEntity(QStringLiteral("&lparen;"), br));
}

// Nothing here requires long names or codes to be unique, as entities must be. An empty name and
// code 0 are valid keys too, and both give row 0.
TEST(EqGlyphTables, LongNameAndCodeLookupsTakeTheFirstRow)
{
    struct Case
    {
        const char *name;
        int index;
    } names[] = {{"Infinity", 28}, {"SubsetEqual", 35}, {"", 0}, {"alpha", 1}, {"CapitalDelta", 49}, {"Del", 85}};
    for (const Case &c : names) {
        SCOPED_TRACE(c.name);
        int index = -1;
        EXPECT_TRUE(FindEqSymbolLongName(QString::fromLatin1(c.name), index));
        EXPECT_EQ(index, c.index);
    }
    struct CodeCase
    {
        int code;
        int index;
    } codes[] = {{0xA5, 28}, {0xCD, 35}, {0xA2, 69}, {0, 0}, {0x61, 1}, {0xB6, 86}};
    for (const CodeCase &c : codes) {
        SCOPED_TRACE(c.code);
        int index = -1;
        EXPECT_TRUE(FindEqSymbolCode(c.code, index));
        EXPECT_EQ(index, c.index);
    }
    int index = -1;
    EXPECT_FALSE(FindEqSymbolCode(0x01, index));
}

TEST(EqGlyphTables, TableRules)
{
    QSet<QString> entities;
    for (int i = 0; i < kEqSymbolCount; ++i) {
        const TKXEqSymbolEntry &e = EqSymbolEntry(i);
        SCOPED_TRACE(e.entity);
        EXPECT_LE(qstrlen(e.entity), 15u);
        EXPECT_LE(qstrlen(e.longName), 21u);
        // Lower-cased because the entity lookup ignores case: two entities differing only in case
        // would shrink the set below the row count.
        entities.insert(QString::fromLatin1(e.entity).toLower());
        // Rows always drawn from the Symbol font have no Unicode character;
        // rows without a Symbol code never are.
        if (e.use == TKXEqSymbolUse::Always) {
            EXPECT_EQ(e.unicode, 0);
        }
        if (e.symbolCode == 0) {
            EXPECT_FALSE(EqUsesSymbolGlyph(e.use, e.symbolCode, true));
        }
    }
    EXPECT_EQ(entities.size(), kEqSymbolCount);
    EXPECT_EQ(EqOpEntry(99).text, EqOpEntry(0).text);
    // The last argument does not override the row: one operator takes the Symbol glyph even with
    // false, the other refuses it even with true.
    EXPECT_TRUE(EqUsesSymbolGlyph(EqOpEntry(kEqOpCong).use, EqOpEntry(kEqOpCong).symbolCode, false));
    EXPECT_FALSE(EqUsesSymbolGlyph(EqOpEntry(19).use, EqOpEntry(19).symbolCode, true));
}

TEST(EqGlyphTables, GlyphTextsAndDeletion)
{
    EXPECT_EQ(TKXEqParen(u'[').GetText(), QStringLiteral("&lbracket;"));
    EXPECT_EQ(TKXEqParen(u'{').GetText(), QStringLiteral("&lbrace;"));
    EXPECT_EQ(TKXEqParen(u'(').GetText(), QStringLiteral("("));
    EXPECT_EQ(TKXEqChar(u'{').GetText(), QStringLiteral("\\{"));
    EXPECT_EQ(TKXEqOp(8).GetText(), QStringLiteral("&lt;"));
    EXPECT_EQ(TKXEqOp(1).GetText(), QStringLiteral(" "));
    EXPECT_EQ(TKXEqSymbolW(28).GetText(), QStringLiteral("&infin;"));
    EXPECT_TRUE(TKXEqParen::IsBracketPartner(u'(', u')'));
    EXPECT_FALSE(TKXEqParen::IsBracketPartner(u'(', u']'));

    // One operator serves both calls, so the first must leave it intact for the second to prove
    // anything. Only the event starting at 0 empties it and sets changed.
    TKXEqOp op(2);
    TKXEqCaretEvent notAtStart{1, 1};
    op.DeleteSelection(notAtStart);
    EXPECT_FALSE(op.IsEmpty());
    TKXEqCaretEvent atStart{0, 1};
    op.DeleteSelection(atStart);
    EXPECT_TRUE(op.IsEmpty());
    EXPECT_TRUE(atStart.changed);
    EXPECT_EQ(TKXEqSymbolW(70).GlyphText(), QString(2, QChar(0xA2))); // prime2 twice
}

// Plain text of an equation's entities reads as the equation draws them;
// anything the tables do not know stays as it was written.
TEST(EqGlyphTables, EntitiesAsCharacters)
{
    // In "&&inf;;" the first ampersand stays, the entity starts at the second and takes just one
    // semicolon. Without its semicolon, "&inf" is no entity.
    const struct {
        const char *text;
        QString plain;
    } cases[] = {
        {"-&inf;", QStringLiteral("-\u221E")},
        {"(&INF;,0)", QStringLiteral("(\u221E,0)")},
        {"x&le;1&times;y", QStringLiteral("x\u22641\u00D7y")},
        {"&lbrace;a&rbrace;", QStringLiteral("{a}")},
        {"a&emptyop;b", QStringLiteral("ab")},
        {"&leftrightarrow;", QStringLiteral("\u2194")},
        {"&bogus; &phi; R&D; a & b;", QStringLiteral("&bogus; &phi; R&D; a & b;")},
        {"&&inf;;", QStringLiteral("&\u221E;")},
        {"&inf", QStringLiteral("&inf")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EqEntitiesAsCharacters(QString::fromUtf8(c.text)), c.plain) << c.text;
}
