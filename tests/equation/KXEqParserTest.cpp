// The equation text reader: tokens, node building, errors with their
// columns, round trips of every command, and the layouts of the composite
// kinds with fixed fake metrics.
#include "common/TestSupport.h"
#include "equation/KXEqDocument.h"
#include "equation/KXEqDivide.h"
#include "equation/KXEqSqrt.h"
#include "equation/KXEqGlyphs.h"
#include "equation/KXEqCommandHelp.h"
#include "equation/KXEqParser.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqScripts.h"
#include "equation/KXEqStyle.h"
#include "equation/KXEqText.h"
#include "equation/KXEqTextCheck.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/RecordingCanvas.h"

#include <QFile>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Names the classes of the direct children only, in row order. Nodes inside an argument stay
// unseen, so "@b{@i{x}}" counts as one entry.
QStringList classNames(const TKXEqList &list)
{
    QStringList out;
    for (const TKXEqNode *c : list.GetChildren())
        out << c->ClassName();
    return out;
}

// The two lists run in step: entry i of each describes the same token.
struct ScanResult
{
    QList<TKXEqTok> kinds;
    QStringList texts;
};

// Runs the scanner with the full command set of the registry, so the tokens are cut as the parser
// would see them. The closing Eof is not recorded.
ScanResult scan(const QString &text)
{
    const QSet<QString> commands = TKXEqParser::CommandSet(TKXEqRegistry::Instance());
    TKXEqParserScanner s(text, commands);
    ScanResult r;
    // The bound keeps a scanner that never reaches Eof from hanging the test. It also cuts off any
    // case of more than 100 tokens without a word, so cases must stay shorter.
    for (int guard = 0; guard < 100; ++guard) {
        const TKXEqToken t = s.Next();
        if (t.kind == TKXEqTok::Eof)
            break;
        r.kinds << t.kind;
        r.texts << s.TokenText(t);
    }
    return r;
}

// The member order matters. The scope is built from the fake metrics, and destruction runs
// backwards: the document goes first, then the scope, and the metrics they rely on go last.
class EqParser : public ::testing::Test
{
protected:
    FakeTextMetrics fake;
    ScopedTextMetrics scope{fake};
    TKXEqDocument doc;
};

} // namespace

// The rows fix where a token ends. Blanks stay inside text ("x " and " 1"), a comma splits
// "12,345.67" into three tokens, and a line break separates two texts without giving a token. An
// "&" that begins no entity is a lone NoSymbol, and the rest is scanned afresh. "NUM(" is one
// token only at the start of a word: in "xNUM(" it is plain text and a parenthesis. The character
// 0x1a ends the input, so the "b" after it is not read.
TEST(EqScanner, Tokens)
{
    using T = TKXEqTok;
    struct Case
    {
        const char *text;
        QList<TKXEqTok> kinds;
        QStringList texts;
    } cases[] = {
        {"x + 1", {T::Text, T::Operator, T::Text}, {"x ", "+", " 1"}},
        {"12,345.67", {T::Text, T::Operator, T::Text}, {"12", ",", "345.67"}},
        {"&pi;&Alpha2;", {T::Entity, T::Entity}, {"&pi;", "&Alpha2;"}},
        {"&_x;", {T::NoSymbol, T::Command, T::Text, T::Separator}, {"&", "_", "x", ";"}},
        {"\\{\\(", {T::Literal, T::NoSymbol, T::LParen}, {"\\{", "\\", "("}},
        {"@div@Sup", {T::Command, T::Command}, {"@div", "@Sup"}},
        {"@DIVX", {T::Command, T::Text}, {"@DIV", "X"}},
        // A longer command begun but not completed is no token, even past a
        // complete shorter one.
        {"@DIVSX@SUPSX@INX@I{", {T::NoSymbol, T::Text, T::NoSymbol, T::Text, T::NoSymbol, T::Text, T::Command, T::LBrace},
         {"@DIVS", "X", "@SUPS", "X", "@IN", "X", "@I", "{"}},
        {"@@9", {T::NoSymbol, T::NoSymbol, T::Text}, {"@", "@", "9"}},
        {"NUM('5')num(xNUM(", {T::NumParen, T::Text, T::RParen, T::NumParen, T::Text, T::LParen},
         {"NUM(", "'5'", ")", "num(", "xNUM", "("}},
        {"NUMBER N", {T::Text}, {"NUMBER N"}},
        {"a\r\nb", {T::Text, T::Text}, {"a", "b"}},
        {"$\u20ac\u00a3\u00a5[]-", {T::Dollar, T::Dollar, T::Dollar, T::Dollar, T::Paren, T::Paren, T::Minus},
         {"$", "\u20ac", "\u00a3", "\u00a5", "[", "]", "-"}},
        {"a\x1a" "b", {T::Text}, {"a"}},
    };
    for (const Case &c : cases) {
        const ScanResult r = scan(QString::fromUtf8(c.text));
        EXPECT_EQ(r.texts, c.texts) << c.text;
        EXPECT_EQ(r.kinds, c.kinds) << c.text;
    }
}

