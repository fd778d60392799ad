// The document's own parts against their format table: what the table lists
// is what the readers read, a whole document spelt right says nothing, and
// a misspelt part is named with the word it was likely meant to be.
#include "problem/QMXKindFormat.h"
#include "problem/QMXLayoutManager.h"
#include "problem/QMXProblem.h"

#include <gtest/gtest.h>

namespace {

const TQMXElementFormat *child(const TQMXElementFormat &format, const char *tag)
{
    for (const TQMXElementFormat *c : format.Children)
        if (qstrcmp(c->Tag, tag) == 0)
            return c;
    return nullptr;
}

const TQMXAttrFormat *attribute(const TQMXElementFormat &format, const char *name)
{
    for (const TQMXAttrFormat &a : format.Attributes)
        if (qstrcmp(a.Name, name) == 0)
            return &a;
    return nullptr;
}

QStringList sorted(QStringList words)
{
    for (QString &w : words)
        w = w.toLower();
    words.sort();
    return words;
}

TEST(DocumentFormat, TheTableListsTheReadersWords)
{
    const TQMXElementFormat *layout = child(kDocumentFormat, "layout");
    ASSERT_TRUE(layout);
    const TQMXAttrFormat *type = attribute(*layout, "type");
    ASSERT_TRUE(type);
    EXPECT_EQ(sorted(AttrWords(*type)), sorted(LayoutTypeWords()));
    // The reader's default is the table's first word.
    TQMXProblem problem;
    problem.LoadFromBytes(R"(<qmx version="4.1"><layout/></qmx>)");
    EXPECT_EQ(LayoutTypeWords().value(problem.GetLayoutManager()->LayoutType), AttrWords(*type).value(0));

    const TQMXAttrFormat *currency = attribute(kDocumentFormat, "currency");
    ASSERT_TRUE(currency);
    EXPECT_EQ(AttrWords(*currency), CurrencyWords());

    const TQMXElementFormat *meta = child(kDocumentFormat, "meta");
    ASSERT_TRUE(meta && attribute(*meta, "value"));
    const QString value = QString::fromUtf8(attribute(*meta, "value")->Meaning);
    for (const QString &word : ProblemTypeWords())
        EXPECT_TRUE(value.contains(word)) << word.toStdString();
}

TEST(DocumentFormat, MisspeltPartsAreNamedAndRightOnesAreNot)
{
    const char *right = R"(<qmx version="4.1" currency="euro" unroll="0">
      <meta name="title" value="T"/><meta name="ProblemType" value="exercise"/><meta name="notest" value=" Yes "/>
      <toolbuttons names="over,sqrt" show="1"/>
      <styles><font name="Big" size="14" bold="1" color="clRed"/>
        <para name="P" align="center" spacebefore="4"><tab position="20" align="right"/></para></styles>
      <windows><window name="main"><step name="Q" pause="0" newline="nextline">
        <rvxml><document><text>x</text></document></rvxml>
        <msgwrong cw="40"><expr>1</expr><display step="Q"/></msgwrong></step></window></windows>
      <layout type="topbottom"><frame window="main" x="0" y="0" width="50%" minlines="3"/></layout>
      <controller><display step="Q"/></controller></qmx>)";
    TQMXProblem clean;
    clean.LoadFromBytes(right);
    EXPECT_TRUE(clean.Messages().isEmpty()) << clean.Messages().join('\n').toStdString();

