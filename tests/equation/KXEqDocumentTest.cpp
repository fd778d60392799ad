/*
 * Checks how an equation document turns text into child nodes and writes them back, and when it
 * trusts what it already holds. Most tests follow one path: SetText or Add builds the children,
 * GetMetrics measures them and may merge or split text runs, and GetText or GetCount shows the
 * outcome. The fixture supplies fake text metrics and a new document per test. The text reader, by
 * contrast, sits in the shared registry, so code here that swaps it must put the old one back. The
 * remaining tests cover settings, cloning, the list of input fields, class lookup and the XML
 * dump.
 */
#include "equation/EqTestNodes.h"
#include "equation/KXEqGlyphs.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqText.h"
#include "equation/KXEqUtils.h"

#include <gtest/gtest.h>

namespace {

// Counts the readings SetText asks of the registered reader.
class CountingReader
{
public:
    // The previous reader is saved first, because the wrapper delegates to it and the destructor
    // reinstates it.
    CountingReader() : m_saved(TKXEqRegistry::Instance().TextReader())
    {
        // The lambda captures this, so it must not stay registered after the object is gone. The
        // count goes up before the real reader runs, so a reading that throws is counted too; the
        // failure checks below depend on that.
        TKXEqRegistry::Instance().SetTextReader([this](TKXEqDocument &d, const QString &t) {
            ++count;
            m_saved(d, t);
        });
    }
    ~CountingReader() { TKXEqRegistry::Instance().SetTextReader(m_saved); }
    int count = 0;

private:
    TKXEqTextReader m_saved;
};

// Member order matters: the scope refers to the fake metrics, so it is declared after them, and
// the document comes last so that it is destroyed while both still exist.
class EqDocument : public ::testing::Test
{
protected:
    FakeTextMetrics fake;
    ScopedTextMetrics scope{fake};
    TKXEqDocument doc;
};

// One counter runs through the whole test, so each expected count includes the earlier steps: 1
// for the first reading, 2 after Clear, 3 and 4 after the two edits, 5 for the new text and 7
// after two failures. A step inserted in the middle shifts all later numbers.
TEST_F(EqDocument, SameTextIsReadOnceUntilClearedEditedOrFailed)
{
    CountingReader reader;
    doc.SetText(QStringLiteral("a+b"));
    doc.GetMetrics();
    doc.SetText(QStringLiteral("a+b"));
    EXPECT_EQ(reader.count, 1);
    EXPECT_EQ(doc.GetText(), QStringLiteral("a+b"));

    // Clearing forgets the text: resetting the answer works.
    doc.Clear();
    doc.SetText(QStringLiteral("a+b"));
    EXPECT_EQ(reader.count, 2);
    EXPECT_EQ(doc.GetCount(), 3);

    // So does an edit, measured content or not.
    doc.GetMetrics();
    // Remove hands the node to the caller, which is why it is deleted here. The edit leaves two
    // children, so the stored text no longer describes the content.
    delete doc.Remove(doc.GetChild(1));
    doc.SetText(QStringLiteral("a+b"));
    EXPECT_EQ(reader.count, 3);
    EXPECT_EQ(doc.GetText(), QStringLiteral("a+b"));
    // This edit goes through the child and not the document, and no GetMetrics call has come since
    // the last reading. The document must still learn that its text is out of date.
    static_cast<TKXEqText *>(doc.GetChild(0))->SetText(QStringLiteral("z"));
    doc.SetText(QStringLiteral("a+b"));
    EXPECT_EQ(reader.count, 4);

    // Measuring merges and splits text runs without counting as an edit.
    doc.SetText(QStringLiteral("ab12"));
    doc.GetMetrics();
    doc.SetText(QStringLiteral("ab12"));
    EXPECT_EQ(reader.count, 5);

    // A failed reading is read (and fails) again.
    EXPECT_THROW(doc.SetText(QStringLiteral("x@")), EKXEqError);
    EXPECT_THROW(doc.SetText(QStringLiteral("x@")), EKXEqError);
    EXPECT_EQ(reader.count, 7);
}

TEST_F(EqDocument, FailedTextKeepsPartialContentAndReportsColumn)
{
    try {
        doc.SetText(QStringLiteral("ab@c"));
        FAIL() << "no error";
    } catch (const EKXEqError &e) {
        // The column is counted from one: in "ab@c" the @ has index 2 and is reported as column 3.
        EXPECT_EQ(e.message(),
                  QStringLiteral("Error in expression: ab@c\r\nText after end of valid expression near column 3"));
    }
    EXPECT_EQ(doc.GetCount(), 1); // the text run "ab" was built
    // A long text is quoted by its head only.
    try {
        // The head is 2 x 20000 = 40000 characters, so the @ stands in column 40001. The column
        // refers to the full text even though the message quotes only its beginning.
        doc.SetText(QStringLiteral("ab").repeated(20000) + QStringLiteral("@c"));
        FAIL() << "no error";
    } catch (const EKXEqError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error in expression: abab"))) << e.message().left(80).toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("\u2026\r\nText after end of valid expression near column 40001")))
            << e.message().right(80).toStdString();
        EXPECT_LT(e.message().size(), 400);
    }
}

// Whoever gives the reader a text (the editor, author content, a label, a
// figure, the math server) gives it through here: up to the cap it is read,
// one character more is refused before any of it is read.
TEST_F(EqDocument, TextsPastTheReadCapAreRefusedUnread)
{
    CountingReader reader;
    const QString atCap(TKXEqDocument::kMaxParsedLength, u'x');
    doc.SetText(atCap);
    EXPECT_EQ(reader.count, 1);
    EXPECT_EQ(doc.GetText(), atCap);
    // One text is a single character over the cap, the other is 4 MiB characters long, so both the
    // exact boundary and a very large input are tried.
    for (const QString &over : {atCap + u'y', QString(4 * 1024 * 1024, u'1')}) {
        try {
            doc.SetText(over);
            // ADD_FAILURE records the error and carries on, so the second text is still tried;
            // FAIL would leave the test.
            ADD_FAILURE() << "a text of " << over.size() << " characters was read";
        } catch (const EKXEqError &e) {
            EXPECT_EQ(e.message(), TKXEqDocument::TooLongMessage(over.size()));
        }
        // The count stays at the 1 left by the text at the cap, which shows that the length is
        // checked before the reader is called.
        EXPECT_EQ(reader.count, 1);
        EXPECT_EQ(doc.GetCount(), 0) << "the refused text leaves the content empty";
    }
}

TEST_F(EqDocument, PlainReaderReadsEntitiesAndEscapes)
{
    const TKXEqTextReader saved = TKXEqRegistry::Instance().TextReader();
    TKXEqRegistry::Instance().SetTextReader(ReadPlainEqText);
    // A destructor restores the reader even when an exception leaves the test early; otherwise
    // later tests would run with the plain reader.
    struct Restore
    {
        TKXEqTextReader saved;
        ~Restore() { TKXEqRegistry::Instance().SetTextReader(saved); }
    } restore{saved};
    // The C++ literal stands for x\; at its end. The escaped semicolon becomes a character node of
    // its own, separate from the run "x", and gets its backslash back when written.
    doc.SetText(QStringLiteral("&alpha;&le;2&lbrace;x\\;"));
    QStringList kinds;
    for (TKXEqNode *c : doc.GetChildren())
        kinds << c->ClassName();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("TKXEqSymbolW"), QStringLiteral("TKXEqOp"), QStringLiteral("TKXEqText"),
                                  QStringLiteral("TKXEqParen"), QStringLiteral("TKXEqText"), QStringLiteral("TKXEqChar")}));
    EXPECT_EQ(doc.GetText(), QStringLiteral("&alpha;&le;2&lbrace;x\\;"));
    EXPECT_THROW(doc.SetText(QStringLiteral("&nosuch;")), EKXEqError);
}