// Offsets in "ab\ncd\r\nef" count the break characters: "c" is at 3 and "e" at 7. A line's first
// character has column 2 at the start of the text and after carriage return plus line feed, but 1
// after a lone line feed.
TEST(EqScanner, ColumnsFollowLineBreaks)
{
    const QSet<QString> commands;
    TKXEqParserScanner s(QStringLiteral("ab\ncd\r\nef"), commands);
    EXPECT_EQ(s.ColumnAt(0), 2);
    EXPECT_EQ(s.ColumnAt(1), 3);
    EXPECT_EQ(s.ColumnAt(3), 1); // after a lone line feed
    EXPECT_EQ(s.ColumnAt(7), 2); // after carriage return and line feed
}

// The column in the message is one less than the scanner's ColumnAt. In "a}" the brace is at
// offset 1, which is scanner column 3 and shown as 2. In "x\n^" the brace is missed at the end,
// offset 3, which is scanner column 2 after the lone line feed and shown as 1.
TEST_F(EqParser, ErrorTable)
{
    struct Case
    {
        const char *text;
        const char *message;
        int column; // as the document shows it (1-based)
    } cases[] = {
        {"x^2", "\"{\" expected", 3},
        {"a}", "Text after end of valid expression", 2},
        {"@DIV{a}", "\";\" expected", 7},
        {"@INPUT{}", "text_ expected", 8},
        {"@DIV{a;b;c}", "\"}\" expected", 9},
        {"@DIV{a", "\";\" expected", 7},
        {"@RT{x;3;4}", "\"}\" expected", 8},
        {"@SUPSUB{a;b}", "\";\" expected", 12},
        {"@NOSUCH{x}", "Text after end of valid expression", 1},
        {"a&b", "Text after end of valid expression", 2},
        {"@CNUM{}", "invalid EqNum2", 7},
        {"@CURR{-;}", "invalid EqNum3", 8},
        {"@SIZE{x;}", "text_ expected", 9},
        {"NUM(1", "rparen_ expected", 6},
        {"x\n^", "\"{\" expected", 1},
    };
    for (const Case &c : cases) {
        // A new document for each row, so that nodes left by a failed reading can't reach the next
        // one.
        TKXEqDocument d;
        try {
            d.SetText(QString::fromUtf8(c.text));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EKXEqError &e) {
            // The two strings go in with one call and the column with a second, which fills the
            // lowest place marker still there. A case text holding something like "%1" would
            // therefore take the column in the wrong place.
            const QString expected = QStringLiteral("Error in expression: %1\r\n%2 near column %3")
                                         .arg(QString::fromUtf8(c.text), QString::fromUtf8(c.message))
                                         .arg(c.column);
            EXPECT_EQ(e.message(), expected) << c.text;
        }
    }
}