    const char *wrong = R"(<qmx version="4.1" currency="euros">
      <meta nmae="title" value="T"/><meta name="notest" value="yess"/>
      <windows><window name="main"><step name="Q" pasue="1"><msgwrng/></step></window></windows>
      <layout type="topbotom"><frame window="main" widht="50%"/></layout>
      <controller><display step="Q"/></controller></qmx>)";
    TQMXProblem problem;
    problem.LoadFromBytes(wrong);
    const QStringList expected = {
        R"([Warning] The document: currency="euros" is not one of dollar, pound, euro, yen (did you mean "euro"?); "dollar" is used.)",
        R"([Warning] The document: unknown attribute "nmae" of <meta> is ignored (did you mean "name"?).)",
        R"([Warning] The document: value="yess" of <meta name="notest"> is not 1 or 0 (or yes/no, true/false, on/off); it reads as 0.)",
        R"([Warning] The document: unknown attribute "pasue" of <step> in <window> in <windows> is ignored (did you mean "pause"?).)",
        R"([Warning] The document: the element <msgwrng> in <step> in <window> in <windows> is not read here and is ignored (did you mean <msgwrong>?).)",
        R"([Warning] The document: type="topbotom" of <layout> is not one of topbottom, full, leftright, splittop, splitleft, splitright, splitbottom (did you mean "topbottom"?); "topbottom" is used.)",
        R"([Warning] The document: unknown attribute "widht" of <frame> in <layout> is ignored (did you mean "width"?).)",
    };
    for (const QString &line : expected)
        EXPECT_TRUE(problem.Messages().contains(line)) << line.toStdString() << "\n--\n"
                                                       << problem.Messages().join('\n').toStdString();
}

// A document with the given objects and one step holding the given parts.
QByteArray withStep(const char *objects, const char *step)
{
    return QByteArrayLiteral(R"(<qmx version="4.1"><objects>)") + objects +
           QByteArrayLiteral(R"(</objects><windows><window name="main"><step name="Q">)") + step +
           QByteArrayLiteral(R"(</step></window></windows><controller><display step="Q"/></controller></qmx>)");
}

