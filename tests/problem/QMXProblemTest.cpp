#include "problem/TestObjects.h"
#include "problem/QMXPlaceholderObject.h"
#include "platform/ui/UiService.h"
#include "problem/QMXProblem.h"
#include "problem/QMXKeptSection.h"
#include "problem/QMXRVSymbolItemInfo.h"
#include "equation/KXEqDocument.h"
#include "platform/richview/RVStyle.h"

#include "common/TestSupport.h"

#include <QBuffer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QByteArray doc(const char *body) { return QByteArray("<qmx>") + body + "</qmx>"; }

QStringList metaNamesWritten(TQMXProblem &p)
{
    xml::XmlDocument out = xml::XmlDocument::parse(p.SaveToBytes(false));
    QStringList names;
    for (const xml::XmlElement &m : out.documentElement().childElements("meta"))
        names << m.attribute("name") + "=" + m.attribute("value");
    return names;
}

// A named part of a problem, as windows and steps will be.
class TestStep : public TQMXElement
{
public:
    using TQMXElement::TQMXElement;
    void ReadXml(const xml::XmlElement &e) override { SetNameFromXml(e.attribute("name")); }
    void WriteXml(xml::XmlElement &) override {}
    bool IsStep() const override { return true; }
};

class SpyProblem : public TQMXProblem
{
public:
    QStringList renames;
    void StepNameChanged(const QString &oldName, const QString &newName) override
    {
        renames << oldName + ">" + newName;
        TQMXProblem::StepNameChanged(oldName, newName);
    }
};

} // namespace

TEST(QMXProblem, MixedCaseDocumentGivesItsMessagesAndWritesGoldenXml)
{
    // The document's variables are kept as written: this is about the
    // document, not about reading variables.
    ScopedCreator keepVars(TQMXObjectKind::Var, [](TQMXObjectHolder *h) -> TQMXNamedObject * {
        return new TQMXPlaceholderObject(h, TQMXObjectKind::Var);
    });
    TQMXProblem p;
    p.LoadFromFile(testsupport::fixturePath("problem/mixed_case.qmx"));

    const QStringList expected = {
        "[Validate Error] Namespace prefix q on odd is not defined",
        "line 24, column 9",
        "[Unknown Element]",
        "mystery",
        "[Unknown Element]",
        "q:odd",
        "Unknown Node] render",
        "[Warning] The document: unknown attribute \"frames\" of <layout> is ignored.",
    };
    EXPECT_EQ(p.Messages(), expected) << p.Messages().join("\n").toStdString();

    EXPECT_EQ(p.Version, "0.9");
    EXPECT_EQ(p.Currency, currEuro);
    EXPECT_TRUE(p.Unroll);
    EXPECT_EQ(p.ProblemType, qmxGuidedSolution);
    EXPECT_EQ(p.GetQuestionTypesText(), "SA,MC,Essay");
    EXPECT_EQ((p.AuthorVersion), (std::array<int, 4>{4, 1, 2, 0}));
    EXPECT_TRUE(p.AtLeastVersion4);
    EXPECT_EQ(p.ToolButtons, QStringList({"over", "sqrt"}));
    EXPECT_TRUE(p.ShowToolButtons);
    EXPECT_EQ(p.MetaValue("AUTHOR"), "A. Writer");
    EXPECT_EQ(p.MetaValue("empty"), "");
    EXPECT_EQ(p.MetaValue("problemtype"), ""); // read into ProblemType, not stored

    const QByteArray written = p.SaveToBytes(true);
    const QByteArray golden = testsupport::readFixture("problem/mixed_case.golden.qmx");
    EXPECT_EQ(QString::fromUtf8(written), QString::fromUtf8(golden));

    // The written document loads again without messages, with the same
    // values; its second writing is stable ("problemtype" is not kept among
    // the meta values, so it moves behind them once).
    TQMXProblem again;
    again.LoadFromBytes(written);
    EXPECT_TRUE(again.Messages().isEmpty()) << again.Messages().join("\n").toStdString();
    const QByteArray second = again.SaveToBytes(true);
    TQMXProblem third;
    third.LoadFromBytes(second);
    EXPECT_EQ(QString::fromUtf8(third.SaveToBytes(true)), QString::fromUtf8(second));
    EXPECT_EQ(third.ProblemType, qmxGuidedSolution);
    EXPECT_EQ(third.GetQuestionTypesText(), "SA,MC,Essay");
}