// These texts parse, but an argument's value is refused. The message then stands alone, without
// the "Error in expression" prefix and without a column, so it is compared whole. A point count
// too large for an int gets the same message as a fractional one.
TEST_F(EqParser, ErrorsThatAreNotSyntax)
{
    const struct
    {
        const char *text, *message;
    } cases[] = {
        {"@CNUM{abc}", "Argument of CNUM must be a number"},
        {"@SIZE{x;4.5}", "Invalid parameter for number of points in @SIZE."},
        {"@SIZE{x;99999999999}", "Invalid parameter for number of points in @SIZE."},
    };
    for (const auto &c : cases) {
        TKXEqDocument d;
        try {
            d.SetText(QString::fromUtf8(c.text));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EKXEqError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

// Each row lists the top row of nodes only. Groups leave no node of their own ("{a}{b}" is two
// texts), an unknown entity such as "&foo;" stays text, and "<" is text where "&lt;" is an
// operator. A comma is a text node between its neighbours. "@NEGP{12}" gains parentheses, while
// "@NEGP{-12}" loses its sign and becomes one text. The node of "@b" also reports TKXEqItalic.
TEST_F(EqParser, NodesBuilt)
{
    struct Case
    {
        const char *text;
        QStringList classes;
    } cases[] = {
        {"", {}},
        {"@DIV{a;b}", {"TKXEqDivide"}},
        {"x^{2}", {"TKXEqText", "TKXEqSuperScript"}},
        {"x_{i}@sub{j}", {"TKXEqText", "TKXEqSubScript", "TKXEqSubScript"}},
        {"{a}{b}", {"TKXEqText", "TKXEqText"}},
        {"&le;&alpha;&lbrace;&foo;", {"TKXEqOp", "TKXEqSymbolW", "TKXEqParen", "TKXEqText"}},
        {"<&lt;", {"TKXEqText", "TKXEqOp"}},
        {"a-b*c,d", {"TKXEqText", "TKXEqOp", "TKXEqText", "TKXEqOp", "TKXEqText", "TKXEqText", "TKXEqText"}},
        {"\\;[x)", {"TKXEqChar", "TKXEqParen", "TKXEqText", "TKXEqParen"}},
        {"@NUM{1;}", {}},
        {"@num{12}", {"TKXEqText"}},
        {"@MNUM{2;1;3}", {"TKXEqText", "TKXEqDivide"}},
        {"@MIX{2;1;3}", {"TKXEqText", "TKXEqDivide"}},
        {"@CNUM{-$(12)}", {"TKXEqOp", "TKXEqText", "TKXEqParen", "TKXEqText", "TKXEqParen"}},
        {"@CURR{}", {"TKXEqText", "TKXEqText"}},
        {"@CURR{-x}", {"TKXEqOp", "TKXEqText", "TKXEqText"}},
        {"@NEGP{12}", {"TKXEqParen", "TKXEqText", "TKXEqParen"}},
        {"@NEGP{-12}", {"TKXEqText"}},
        {"@RT{x}@RT{x;3}", {"TKXEqSqrt", "TKXEqSqrt"}},
        {"@b{@i{x}}@SIZE{y;2}@INPUT{a b}", {"TKXEqItalic", "TKXEqBigger", "TKXEqObject"}},
    };
    for (const Case &c : cases) {
        TKXEqDocument d;
        // The one row that must fail. Its empty class list is only a filler and is never compared.
        // Wrapping the text in a QByteArray compares the characters rather than the pointers.
        if (QByteArray(c.text) == "@NUM{1;}") {
            EXPECT_THROW(d.SetText(QString::fromUtf8(c.text)), EKXEqError);
            continue;
        }
        d.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(classNames(d), c.classes) << c.text;
    }
}

TEST_F(EqParser, ArgumentsAndValues)
{
    doc.SetText(QStringLiteral("@RT{x;3}@RT{y}"));
    EXPECT_EQ(static_cast<TKXEqSqrt *>(doc.GetChild(0))->ArgCount(), 2);
    EXPECT_EQ(static_cast<TKXEqSqrt *>(doc.GetChild(1))->ArgCount(), 1);

    // The twelve texts expected below come from six commands: one from the first, five from
    // "-$(12)", three from "@CURR{-x}", which adds the "$", and one from each of the rest. In the
    // last NUM the doubled quote stands for one quote, and what follows the closing quote, "-c'",
    // is dropped.
    doc.SetText(QStringLiteral("@CNUM{1234.5}@CNUM{-$(12)}@CURR{-x}@NEGP{-12}NUM('12 345')NUM('a''b'-c')"));
    QStringList texts;
    for (TKXEqNode *c : doc.GetChildren()) {
        // Text() is what a text node shows, such as "1,234.5", whereas GetText() gives the command
        // form back. Other nodes, like the parentheses, have only GetText() to offer here.
        auto *t = dynamic_cast<TKXEqText *>(c);
        texts << (t ? t->Text() : c->GetText());
    }
    EXPECT_EQ(texts, (QStringList{"1,234.5", "-", "$", "(", "12", ")", "-", "$", "x", "12", "12 345", "a'b"}));

    // The point change takes either sign, and it is 1 when the argument is left out.
    doc.SetText(QStringLiteral("@SIZE{x;-3}@SIZE{y;+2}@SIZE{z}"));
    EXPECT_EQ(static_cast<TKXEqBigger *>(doc.GetChild(0))->Points(), -3);
    EXPECT_EQ(static_cast<TKXEqBigger *>(doc.GetChild(1))->Points(), 2);
    EXPECT_EQ(static_cast<TKXEqBigger *>(doc.GetChild(2))->Points(), 1);

    // Blanks around a field name are part of the name. The field counts as a control although no
    // OnCreateControl is set here.
    doc.SetText(QStringLiteral("@INPUT{ my field }"));
    EXPECT_EQ(static_cast<TKXEqObject *>(doc.GetChild(0))->Name(), QStringLiteral(" my field "));
    EXPECT_EQ(doc.GetControlCount(), 1);

    TKXEqDocument authoring;
    // Set before the text is read, because it decides which nodes the reading builds.
    authoring.Authoring = true;
    // A mixed number is one node where an author edits it, and its whole
    // part followed by a fraction anywhere else.
    authoring.SetText(QStringLiteral("@MNUM{2;1;3}"));
    EXPECT_EQ(classNames(authoring), QStringList{"TKXEqMnum"});
    doc.SetText(QStringLiteral("@MNUM{2;1;3}"));
    EXPECT_EQ(classNames(doc), (QStringList{"TKXEqText", "TKXEqDivide"}));
}

// A reading that throws doesn't empty the document. Even the unclosed fraction stays in the row
// with both its parts filled, so code that catches the error must expect a partial equation.
TEST_F(EqParser, FailedReadingKeepsWhatWasRead)
{
    EXPECT_THROW(doc.SetText(QStringLiteral("a@DIV{b;c")), EKXEqError);
    // An ASSERT, since the cast below is only valid when the second node really is a fraction.
    ASSERT_EQ(classNames(doc), (QStringList{"TKXEqText", "TKXEqDivide"}));
    auto *div = static_cast<TKXEqDivide *>(doc.GetChild(1));
    EXPECT_EQ(div->GetArg(0)->GetText(), QStringLiteral("b"));
    EXPECT_EQ(div->GetArg(1)->GetText(), QStringLiteral("c"));
}

TEST_F(EqParser, NestingIsLimited)
{
    // Wraps an "x" in the given number of superscripts: depth 2 gives "@SUP{@SUP{x}}".
    auto nested = [](int depth) {
        QString t;
        for (int i = 0; i < depth; ++i)
            t += QStringLiteral("@SUP{");
        t += u'x';
        t += QString(depth, u'}');
        return t;
    };
    // The document row is one level; each argument row another.
    EXPECT_NO_THROW(doc.SetText(nested(kEqMaxNesting - 1)));
    // Measuring and painting are tried at the deepest text that can be read, so raising the limit
    // also puts them to the test.
    EXPECT_GT(doc.GetWidth(), 0);
    Bitmap bmp(50, 50);
    doc.Paint(bmp.canvas());
    EXPECT_THROW(doc.SetText(nested(kEqMaxNesting)), EKXEqError);
    // Far deeper text fails cleanly, whether through arguments or groups.
    EXPECT_THROW(doc.SetText(nested(100000)), EKXEqError);
    EXPECT_THROW(doc.SetText(QString(100000, u'{')), EKXEqError);
    try {
        // The error comes at the 201st brace, not at the end of the text, so the depth is checked
        // on the way down. Only the message's end is compared because its start repeats the whole
        // input.
        doc.SetText(QString(300, u'{'));
        ADD_FAILURE() << "300 open groups were read";
    } catch (const EKXEqError &e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("Equation nested too deeply near column 201")))
            << e.message().toStdString();
    }
}

TEST_F(EqParser, RoundTripCorpus)
{
    QFile file(testsupport::fixturePath(QStringLiteral("equation/roundtrip.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only line feeds split the fixture. A carriage return would stay at the end of its line as
    // part of the equation.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const TKXEqRegistry &registry = TKXEqRegistry::Instance();
    // Commands that are accepted here without a registry entry; any other command in a line must
    // be found there, or the line is skipped.
    const QSet<QString> builtin{"NUM", "CNUM", "CURR", "NEGP", "MNUM", "MIX"};
    const QRegularExpression commandRe(QStringLiteral("@([A-Za-z0-9]+)\\{"));
    // Flags in brackets may open a line: A for authoring, "$" for dollar numbers, P for negative
    // parentheses, S for text that is rewritten on the first reading. An equation that itself
    // starts like "[X]" would lose that part, and an empty "[]" before it prevents this.
    const QRegularExpression flagsRe(QStringLiteral("^\\[([A-Z$]*)\\]"));
    int checked = 0;
    for (QString line : lines) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QString flags;
        if (auto m = flagsRe.match(line); m.hasMatch()) {
            flags = m.captured(1);
            line = line.mid(m.capturedLength());
        }
        bool registered = true;
        for (auto it = commandRe.globalMatch(line); it.hasNext();) {
            const QString cmd = it.next().captured(1).toUpper();
            if (!builtin.contains(cmd) && !registry.FindCommand(cmd))
                registered = false;
        }
        // MNUM counts as built in above, but a line read for authoring also needs its registered
        // command.
        if (flags.contains(u'A') && !registry.FindCommand(QStringLiteral("MNUM")))
            registered = false;
        if (!registered)
            continue;
        // The options are set on a new document before SetText, so that they apply to the reading
        // and one line's flags don't carry over to the next.
        auto read = [&](const QString &text) {
            TKXEqDocument d;
            d.Authoring = flags.contains(u'A');
            d.AllowDollarNumbers = flags.contains(u'$');
            d.AllowNegParens = flags.contains(u'P');
            d.SetText(text);
            d.GetMetrics(); // text runs are classified while measuring
            return d.GetText();
        };
        // Most lines must come back exactly. A line marked S may change once, as "x^{2}" becomes
        // "x@Sup{2}", and then only has to be stable: writing, reading and writing again must give
        // the same text.
        const QString once = read(line);
        if (flags.contains(u'S'))
            EXPECT_EQ(read(once), once) << line.toStdString();
        else
            EXPECT_EQ(once, line) << line.toStdString();
        ++checked;
    }
    // Lines with unregistered commands are skipped silently, so without this count the test could
    // pass having checked nothing.
    EXPECT_GT(checked, 30);
}

TEST_F(EqParser, RoundTripOfEveryEntity)
{
    QStringList texts;
    // Operator texts are used as the table spells them, since entities there already carry their
    // "&" and ";". The symbol table holds bare names, so both characters are added in the next
    // loop.
    for (int code = 0; code < kEqOpCount; ++code) {
        const QString t = QString::fromLatin1(EqOpEntry(code).text);
        if (t.startsWith(u'&') || QStringView(u"+-*/=").contains(t))
            texts << t;
    }
    for (int i = 1; i < kEqSymbolCount; ++i)
        texts << u'&' + QString::fromLatin1(EqSymbolEntry(i).entity) + u';';
    texts << QStringLiteral("&lbracket;") << QStringLiteral("&rbracket;") << QStringLiteral("&lbrace;")
          << QStringLiteral("&rbrace;");
    for (const QString &t : texts) {
        // The letters on both sides show that the symbol neither swallows its neighbours nor melts
        // into their text.
        doc.SetText(QStringLiteral("a") + t + QStringLiteral("b"));
        doc.GetMetrics();
        EXPECT_EQ(doc.GetText(), QStringLiteral("a") + t + QStringLiteral("b"));
    }
}

TEST_F(EqParser, CommaNumberWithCurrencyReadsBack)
{
    // With this option the "$" stays in the same text node as the digits. Without it,
    // "@CNUM{-$(12)}" gives the "$" a node of its own. The thousands comma is only shown: the text
    // written back has none.
    doc.AllowDollarNumbers = true;
    doc.SetText(QStringLiteral("@CNUM{$1200.50}"));
    doc.GetMetrics();
    ASSERT_EQ(doc.GetCount(), 1);
    auto *t = static_cast<TKXEqText *>(doc.GetChild(0));
    EXPECT_EQ(t->Text(), QStringLiteral("$1,200.50"));
    EXPECT_TRUE(t->IsNumber());
    EXPECT_EQ(doc.GetText(), QStringLiteral("@CNUM{$1200.50}"));

    // SI style: blank thousands separator and decimal comma.
    TKXEqDocument si;
    si.Numbers.SIComma = true;
    si.Numbers.SICommaDecimal = true;
    si.SetText(QStringLiteral("@CNUM{1234.5}"));
    // The written form keeps the decimal point and no separator whatever the display style, so the
    // text doesn't depend on the style it was read under.
    EXPECT_EQ(si.GetChild(0)->GetText(), QStringLiteral("@CNUM{1234.5}"));
    EXPECT_EQ(static_cast<TKXEqText *>(si.GetChild(0))->Text(), QStringLiteral("1 234,5"));
}

// ---- layouts with fake metrics (20 points: 27 px, ascent 27, descent 6,
// internal leading 6, characters 13 wide, "m" 27 wide) ----------------------

TEST_F(EqParser, FractionAndRootSizes)
{
    // Some rows show rules. "@RT{y}" differs from "@RT{x}" only by the 6 of descent that its
    // radicand passes on. "@SIZE{x;4}" makes 24 points, which is 32 pixels. "@SIZE{x;-30}" would
    // be below zero and is held at an em of 1 pixel, and "@SIZE{x;1000}" stops at 667 pixels, the
    // size of 500 points, rather than 1020 points.
    struct Case
    {
        const char *text;
        TKXEqMetrics m; // descent, ascent, width, em size of the one node
    } cases[] = {
        {"@DIV{a;b}", {19, 47, 27, 33}},
        {"@DIVSM{a;b}", {13, 28, 18, 21}},
        {"@RT{x}", {0, 29, 50, 27}},
        {"@RT{x;3}", {0, 40, 50, 27}},
        {"@RT{y}", {6, 29, 50, 27}},
        {"@SupSub{x;2;3}", {8, 27, 29, 33}},
        {"@Sup{2}", {0, 13, 11, 21}},
        {"@i{x}", {0, 21, 13, 33}},
        {"@b{x}", {0, 21, 14, 33}},
        {"@SIZE{x;4}", {0, 24, 16, 32}},
        {"@SIZE{x;-30}", {0, 1, 0, 1}},
        {"@SIZE{x;1000}", {0, 501, 333, 667}},
        {"@INPUT{ab}", {6, 27, 40, 27}},
    };
    for (const Case &c : cases) {
        TKXEqDocument d;
        d.SetText(QString::fromUtf8(c.text));
        ASSERT_EQ(d.GetCount(), 1) << c.text;
        EXPECT_EQ(*d.GetChild(0)->GetMetrics(), c.m) << c.text;
    }
}

TEST_F(EqParser, PlacementOfParts)
{
    doc.SetText(QStringLiteral("@DIV{a;bb}"));
    // Positions are only filled in by UpdateLayout(), so it comes before any GetLeft() or
    // GetTop(); widths and ascents can be asked for without it.
    doc.UpdateLayout();
    auto *div = static_cast<TKXEqDivide *>(doc.GetChild(0));
    EXPECT_EQ(div->BarOffset(), 14);
    // Width 26 + 6 + 8 = 40; numerator centred at the top, denominator at
    // the bottom.
    EXPECT_EQ(div->GetWidth(), 40);
    // Integer division: 27 / 2 gives 13. The fraction is 66 high, so the denominator, 21 high,
    // starts at 45.
    EXPECT_EQ(div->GetArg(0)->GetLeft(), (40 - 13) / 2);
    EXPECT_EQ(div->GetArg(0)->GetTop(), 0);
    EXPECT_EQ(div->GetArg(1)->GetLeft(), (40 - 26) / 2);
    EXPECT_EQ(div->GetArg(1)->GetTop(), div->GetHeight() - 21);

    // A superscript is raised against the node before it.
    doc.SetText(QStringLiteral("x@Sup{2}"));
    // The exponent's own ascent of 13 is lifted by two thirds of the base's 21, that is 14, which
    // makes 27. The row is thus 6 higher than the "x" alone, and the "x" moves down by that much.
    EXPECT_EQ(doc.GetAscent(), 13 + (2 * 21) / 3);
    doc.UpdateLayout();
    EXPECT_EQ(doc.GetChild(1)->GetTop(), 0);
    EXPECT_EQ(doc.GetChild(0)->GetTop(), 27 - 21);

    // The root's radicand sits at the bottom right, the index above left.
    doc.SetText(QStringLiteral("@RT{x;3}"));
    doc.UpdateLayout();
    auto *root = static_cast<TKXEqSqrt *>(doc.GetChild(0));
    EXPECT_EQ(root->Index()->GetLeft(), 5);
    // This comes to 0: the index touches the top of the root. The radicand starts at 28 from the
    // left and 19 from the top.
    EXPECT_EQ(root->Index()->GetTop(), 40 - 27 - 13);
    EXPECT_EQ(root->Radicand()->GetLeft(), 50 - 13 - 9);
    EXPECT_EQ(root->Radicand()->GetTop(), 40 - 21);
}

TEST_F(EqParser, FractionWithEmptyPartIsHiddenOutsideEditors)
{
    doc.SetText(QStringLiteral("a@DIV{x;}b"));
    auto *div = static_cast<TKXEqDivide *>(doc.GetChild(1));
    EXPECT_EQ(*div->GetMetrics(), TKXEqMetrics{});
    RecordingCanvas rec;
    // Nothing recorded is looked at; painting a fraction without any size just has to get through.
    doc.Paint(rec);
    doc.Editable = true;
    // The zero sizes were measured before Editable changed, so they have to be dropped to be
    // measured again.
    doc.Invalidate();
    EXPECT_GT(div->GetWidth(), 0);
    // The small kind survives cloning.
    TKXEqDivide small(true);
    // The clone is a temporary that lives to the end of this statement, so its pointer must not be
    // kept.
    EXPECT_TRUE(static_cast<TKXEqDivide *>(small.Clone().get())->IsSmall());
}

// The editor belongs to the unique_ptr, even after the document has put it into the container. It
// is declared after the container and so is destroyed first, taking itself out of its parent; the
// other way round, both would delete it. The QPointer turns null as soon as the widget dies, which
// shows whether the document ever freed it.
TEST_F(EqParser, InputFieldDoesNotOwnItsControl)
{
    QWidget container;
    auto editor = std::make_unique<QWidget>();
    editor->resize(60, 30);
    QPointer<QWidget> watch = editor.get();
    int asked = 0;
    doc.Container = &container;
    doc.OnCreateControl = [&](TKXEqDocument *, const QString &name) -> QWidget * {
        ++asked;
        return name == u"a1" ? editor.get() : nullptr;
    };
    doc.SetText(QStringLiteral("x=@INPUT{a1}+@INPUT{zz}"));
    doc.SetControlBaseline(nullptr, 0);
    doc.UpdateLayout();
    // The row is "x", "=", the field a1, "+" and the field zz, so the fields are children 2 and 4.
    auto *field = static_cast<TKXEqObject *>(doc.GetChild(2));
    EXPECT_EQ(field->GetControl(), editor.get());
    EXPECT_EQ(editor->parentWidget(), &container);
    EXPECT_EQ(doc.GetControl(0), editor.get());
    EXPECT_EQ(doc.FindObjectNode(editor.get()), field);
    // A descent of 5 below the baseline.
    doc.SetControlBaseline(editor.get(), -5);
    // The widget is 30 high: 25 above the baseline and 5 below.
    EXPECT_EQ(field->GetAscent(), 25);
    EXPECT_EQ(field->GetDescent(), 5);
    doc.UpdateLayout();
    EXPECT_EQ(editor->geometry(), QRect(field->GetAbsolutePos(), QSize(60, 30)));
    // The field without a control shows its name in a box and is not asked
    // again.
    auto *missing = static_cast<TKXEqObject *>(doc.GetChild(4));
    EXPECT_TRUE(missing->CreationFailed());
    // The handler returned null for "zz", and that failure is remembered, so the count must stay
    // where it is.
    const int askedBefore = asked;
    missing->GetControl();
    EXPECT_EQ(asked, askedBefore);

    // Clearing and reading the equation again leaves the editor alive.
    doc.Clear();
    EXPECT_FALSE(watch.isNull());
    doc.SetText(QStringLiteral("@INPUT{a1}"));
    doc.UpdateLayout();
    EXPECT_EQ(doc.GetControl(0), editor.get());
    // An editor freed by its owner is forgotten.
    editor.reset();
    EXPECT_TRUE(watch.isNull());
    auto *node = static_cast<TKXEqObject *>(doc.GetChild(0));
    EXPECT_EQ(node->InputControl(), nullptr);
    // Deleting from the left edge empties the name.
    TKXEqCaretEvent ev;
    node->DeleteSelection(ev);
    EXPECT_TRUE(ev.changed);
    EXPECT_TRUE(node->IsEmpty());
}

TEST_F(EqParser, TextsOfTheKinds)
{
    // Writing brings every command to one spelling: "@div" becomes "@DIV", "^{2}" becomes
    // "@Sup{2}", and "@size{x}" gets its default point count written out.
    doc.SetText(QStringLiteral("@div{a;b}x^{2}@sub{i}@supsub{x;1;2}@rt{x;3}@I{x}@B{x}@size{x}@input{q}"));
    EXPECT_EQ(doc.GetText(), QStringLiteral("@DIV{a;b}x@Sup{2}@Sub{i}@SupSub{x;1;2}@RT{x;3}@i{x}@b{x}@SIZE{x;1}@INPUT{q}"));
    QStringList xml;
    doc.SetText(QStringLiteral("@SIZE{x;3}@SIZE{y}"));
    doc.WriteXml(xml, 0);
    // The list is searched for whole lines, so the leading blank, the indent one level down, is
    // checked too. The second size has the default of 1 point, and its tag leaves the attribute
    // out.
    EXPECT_TRUE(xml.contains(QStringLiteral(" <size points=\"3\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral(" <size>")));
    // Clones keep kind and content.
    doc.SetText(QStringLiteral("@DIVSM{1;2}@RT{x;3}@b{y}@SIZE{z;-2}@INPUT{n}x@Sub{k}"));
    auto clone = doc.CloneDocument();
    EXPECT_EQ(clone->GetText(), doc.GetText());
}

// Every command the reader knows is described for authors, and a text is
// checked for commands the reader does not know as the reader scans it: the
// longest run that begins a command must end on one.
TEST(KXEqParser, UnknownCommandsAreFoundAsTheReaderScans)
{
    // A newly registered command fails here until EqCommandMeaning has a text for it.
    for (const QString &command : TKXEqParser::CommandSet(TKXEqRegistry::Instance()))
        EXPECT_FALSE(EqCommandMeaning(command).isEmpty()) << command.toStdString();
    // Unknown words are listed in upper case, in the order found and once each: "@DVI" and "@dvi"
    // give a single DVI. In the last row the text holds two backslashes before "@QQQ", so the
    // first escapes the second and the command counts.
    const struct {
        const char *text;
        QStringList unknown;
    } cases[] = {
        {"@DIV{1;2}@div{3;4}x@Sup{2}@SUPSUB{a;b;c}@MATR{{1};{2}}@CNUM{1,000}", {}},
        // "@SUPX" reads as "@SUP" followed by "X".
        {"@SUPX{2}", {}},
        {"@DVI{1;2} @FOO{1} @dvi{3}", {"DVI", "FOO"}},
        {"a @ b", {}},
        // An escaped "@" is a character, not a command.
        {"\\@FOO \\\\@QQQ{1}", {"QQQ"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TKXEqParser::UnknownCommands(QLatin1String(c.text)), c.unknown) << c.text;
}

// A text that cannot be read is explained by its command: a word the scanner
// reads as no command, or, where the reading stops, one that only begins
// with a command. A text that reads is not blamed, whatever its words.
TEST(KXEqParser, CheckNamesTheCommandAReadingStopsOn)
{
    // "@SUPX{2}" is where this check goes further than UnknownCommands: the scan finds "@SUP", but
    // the reading stops at the "X" where a brace should be, so the whole word is blamed. The
    // reader's message is expected only where no word can be named.
    const struct {
        const char *text;
        QStringList unknown;
        bool message; // no unknown word, but the reader's message
    } cases[] = {
        {"@SUMM{t=1;T}", {"SUMM"}, false},
        {"x + @SUMX", {"SUMX"}, false},
        {"@BOGUS{1}", {"BOGUS"}, false},
        {"@DIV{@SUMM{1};2}", {"SUMM"}, false},
        {"@DVI{1;2} @FOO{1} @dvi{3}", {"DVI", "FOO"}, false},
        {"@SUPX{2}", {"SUPX"}, false},
        // The text stops at @DIV's missing part, after a command of its own.
        {"x @DIV{1}", {}, true},
        {"@DIV{1;2", {}, true},
        {"@SUP{2} \\@FOO", {}, false},
        // A number that is none until the display replaces "~x".
        {"@CNUM{~x}", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const TKXEqTextFault fault = CheckEqText(QLatin1String(c.text), 5);
        EXPECT_EQ(fault.unknown, c.unknown);
        EXPECT_EQ(fault.unknownCount, c.unknown.size());
        EXPECT_EQ(!fault.message.isEmpty(), c.message) << fault.message.toStdString();
    }
    // However many words a text misspells, a few are listed and all counted.
    QString many;
    // Counts in base 26 with three letters, from "qaaa" for 0 to "qfxv" for 3999. The words must
    // all differ, because a repeated word is counted only once.
    for (int i = 0; i < 4000; ++i)
        many += QStringLiteral("@q%1%2%3 ").arg(QChar(u'a' + i / 676), QChar(u'a' + i / 26 % 26), QChar(u'a' + i % 26));
    const TKXEqTextFault fault = CheckEqText(many, 3);
    EXPECT_EQ(fault.unknown, QStringList({"qaaa", "qaab", "qaac"}));
    EXPECT_EQ(fault.unknownCount, 4000);
}