TEST_F(EqDocument, NodeForTypedCharacter)
{
    // The table pairs a character with the class of the node it creates. The last two, an accented
    // letter and the less-or-equal sign, create no node at all.
    struct Case
    {
        char16_t c;
        const char *kind; // type name, "" for none
    } cases[] = {{u'+', "TKXEqOp"},   {u'<', "TKXEqOp"},     {u'(', "TKXEqParen"}, {u'{', "TKXEqParen"},
                 {u' ', "TKXEqChar"}, {u'x', "TKXEqText"},   {u'$', "TKXEqText"},  {0x20AC, "TKXEqText"},
                 {u'!', "TKXEqChar"}, {u'|', "TKXEqChar"},   {0x00E9, ""},         {0x2264, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.c));
        std::unique_ptr<TKXEqNode> n(doc.CreateNodeForChar(QChar(c.c)));
        // A null node is turned into a null QString, which Qt compares as equal to the empty
        // string in the table.
        EXPECT_EQ(n ? n->ClassName() : QString(), QString::fromLatin1(c.kind));
    }
    // With negative parentheses allowed, "(" may open a number such as (5), so it starts a text
    // run and not a parenthesis node.
    doc.AllowNegParens = true;
    std::unique_ptr<TKXEqNode> paren(doc.CreateNodeForChar(u'('));
    EXPECT_EQ(paren->ClassName(), QStringLiteral("TKXEqText"));
    // A space is a thousands separator with SI commas on.
    doc.Numbers.SIComma = true;
    EXPECT_EQ(doc.CommaChar(), QChar(u' '));
    std::unique_ptr<TKXEqNode> space(doc.CreateNodeForChar(u' '));
    EXPECT_EQ(space->ClassName(), QStringLiteral("TKXEqText"));
    // SIComma is still on here, yet the separator falls back to a comma: the space counts only
    // while comma numbers are allowed.
    doc.AllowCommaNumbers = false;
    EXPECT_EQ(doc.CommaChar(), QChar(u','));
}