TEST(QMXProblem, RootOtherThanQmxFails)
{
    TQMXProblem p;
    try {
        p.LoadFromFile(testsupport::fixturePath("problem/not_qmx.xml"));
        FAIL() << "no exception";
    } catch (const TQMXParseException &e) {
        EXPECT_EQ(e.message(), "QMX is not a valid format");
    }
    EXPECT_EQ(p.Messages(), QStringList({"[Error] QMX is not a valid format"}));
    EXPECT_TRUE(p.Meta().isEmpty()); // the problem stays reset
}

TEST(QMXProblem, MalformedXmlKeepsValidateLinesAndRaises)
{
    TQMXProblem p;
    EXPECT_THROW(p.LoadFromBytes("<qmx><meta></qmx>"), xml::XmlParseError);
    ASSERT_GE(p.Messages().size(), 2);
    EXPECT_TRUE(p.Messages()[0].startsWith("[Validate Error] "));

    for (const char *junk : {"", "\0\0\0", "<", "<qmx", "\xFF\xFE<\0q\0"}) {
        TQMXProblem q;
        EXPECT_ANY_THROW(q.LoadFromBytes(QByteArray(junk)));
    }
}

TEST(QMXProblem, ToolButtons)
{
    TQMXProblem p;
    p.LoadFromBytes(doc(""));
    EXPECT_EQ(p.ToolButtons.size(), 8);
    EXPECT_EQ(p.ToolButtons.first(), "over");
    EXPECT_EQ(p.ToolButtons.last(), "pair");
    EXPECT_FALSE(p.ShowToolButtons);

    p.LoadFromBytes(doc("<toolbuttons show='no'/>"));
    EXPECT_TRUE(p.ToolButtons.isEmpty());

    p.LoadFromBytes(doc("<toolbuttons names='over, \"a,b\",sub' show='yes'/>"));
    EXPECT_EQ(p.ToolButtons, QStringList({"over", "a,b", "sub"}));
    xml::XmlDocument out = xml::XmlDocument::parse(p.SaveToBytes());
    xml::XmlElement tb = out.documentElement().firstChildElement("toolbuttons");
    EXPECT_EQ(tb.attribute("names"), "over,\"a,b\",sub");
    EXPECT_EQ(tb.attribute("show"), "1");

    p.LoadFromBytes(doc(""));
    out = xml::XmlDocument::parse(p.SaveToBytes());
    EXPECT_FALSE(out.documentElement().firstChildElement("toolbuttons").hasAttribute("show"));
}

TEST(QMXProblem, MetaValuesAndTheirWriter)
{
    TQMXProblem p;
    p.LoadFromBytes(doc("<meta name='problemtype' value='quiz'/><meta name='url.Step1' value='x'/>"
                        "<meta name='a' value='1'/><meta name='A' value='2'/><meta name='b' value=''/>"));
    EXPECT_EQ(p.ProblemType, qmxExercise);
    EXPECT_EQ(p.Meta(), QStringList({"url.Step1=x", "A=2"}));
    EXPECT_EQ(metaNamesWritten(p), QStringList({"A=2", "problemtype=exercise", "currency=dollar"}));

    xml::XmlDocument out = xml::XmlDocument::parse(p.SaveToBytes());
    EXPECT_FALSE(out.documentElement().hasAttribute("currency"));

    p.LoadFromBytes(doc("<meta name='problemtype' value='SOCRATIC'/><objects><figure/><Timeline/><field/>"
                        "<FIELD/></objects>"));
    p.Currency = currYen;
    EXPECT_EQ(metaNamesWritten(p), QStringList({"problemtype=socratic", "notest=yes", "objects=field,figure,Timeline",
                                                "currency=yen"}));
}

TEST(QMXProblem, VersionGateAndInitialValues)
{
    struct Case { const char *version; bool atLeast4; };
    for (Case c : {Case{"4", true}, Case{"3.9.9.9", false}, Case{"4.0.0.1", true}, Case{"x.1", false},
                   Case{"10.0", true}}) {
        TQMXProblem p;
        p.LoadFromBytes(doc((QByteArray("<meta name='atversion' value='") + c.version + "'/>").constData()));
        EXPECT_EQ(p.AtLeastVersion4, c.atLeast4) << c.version;
    }

    TQMXProblem p;
    p.LoadFromBytes(doc("<meta name='useiv' value='3'/>"));
    EXPECT_EQ(p.CustomInitialValue, 3);
    EXPECT_EQ(p.UsingInitialValues, qmxCustomInitialValues);
    EXPECT_THROW(p.LoadFromBytes(doc("<meta name='a' value='1'/><meta name='useiv' value='x3'/>")), EQMXConvertError);
    EXPECT_EQ(p.MetaValue("a"), "1"); // what was read before stays

    // A second load starts from a reset problem.
    p.LoadFromBytes(doc(""));
    EXPECT_EQ(p.CustomInitialValue, -1);
    EXPECT_EQ(p.UsingInitialValues, qmxRandomValues);
    EXPECT_TRUE(p.Meta().isEmpty());
}