// The parts the tables came to cover last (a step's hints and rich text, the
// symbol runs' equations, model calls): each spelt right loads silent, each
// misspelt is named.
TEST(DocumentFormat, HintsRichTextSymbolsAndModelsAreChecked)
{
    TQMXProblem clean;
    clean.LoadFromBytes(withStep(
        R"x(<var name="v" type="real" emptyexpr="$PV(0.05, 3, 100)+$sum(1,2)"/>)x",
        R"(<rvxml><document><default textstyleno="0"/><text br="0" hint="tip">x</text>
             <qmxsym br="0">@DIV{1;2}&amp;alpha;</qmxsym><control br="0" valign="middle" data="name='v'"/>
             <table rows="1" cols="2" cellpadding="2" color="clWhite"><row valign="top">
               <cell colspan="1" width="16"><text>a</text></cell><cell><table rows="1" cols="1"><row><cell/></row></table></cell>
             </row></table><break width="2" color="clRed"/><pagebreak/></document></rvxml>
           <socratic navto="Q" solnpts="50"><hint text="a" summary="b" points="10" link="1" group="g" nav="Q"/>
             <hintinc text="c" cond="~v &gt; 0"/></socratic>)"));
    EXPECT_TRUE(clean.Messages().isEmpty()) << clean.Messages().join('\n').toStdString();

    struct Case {
        const char *objects;
        const char *step;
        const char *message;
    };
    const Case cases[] = {
        {"", R"(<socratic><hint text="a" pionts="5"/></socratic>)",
         R"([Warning] The document: unknown attribute "pionts" of <hint> in <socratic> in <step> in <window> in <windows> is ignored (did you mean "points"?).)"},
        {"", R"(<socratic><hintinc text="a" cnd="1"/></socratic>)",
         R"([Warning] The document: unknown attribute "cnd" of <hintinc> in <socratic> in <step> in <window> in <windows> is ignored (did you mean "cond"?).)"},
        {"", R"(<socratic><hnit text="a"/></socratic>)",
         R"([Warning] The document: the element <hnit> in <socratic> in <step> in <window> in <windows> is not read here and is ignored (did you mean <hint>?).)"},
        {"", R"(<rvxml><document><txet>x</txet></document></rvxml>)",
         R"([Warning] The document: the element <txet> in <document> in <rvxml> in <step> in <window> in <windows> is not read here and is ignored (did you mean <text>?).)"},
        {"", R"(<rvxml><document><text textstlye="B">x</text></document></rvxml>)",
         R"([Warning] The document: unknown attribute "textstlye" of <text> in <document> in <rvxml> in <step> in <window> in <windows> is ignored (did you mean "textstyle"?).)"},
        {"", R"(<rvxml><document><table rows="1" cols="1" cellpading="2"/></document></rvxml>)",
         R"([Warning] The document: unknown attribute "cellpading" of <table> in <document> in <rvxml> in <step> in <window> in <windows> is ignored (did you mean "cellpadding"?).)"},
        {"", R"(<rvxml><document><table rows="1" cols="1"><row><cell colpsan="2"/></row></table></document></rvxml>)",
         R"([Warning] The document: unknown attribute "colpsan" of <cell> in <row> in <table> in <document> in <rvxml> in <step> in <window> in <windows> is ignored (did you mean "colspan"?).)"},
        {"", R"(<rvxml><document><table rows="1" cols="1"><rwo/></table></document></rvxml>)",
         R"([Warning] The document: the element <rwo> in <table> in <document> in <rvxml> in <step> in <window> in <windows> is not read here and is ignored (did you mean <row>?).)"},
        {"", R"(<rvxml><document><qmxsym textstlye="B">x</qmxsym></document></rvxml>)",
         R"([Warning] The document: unknown attribute "textstlye" of <qmxsym> in <document> in <rvxml> in <step> in <window> in <windows> is ignored (did you mean "textstyle"?).)"},
        {"", R"(<rvxml><document><qmxsym>@DVI{1;2}</qmxsym></document></rvxml>)",
         R"([Warning] The equation "@DVI{1;2}" in the text (<qmxsym>) uses @DVI, which is no command of the equation markup (did you mean @DIV?); it shows as !!ERROR.)"},
        // A word that only begins with a command reads as that command and
        // what follows, and the reading stops there.
        {"", R"(<rvxml><document><qmxsym>@SUMM{t=1;T}</qmxsym></document></rvxml>)",
         R"([Warning] The equation "@SUMM{t=1;T}" in the text (<qmxsym>) uses @SUMM, which is no command of the equation markup (did you mean @SUM?); it shows as !!ERROR.)"},
        {"", R"(<rvxml><document><qmxsym>@BOGUS{1}</qmxsym></document></rvxml>)",
         R"([Warning] The equation "@BOGUS{1}" in the text (<qmxsym>) uses @BOGUS, which is no command of the equation markup; it shows as !!ERROR.)"},
        {"", R"(<rvxml><document><qmxsym>x@DVI{1} @FOO @SUMX</qmxsym></document></rvxml>)",
         R"([Warning] The equation "x@DVI{1} @FOO @SUMX" in the text (<qmxsym>) uses @DVI (did you mean @DIV?) and @FOO, which are no commands of the equation markup; it shows as !!ERROR.)"},
        {"", R"(<rvxml><document><qmxsym>@DIV{1}</qmxsym></document></rvxml>)",
         R"([Warning] The equation "@DIV{1}" in the text (<qmxsym>) cannot be read: ";" expected near column 7; it shows as !!ERROR.)"},
        {R"x(<var name="v" type="real" emptyexpr="$PVV(0.05, 3, 100)"/>)x", "",
         R"x([Warning] Variable <v>: emptyexpr="$PVV(0.05, 3, 100)" calls $PVV, which is no model of the model library (did you mean $PV?).)x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        TQMXProblem problem;
        problem.LoadFromBytes(withStep(c.objects, c.step));
        EXPECT_TRUE(problem.Messages().contains(QString::fromUtf8(c.message)))
            << problem.Messages().join('\n').toStdString();
    }
}

// An equation misspelling thousands of commands is named in one warning of
// bounded length: its head quoted, a few words named and the rest counted.
TEST(DocumentFormat, AnEquationOfManyUnknownCommandsGetsOneShortWarning)
{
    QByteArray words;
    for (int i = 0; i < 4000; ++i)
        words += QByteArray("@q") + char('a' + i / 676) + char('a' + i / 26 % 26) + char('a' + i % 26) + ' ';
    TQMXProblem problem;
    problem.LoadFromBytes(withStep("", "<rvxml><document><qmxsym>" + words + "</qmxsym></document></rvxml>"));
    ASSERT_EQ(problem.Messages().size(), 1) << problem.Messages().join('\n').left(2000).toStdString();
    const QString line = problem.Messages().first();
    EXPECT_LT(line.size(), 600);
    EXPECT_TRUE(line.startsWith(QStringLiteral("[Warning] The equation \"@qaaa @qaab "))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("\u2026\" in the text (<qmxsym>) uses @qaaa, @qaab, @qaac, @qaad, @qaae "
                                             "and 3995 more, which are no commands of the equation markup; it shows "
                                             "as !!ERROR.")))
        << line.toStdString();
}

} // namespace

