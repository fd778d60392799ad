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
      <meta name="title" value="T"/><meta name="ProblemType" value="exercise"/>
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
      <meta nmae="title" value="T"/>
      <windows><window name="main"><step name="Q" pasue="1"><msgwrng/></step></window></windows>
      <layout type="topbotom"><frame window="main" widht="50%"/></layout>
      <controller><display step="Q"/></controller></qmx>)";
    TQMXProblem problem;
    problem.LoadFromBytes(wrong);
    const QStringList expected = {
        R"([Warning] The document: currency="euros" is not one of dollar, pound, euro, yen (did you mean "euro"?); "dollar" is used.)",
        R"([Warning] The document: unknown attribute "nmae" of <meta> is ignored (did you mean "name"?).)",
        R"([Warning] The document: unknown attribute "pasue" of <step> in <window> in <windows> is ignored (did you mean "pause"?).)",
        R"([Warning] The document: the element <msgwrng> in <step> in <window> in <windows> is not read here and is ignored (did you mean <msgwrong>?).)",
        R"([Warning] The document: type="topbotom" of <layout> is not one of topbottom, full, leftright, splittop, splitleft, splitright, splitbottom (did you mean "topbottom"?); "topbottom" is used.)",
        R"([Warning] The document: unknown attribute "widht" of <frame> in <layout> is ignored (did you mean "width"?).)",
    };
    for (const QString &line : expected)
        EXPECT_TRUE(problem.Messages().contains(line)) << line.toStdString() << "\n--\n"
                                                       << problem.Messages().join('\n').toStdString();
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
           <mathimage name="m" expr="x" offset="$10" plotwidth=" 20 "/>)",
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
           <limit type="gte">1</limit><lmit type="le">9</lmit></limits></constraint></var>)",
         {R"([Warning] Variable <a>: prime="sometimes" of <constraint> is not 1 or 0 (or yes/no, true/false, on/off); it reads as 0.)",
          R"([Warning] Variable <a>: unknown attribute "pirme" of <constraint> is ignored (did you mean "prime"?).)",
          R"([Warning] Variable <a>: type="gte" of <limit> in <limits> in <constraint> is not one of gt, ge, lt, le (did you mean "gt"?); "gt" is used.)",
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