TEST(QMXProblem, QuestionTypesText)
{
    TQMXProblem p;
    p.SetQuestionTypesText("workbooks,\"tf\", nothing ,SA");
    EXPECT_EQ(p.GetQuestionTypesText(), "SA,TF,Workbooks");
    QList<QPair<QString, int>> list;
    p.GetQuestionTypes(list);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[2], qMakePair(QString("Workbooks"), 16));
    p.SetQuestionTypesText("");
    EXPECT_EQ(p.GetQuestionTypesText(), "");
}

TEST(QMXProblem, DocumentTypeDefinitionIsReadOnlyFromTheAllowedPlace)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);

    TQMXProblem p;
    p.DTDPath = testsupport::fixturePath("problem/qmx_test.dtd");
    p.LoadFromFile(testsupport::fixturePath("problem/with_dtd.qmx"));
    EXPECT_EQ(p.MetaValue("company"), "Acme Ledger");
    EXPECT_TRUE(ui.requests().isEmpty());

    // Without DTDPath only the module's folder is tried, never the path the
    // document names; the failure is shown and the load goes on.
    TQMXProblem q;
    q.LoadFromFile(testsupport::fixturePath("problem/with_dtd.qmx"));
    ASSERT_EQ(ui.requests().size(), 1);
    const QString expectedPath = TQMXProblem::ModuleFolder() + "/qmx_test.dtd";
    EXPECT_TRUE(ui.requests()[0].text.startsWith("Error opening DTD file: " + expectedPath + "\r\n"))
        << ui.requests()[0].text.toStdString();
    EXPECT_TRUE(q.Messages().join("\n").contains("company")) << q.Messages().join("\n").toStdString();
}

TEST(QMXProblem, LogLines)
{
    TQMXProblem p;
    p.LogMessage("Performing Similar check");
    p.LogMessage("", true);
    p.LogMessage("two\r\nlines");
    ASSERT_EQ(p.Log().size(), 4);
    static const QRegularExpression stamp("^(1[0-2]|[1-9]):[0-5]\\d:[0-5]\\d (AM|PM)\\t");
    EXPECT_TRUE(stamp.match(p.Log()[0]).hasMatch()) << p.Log()[0].toStdString();
    EXPECT_TRUE(p.Log()[0].endsWith("\tPerforming Similar check"));
    EXPECT_EQ(p.Log()[1], "");
    EXPECT_EQ(p.Log()[2], "");
    EXPECT_TRUE(p.Log()[3].endsWith("\ttwo\r\nlines"));

    QStringList shown;
    {
        QObject window;
        p.SetLogWindow(&window, [&shown](const QString &line) { shown << line; });
        p.LogMessage("shown", true);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0], "");
        EXPECT_TRUE(shown[1].endsWith("\tshown"));
    }
    p.LogMessage("after the window is gone");
    EXPECT_EQ(shown.size(), 2) << "a freed window gets no more lines";
    EXPECT_EQ(p.LogWindow(), nullptr);
    p.LoadFromBytes(doc(""));
    EXPECT_TRUE(p.Log().isEmpty());
    p.LogMessage("kept");
    p.Modes.EditMode = true;
    p.LoadFromBytes(doc(""));
    EXPECT_EQ(p.Log().size(), 1);
}

TEST(QMXProblem, ElementNames)
{
    TQMXProblem p;
    TestStep s1(&p), s2(&p);
    EXPECT_EQ(s1.GetProblem(), &p);
    s1.SetName("S1");
    EXPECT_EQ(p.FindElement("s1"), &s1);
    EXPECT_EQ(p.FindStep("S1"), &s1);

    s1.SetName("s1"); // a change of case alone is not applied
    EXPECT_EQ(s1.Name(), "S1");

    s2.SetName("S2");
    EXPECT_THROW(s2.SetName("s1"), QbException);
    EXPECT_EQ(s2.Name(), "S2");
    EXPECT_EQ(p.FindElement("S1"), &s1);

    s2.SetName("Third");
    EXPECT_EQ(p.FindElement("S2"), nullptr);
    EXPECT_EQ(p.FindElement("third"), &s2);

    s1.SetImported(true);
    s1.SetName("Other");
    EXPECT_EQ(s1.Name(), "S1");

    // While a document is read, a duplicate is a warning and the first keeps the name.
    TestStep s3(&p);
    xml::XmlDocument d = xml::XmlDocument::parse(QByteArray("<step name='THIRD'/>"));
    s3.ReadXml(d.documentElement());
    EXPECT_EQ(s3.Name(), "");
    EXPECT_EQ(p.FindElement("third"), &s2);
    EXPECT_EQ(p.Messages().last(), "[Warning] Element with name THIRD already exists.");

    EXPECT_THROW(s3.RaiseParseError("bad"), TQMXParseException);
    EXPECT_EQ(p.Messages().last(), "[Error] bad");
}