// Each kind of check keeps its wording, whatever the way the value is
// written (an entity, a prefix, blanks around it) and however deep the
// element lies; a problem with no mistake says nothing.
TEST(DocumentFormat, EachCheckWarnsInItsOwnWords)
{
    struct Case
    {
        const char *name;
        const char *objects;
        QStringList expected;
    };
    const Case cases[] = {
        {"sound", R"(<var name="a" type="int" usemma=" Yes " group="g"><constraint prime="0"><limits>
           <limit type="GE">1</limit><limit type="le">9</limit></limits></constraint></var>
           <mathimage name="m" expr="x" offset="$10" plotwidth="20"/>)",
         {}},
        {"bool and expression",
         R"(<var name="a" type="int" usemma="maybe" emptyexpr="~zz+~a"><constraint><incl><expr>1</expr></incl></constraint></var>)",
         {R"([Warning] Variable <a>: usemma="maybe" is not 1 or 0 (or yes/no, true/false, on/off); it reads as 0.)",
          R"([Warning] Variable <a>: emptyexpr="~zz+~a" names <zz>, which is not an object of the problem.)"}},
        {"a value written with an entity", R"(<var name="a" type="int" usemma="&#109;aybe" group="&#103;"/>)",
         {R"([Warning] Variable <a>: usemma="maybe" is not 1 or 0 (or yes/no, true/false, on/off); it reads as 0.)"}},
        {"an attribute with a prefix",
         R"(<var xmlns:p="urn:p" name="a" type="int" p:group="g" p:usemma="yes" grop="g"/>)",
         {R"([Warning] Variable <a>: unknown attribute "p:group" is ignored (did you mean "group"?).)",
          R"([Warning] Variable <a>: unknown attribute "p:usemma" is ignored (did you mean "usemma"?).)",
          R"([Warning] Variable <a>: unknown attribute "grop" is ignored (did you mean "group"?).)"}},
        {"deep elements", R"(<var name="a" type="int"><constraint prime="sometimes" pirme="1"><limits>
           <limit type="ge">1</limit><lmit type="le">9</lmit></limits></constraint></var>)",
         {R"([Warning] Variable <a>: prime="sometimes" of <constraint> is not 1 or 0 (or yes/no, true/false, on/off); it reads as 0.)",
          R"([Warning] Variable <a>: unknown attribute "pirme" of <constraint> is ignored (did you mean "prime"?).)",
          R"([Warning] Variable <a>: the element <lmit> in <limits> in <constraint> is not read here and is ignored (did you mean <limit>?).)"}},
        {"whole numbers", R"(<mathimage name="m" expr="x" offset="x2" plotheight="1.5"/>)",
         {R"([Warning] Math image <m>: offset="x2" is not a whole number; it is ignored.)",
          R"([Warning] Math image <m>: plotheight="1.5" is not a whole number; it is ignored.)"}},
    };
    for (const Case &c : cases) {
        TQMXProblem problem;
        problem.LoadFromBytes(QByteArray(R"(<qmx version="4.1"><objects>)") + c.objects + "</objects></qmx>");
        EXPECT_EQ(problem.Messages(), c.expected) << c.name << "\n--\n" << problem.Messages().join('\n').toStdString();
    }
}