TEST_F(EqDocument, NumbersWriteTheirCommands)
{
    // A command is written only when the number uses the matching notation, so "12" stays plain
    // even with commas allowed. In "1 000,5" the space is dropped as a separator and the decimal
    // comma becomes a point, giving 1000.5. "1,5" with comma numbers off is written as typed.
    struct Case
    {
        const char *typed;
        bool comma, dollar, negParens, si, siDecimal;
        const char *text;
    } cases[] = {
        {"1,000", true, false, false, false, false, "@CNUM{1000}"},
        {"$12", false, true, false, false, false, "@CURR{12}"},
        {"$1,200.50", true, true, false, false, false, "@CNUM{$1200.50}"},
        {"(5)", false, false, true, false, false, "@NEGP{5}"},
        {"1 000,5", true, false, false, true, true, "@CNUM{1000.5}"},
        {"1,5", false, false, false, false, true, "1,5"},
        {"12", true, false, false, false, false, "12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        TKXEqDocument d;
        // The options are set before GetMetrics because measuring is what applies them to the
        // text; changing AllowCommaNumbers afterwards would not trigger a new measurement by
        // itself.
        d.AllowCommaNumbers = c.comma;
        d.AllowDollarNumbers = c.dollar;
        d.AllowNegParens = c.negParens;
        d.Numbers.SIComma = c.si;
        d.Numbers.SICommaDecimal = c.siDecimal;
        d.Add(new TKXEqText(QString::fromLatin1(c.typed)));
        d.GetMetrics();
        EXPECT_EQ(d.GetText(), QString::fromLatin1(c.text));
    }
}

// A number whose digits were all deleted keeps its number kind while the
// student edits; what it writes must still read back.
TEST_F(EqDocument, NumbersLeftWithoutDigitsReadBack)
{
    const struct {
        const char *shown;
        bool comma, dollar, negParens;
    } cases[] = {{"()", false, false, true}, {",", true, false, false}, {"$", false, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        TKXEqDocument d;
        d.AllowCommaNumbers = c.comma;
        d.AllowDollarNumbers = c.dollar;
        d.AllowNegParens = c.negParens;
        // The Integer kind is passed explicitly, since these strings hold no digit to suggest a
        // number.
        d.Add(new TKXEqText(QString::fromLatin1(c.shown), TKXEqTextKind::Integer));
        d.GetMetrics();
        const QString written = d.GetText();
        TKXEqDocument again;
        // The second document gets the same options, as what can be read depends on them. Only the
        // absence of an error is checked, not that the text comes out identical.
        again.AllowCommaNumbers = c.comma;
        again.AllowDollarNumbers = c.dollar;
        again.AllowNegParens = c.negParens;
        EXPECT_NO_THROW(again.SetText(written)) << qPrintable(written);
    }
}

TEST_F(EqDocument, EscapingReadsBack)
{
    EXPECT_EQ(EscapeEqText(QStringLiteral("a&b@c\\d^e{f}g;h_i")), QStringLiteral("a\\&b\\@c\\\\d\\^e\\{f\\}g\\;h\\_i"));
    // The loop stops at the terminating zero of the literal, so a character added to the string is
    // covered without further changes.
    const char16_t special[] = u"\"&';@\\^_{}";
    for (int i = 0; special[i]; ++i) {
        TKXEqChar c{QChar(special[i])};
        EXPECT_EQ(c.GetText(), QString(u'\\') + QChar(special[i]));
    }
    TKXEqChar plain(u'!');
    EXPECT_EQ(plain.GetText(), QStringLiteral("!"));
    // Every character the plain reader takes comes back as written.
    const QString text = QStringLiteral("a\\;b\\_c\\{\\}\\@\\&");
    doc.SetText(text);
    doc.GetMetrics();
    EXPECT_EQ(doc.GetText(), text);
}

TEST_F(EqDocument, MixedNumbersAndLogSpacing)
{
    // A whole number, a blank and a fraction together are written as one mixed number. The
    // fraction takes part because TestFraction hands out its two rows through GetFractionParts.
    doc.Add(new TKXEqText(QStringLiteral("3")));
    doc.Add(new TKXEqChar(u' '));
    auto *frac = new TestFraction;
    frac->Arg(0)->Add(new TKXEqText(QStringLiteral("1")));
    frac->Arg(1)->Add(new TKXEqText(QStringLiteral("2")));
    doc.Add(frac);
    doc.GetMetrics();
    EXPECT_EQ(doc.GetText(), QStringLiteral("@MNUM{3;1;2}"));
    // Authoring changes only how the content is written: the same children now give the number,
    // the blank and the fraction's own text, with no new measurement.
    doc.Authoring = true;
    EXPECT_EQ(doc.GetText(), QStringLiteral("3 @DIV{1}{2}"));

    TKXEqDocument log;
    log.SetInterpretFunctions(true);
    log.Add(new TKXEqText(QStringLiteral("log")));
    log.Add(new TKXEqChar(u'!'));
    log.GetMetrics();
    delete log.Remove(log.GetChild(1));
    log.Add(new TKXEqText(QStringLiteral("x"), TKXEqTextKind::Text));
    // Suspending merging keeps "log" and "x" as two children, which the access to child 1 below
    // relies on. The blank in "log x" is added on writing; no child holds it.
    log.SetMergingSuspended(true);
    log.GetMetrics();
    EXPECT_EQ(log.GetText(), QStringLiteral("log x"));
    static_cast<TKXEqText *>(log.GetChild(1))->SetText(QStringLiteral("y"));
    EXPECT_EQ(log.GetText(), QStringLiteral("logy"));
}

TEST_F(EqDocument, CloneCopiesOnlySomeSettings)
{
    doc.AllowDollarNumbers = true;
    doc.Editable = true;
    doc.SetItalicizeVariables(true);
    doc.SetText(QStringLiteral("a+1"));
    auto clone = doc.CloneDocument();
    // Dollar numbers are not carried over, unlike editability, italics, the content and the
    // function list. Code that needs them on a clone has to set them again.
    EXPECT_FALSE(clone->AllowDollarNumbers);
    EXPECT_TRUE(clone->Editable);
    EXPECT_TRUE(clone->GetItalicizeVariables());
    EXPECT_EQ(clone->GetText(), QStringLiteral("a+1"));
    EXPECT_EQ(clone->FunctionList, doc.FunctionList);
}

TEST_F(EqDocument, CommaSettingAloneDoesNotRemeasure)
{
    doc.Add(new TKXEqText(QStringLiteral("1,000")));
    doc.GetMetrics();
    ASSERT_EQ(doc.GetCount(), 1);
    // This is a plain member, so assigning it leaves the metrics valid and "1,000" stays one
    // child. Only the next measurement splits it into "1", "," and "000", hence the count of 3 at
    // the end.
    doc.AllowCommaNumbers = false;
    EXPECT_EQ(doc.GetCount(), 1);
    EXPECT_TRUE(doc.HasMetrics());
    doc.SetColorize(true); // an appearance setting invalidates
    doc.GetMetrics();
    EXPECT_EQ(doc.GetCount(), 3);
}

TEST_F(EqDocument, DefaultFunctionListIsSortedAndComplete)
{
    EXPECT_EQ(doc.FunctionList.size(), 30);
    QStringList again = doc.FunctionList;
    // The list passed in now has 31 entries, and 30 remain because the added name counts as a
    // repeat.
    again << QStringLiteral("SIN");
    doc.SetFunctionList(again);
    EXPECT_EQ(doc.FunctionList.size(), 30); // duplicates ignored
    EXPECT_TRUE(doc.FunctionList.contains(QStringLiteral("arccsch")));
}

TEST_F(EqDocument, ControlsNeedAContainer)
{
    // Without a creation hook the request quietly yields null. Once a hook is set, the missing
    // container is an error.
    EXPECT_EQ(doc.CreateControl(QStringLiteral("a")), nullptr);
    doc.OnCreateControl = [](TKXEqDocument *, const QString &) -> QWidget * { return nullptr; };
    try {
        doc.CreateControl(QStringLiteral("a"));
        FAIL();
    } catch (const EKXEqError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("EqDocument needs a container to create a control."));
    }
}

TEST_F(EqDocument, InputNodesFollowWholeSubtrees)
{
    auto *first = new InputLeaf;
    auto *comp = new TestComposite(2);
    auto *nested = new InputLeaf;
    comp->Arg(1)->Add(nested); // built detached, then inserted whole
    doc.Add(first);
    doc.Add(comp);
    EXPECT_EQ(doc.InputNodes(), (TKXEqNodeList{first, nested}));
    // Moving a field within the document appends it again.
    comp->Arg(0)->Add(first);
    // The order is that of insertion, not of position: first now sits in row 0, ahead of nested in
    // row 1, yet it is listed last.
    EXPECT_EQ(doc.InputNodes(), (TKXEqNodeList{nested, first}));
    // Clearing an argument row inside the document drops its field.
    comp->Arg(1)->Clear();
    EXPECT_EQ(doc.InputNodes(), TKXEqNodeList{first});
    // Removing the composite takes first out of the list as well, since it sits in one of the
    // composite's rows.
    delete doc.Remove(comp);
    EXPECT_TRUE(doc.InputNodes().isEmpty());
    doc.Add(new InputLeaf);
    doc.Clear();
    EXPECT_EQ(doc.GetControlCount(), 0);
}

TEST_F(EqDocument, RegistryFindsKindsByClassName)
{
    const TKXEqRegistry &r = TKXEqRegistry::Instance();
    for (const char *cls : {"TKXEqRow", "TKXEqText", "TKXEqChar", "TKXEqSymbol", "TKXEqParen", "TKXEqOp", "TKXEqSymbolW"}) {
        auto node = r.CreateByClass(QString::fromLatin1(cls));
        // ASSERT ends the test on a null node, so the next line never dereferences one.
        ASSERT_TRUE(node) << cls;
        EXPECT_EQ(node->ClassName(), QString::fromLatin1(cls));
    }
    // Unknown names are answered with null, not with an exception, so callers have to check the
    // result.
    EXPECT_EQ(r.FindCommand(QStringLiteral("NOSUCH")), nullptr);
    EXPECT_EQ(r.CreateByClass(QStringLiteral("Nope")), nullptr);
}

TEST_F(EqDocument, XmlDump)
{
    // The equation text reader keeps a blank in its text run.
    doc.SetText(QStringLiteral("x+2&alpha; "));
    doc.GetMetrics();
    QStringList lines;
    doc.WriteXml(lines, 0);
    // The symbol separates the final blank from the earlier runs, so the blank gets an element of
    // its own.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("<mrow>"), QStringLiteral("<mi>x</mi>"), QStringLiteral("<mo>+</mo>"),
                                  QStringLiteral("<mn>2</mn>"), QStringLiteral("<mo>&alpha;</mo>"),
                                  QStringLiteral("<mi> </mi>"), QStringLiteral("</mrow>")}));
}

} // namespace