TEST(QMXProblem, RepeatedLayoutSectionsAddTheirFrames)
{
    TQMXProblem p;
    p.LoadFromBytes(doc("<layout type='full'><frame window='a'/></layout><Layout type='LeftRight'><frame window='b'/></Layout>"));
    xml::XmlDocument out = xml::XmlDocument::parse(p.SaveToBytes(false));
    EXPECT_EQ(out.documentElement().firstChildElement("layout").toString(),
              "<layout type=\"leftright\"><frame window=\"a\"/><frame window=\"b\"/></layout>");

    // A section read from another document keeps its values after that
    // document is gone.
    TQMXProblem q;
    {
        xml::XmlDocument other = xml::XmlDocument::parse(QByteArray("<layout w='3'><frame window='x' minlines='2'/></layout>"));
        q.LayoutManager()->ReadXml(other.documentElement());
    }
    out = xml::XmlDocument::parse(q.SaveToBytes(false));
    EXPECT_EQ(out.documentElement().firstChildElement("layout").toString(),
              "<layout type=\"topbottom\"><frame window=\"x\" minlines=\"2\"/></layout>");
}

TEST(QMXProblem, LoadFromStreamReadsTheWholeDevice)
{
    QByteArray bytes = doc("<meta name='k' value='v'/>");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TQMXProblem p;
    p.LoadFromStream(buffer);
    EXPECT_EQ(p.MetaValue("k"), "v");
}

TEST(QMXProblem, RenamesAreAnnouncedOnlyBetweenTwoNames)
{
    SpyProblem p;
    {
        TestStep s(&p);
        s.SetName("A");
        s.SetName("B");
        s.SetName("");
        s.SetName("C");
        EXPECT_EQ(p.renames, QStringList({"A>B"}));
        EXPECT_EQ(p.FindElement("b"), nullptr);
        EXPECT_EQ(p.FindElement("c"), &s);
    }
    EXPECT_EQ(p.FindElement("c"), nullptr); // a freed element leaves the registry
}

// An equation of the author's text longer than the equation reader takes
// is told at load (once for all of them, with the longest) and shows as
// "!!ERROR"; one at the cap is read as any other.
TEST(QMXProblem, EquationsPastTheReadCapAreToldAtLoad)
{
    const auto problemWith = [](qsizetype length, const char *where) {
        const QByteArray eq(length, 'x');
        const QByteArray text = "<rvxml><document><text>A</text><qmxsym>" + eq + "</qmxsym></document></rvxml>";
        QByteArray xml = "<qmx><objects>";
        if (QByteArray(where) == "choice")
            xml += "<multchoice name='M1'><answer correct='1'>" + text + "</answer></multchoice>";
        xml += "</objects><windows><window name='main'><step name='Q'>";
        if (QByteArray(where) == "step")
            xml += text;
        xml += "</step></window></windows></qmx>";
        return xml;
    };
    const qsizetype cap = TKXEqDocument::kMaxParsedLength;
    for (const char *where : {"step", "choice"}) {
        SCOPED_TRACE(where);
        TQMXProblem atCap;
        atCap.LoadFromBytes(problemWith(cap, where));
        EXPECT_TRUE(atCap.Messages().filter("equation").isEmpty()) << atCap.Messages().join('\n').toStdString();
        TQMXProblem over;
        over.LoadFromBytes(problemWith(cap + 1, where));
        const QStringList warnings = over.Messages().filter("[Warning] 1 equation(s) in the text");
        ASSERT_EQ(warnings.size(), 1) << over.Messages().join('\n').toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("(the longest has %1)").arg(cap + 1))) << warnings[0].toStdString();
    }
    // In the text it takes the room of "!!ERROR".
    const rv::StyleSheet sheet;
    const rv::CustomMetrics over = TQMXRVSymbolItemInfo(QString(cap + 1, u'x'), 0).measure(sheet, 96);
    const rv::CustomMetrics error = TQMXRVSymbolItemInfo(QStringLiteral("!!ERROR"), 0).measure(sheet, 96);
    EXPECT_EQ(over.width, error.width);
    EXPECT_EQ(over.height, error.height);
}
