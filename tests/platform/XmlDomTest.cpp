/*
 * Checks the XML document classes by parsing short inline documents and reading them through
 * element handles, or by writing a document and parsing the output again. XmlParseOptions steers
 * the parses: its callbacks collect issues and supply the document type definition, and its limits
 * cap the size and the nesting depth. Fatal problems surface as XmlParseError, milder ones only
 * through the issue callback. Several tests feed hostile input, such as references to outside
 * files or entities that multiply, and assert that nothing is loaded or expanded.
 */
#include "platform/xml/XmlDom.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlLargeValues.h"

#include <QTemporaryDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this through the namespace of QString when it prints a failed comparison, so it
// has to stay in the global namespace and not move into the unnamed one below.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace xml;

namespace {

struct Collected {
    QList<XmlParseIssue> issues;
    // The callback captures this object, so the object must stay alive and in place until the
    // parse that uses the options has finished.
    XmlParseOptions options()
    {
        XmlParseOptions o;
        o.onIssue = [this](const XmlParseIssue &i) { issues.append(i); };
        return o;
    }
};

} // namespace

TEST(XmlDom, ReadsElementsAttributesAndTextWithCaseInsensitiveLookup)
{
    XmlDocument doc = XmlDocument::parse(QByteArray(
        "<Root A=\"1\" b='x &amp; y'><Item n=\"1\">one</Item><!--c--><ITEM n=\"2\"><![CDATA[<two>]]></ITEM>"
        "<other><item n=\"3\"/></other></Root>"));
    XmlElement root = doc.documentElement();
    EXPECT_TRUE(root.hasTag("root"));
    EXPECT_EQ(root.attribute("A"), "1");
    EXPECT_EQ(root.attribute("a"), ""); // attribute names are exact
    EXPECT_FALSE(root.hasAttribute("a"));
    EXPECT_EQ(root.attribute("b"), "x & y");
    // Tag lookup ignores case, so Item and ITEM both match among the children. The search through
    // all descendants also reaches the item inside other, which makes three.
    EXPECT_EQ(root.childElements("item").size(), 2);
    EXPECT_EQ(root.elementsByTagName("item").size(), 3);
    // Stepping by element passes over the comment between the two items, while children() counts
    // it: Item, the comment, ITEM and other are four nodes.
    XmlElement second = root.firstChildElement("item").nextSiblingElement("item");
    EXPECT_EQ(second.tagName(), "ITEM");
    EXPECT_EQ(second.textContent(), "<two>");
    EXPECT_EQ(root.children().size(), 4);
    EXPECT_TRUE(root.children()[1].isComment());
    EXPECT_EQ(root.attributes().size(), 2);
}

// Text and attribute values read the same whatever shape the nodes take:
// one run of text, runs split by comments or elements, nothing at all,
// entity references, and defaults from the document type.
TEST(XmlDom, TextAndAttributeValuesOfEveryShape)
{
    XmlParseOptions o;
    // Answers with the same definition whatever identifiers it is given: an entity co, and a
    // default value for the attribute d of each e element.
    o.dtdResolver = [](const QString &, const QString &) {
        return std::optional<QByteArray>("<!ENTITY co \"Acme\"><!ATTLIST e d CDATA \"dflt\">");
    };
    XmlDocument doc = XmlDocument::parse(QByteArray("<!DOCTYPE r SYSTEM \"r.dtd\"><r>"
                                                    "<e a=\"plain\" b=\"\" c=\"x&co;y\">one</e>"
                                                    "<e>a<!--c-->b<i>c</i>d</e>"
                                                    "<e/>"
                                                    "<e>&co;!</e>"
                                                    "</r>"),
                                         o);
    const QList<XmlElement> e = doc.documentElement().childElements("e");
    ASSERT_EQ(e.size(), 4);
    const struct {
        QString actual, expected;
    } cases[] = {
        {e[0].textContent(), "one"},     {e[1].textContent(), "abcd"},   {e[2].textContent(), ""},
        {e[3].textContent(), "Acme!"},   {e[0].attribute("a"), "plain"}, {e[0].attribute("b"), ""},
        {e[0].attribute("c"), "xAcmey"}, {e[1].attribute("d"), "dflt"},  {e[0].attribute("z"), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected);
    // A missing attribute and an empty one both compare equal to "", so isNull is what tells them
    // apart.
    EXPECT_TRUE(e[0].attribute("z").isNull());
    EXPECT_FALSE(e[0].attribute("b").isNull());

    // Read in place only when the value is one run of text (entities are
    // substituted while parsing); whenever it is, it reads as `attribute`.
    EXPECT_EQ(e[0].plainAttribute("a"), QByteArrayView("plain"));
    EXPECT_EQ(e[0].plainAttribute("c"), QByteArrayView("xAcmey"));
    EXPECT_FALSE(e[0].plainAttribute("z"));
    // The default from the definition is visible to attribute, as the table above checks, but not
    // to the read in place.
    EXPECT_FALSE(e[1].plainAttribute("d"));
    // An empty value may or may not be readable in place; if it is, the view has to be empty.
    if (const auto b = e[0].plainAttribute("b")) {
        EXPECT_TRUE(b->isEmpty());
    }
    EXPECT_EQ(e[0].plainTag(), QByteArrayView("e"));
    XmlDocument prefixed = XmlDocument::parse(QByteArray("<x:r xmlns:x=\"urn:x\"><e/></x:r>"));
    // A prefixed name yields nothing in place, and tagName is then the way to get the full x:r.
    EXPECT_TRUE(prefixed.documentElement().plainTag().isEmpty());
    EXPECT_EQ(prefixed.documentElement().tagName(), "x:r");
    EXPECT_EQ(prefixed.documentElement().firstChildElement().plainTag(), QByteArrayView("e"));
}

TEST(XmlDom, BuildsAndWritesPlainAndIndented)
{
    XmlDocument doc;
    XmlElement root = doc.createRoot("qmx");
    root.setAttribute("v", "a<b & \"c\"");
    XmlElement child = root.appendElement("meta");
    child.setAttribute("name", "x");
    // The value set is content, not markup. The characters &amp; already in it are therefore
    // escaped again to &amp;amp;, and parsing gives back the text as it was set.
    root.appendElement("text").setText("1 < 2 & &amp;");
    EXPECT_EQ(doc.toString(false),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<qmx v=\"a&lt;b &amp; &quot;c&quot;\"><meta name=\"x\"/><text>1 &lt; 2 &amp; &amp;amp;</text></qmx>\n");
    // Line breaks and indents go only between elements. The text element stays on one line, since
    // blanks added inside it would become part of its content.
    EXPECT_EQ(doc.toString(true),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<qmx v=\"a&lt;b &amp; &quot;c&quot;\">\n  <meta name=\"x\"/>\n  <text>1 &lt; 2 &amp; &amp;amp;</text>\n</qmx>\n");

    // What is written reads back the same.
    XmlDocument again = XmlDocument::parse(doc.toByteArray(true));
    EXPECT_EQ(again.documentElement().attribute("v"), "a<b & \"c\"");
    EXPECT_EQ(again.documentElement().firstChildElement("TEXT").textContent(), "1 < 2 & &amp;");

    // Copies across documents are deep and leave the source alone.
    XmlDocument other;
    XmlElement r2 = other.createRoot("copy");
    r2.appendCopy(root.firstChildElement("meta"));
    EXPECT_EQ(r2.toString(), "<copy><meta name=\"x\"/></copy>");
    // Both children are still there, so meta was copied into the other document and not moved.
    EXPECT_EQ(root.childElements().size(), 2);
}

TEST(XmlDom, MalformedInputReportsIssuesAndRaises)
{
    // A wrong end tag, empty input, input cut off inside a tag, no markup at all, a repeated
    // attribute, and, after a byte order mark, the byte FF, which never occurs in UTF-8.
    const char *bad[] = {"<a><b></a>", "", "<a", "not xml at all", "<a x='1' x='2'/>", "\xEF\xBB\xBF<a>\xFF</a>"};
    for (const char *text : bad) {
        Collected c;
        EXPECT_THROW(XmlDocument::parse(QByteArray(text), c.options()), XmlParseError) << text;
        ASSERT_FALSE(c.issues.isEmpty()) << text;
        // Milder issues may come before it, but the one that ended the parse is the last in the
        // list.
        EXPECT_EQ(c.issues.last().level, XmlParseIssue::Fatal);
        EXPECT_FALSE(c.issues.last().message.endsWith('\n'));
    }
    Collected c;
    try {
        XmlDocument::parse(QByteArray("<a>\n<b></a>"), c.options());
        FAIL();
    } catch (const XmlParseError &e) {
        // The mismatch shows where </a> arrives while b is still open, which is on the second
        // line.
        EXPECT_TRUE(e.message().contains("line 2")) << e.message().toStdString();
    }
}

TEST(XmlDom, NonFatalErrorsGoToTheCallbackAndParsingGoesOn)
{
    Collected c;
    // The prefix p is never declared. That breaks the namespace rules but leaves the document
    // well-formed, so the parse returns a tree in which the name is kept as written.
    XmlDocument doc = XmlDocument::parse(QByteArray("<a><p:b/></a>"), c.options());
    ASSERT_EQ(c.issues.size(), 1);
    EXPECT_EQ(c.issues[0].level, XmlParseIssue::Error);
    // The <a> takes columns 1 to 3 and <p:b columns 4 to 7, so the position is the slash right
    // after the name.
    EXPECT_EQ(c.issues[0].detail, "line 1, column 8");
    EXPECT_EQ(doc.documentElement().firstChildElement().tagName(), "p:b");
}

TEST(XmlDom, NeverLoadsExternalEntitiesOrTheNetwork)
{
    QTemporaryDir dir;
    QFile secret(dir.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("TOPSECRET");
    secret.close();
    // Made into a file URL so that the references below name something that really exists and
    // could be opened; a wrong path would let the test pass for no reason.
    const QByteArray url = QUrl::fromLocalFile(secret.fileName()).toEncoded();

    // Four ways to point outside: a general entity, a parameter entity used inside the internal
    // definition, an external definition, and an entity at a network address.
    const QByteArray docs[] = {
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + url + "\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><a/>",
        "<!DOCTYPE a SYSTEM \"" + url + "\"><a/>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"http://127.0.0.1:9/x\">]><a>&e;</a>",
    };
    for (const QByteArray &text : docs) {
        Collected c;
        XmlParseOptions o = c.options();
        int asked = 0;
        // Even with a resolver, only the document type definition is asked for.
        o.dtdResolver = [&](const QString &, const QString &) { ++asked; return std::optional<QByteArray>(); };
        // Either outcome will do, a document with the reference left open or an exception; what
        // matters is that the content of the file never shows up in the output.
        try {
            XmlDocument doc = XmlDocument::parse(text, o);
            EXPECT_FALSE(doc.toString().contains("TOPSECRET")) << text.constData();
        } catch (const XmlParseError &) {
        }
        EXPECT_LE(asked, 1);
    }
}

TEST(XmlDom, DocumentTypeDefinitionComesOnlyFromTheResolver)
{
    const QByteArray text = "<!DOCTYPE a SYSTEM \"../../dir/defs.dtd\"><a v=\"&co;\"/>";
    XmlParseOptions o;
    QString seen;
    o.dtdResolver = [&](const QString &systemId, const QString &) {
        seen = systemId;
        return std::optional<QByteArray>("<!ENTITY co \"Acme\">");
    };
    XmlDocument doc = XmlDocument::parse(text, o);
    // The identifier reaches the resolver exactly as the document writes it, neither normalised
    // nor joined to a base path, so the resolver sees the ../ parts.
    EXPECT_EQ(seen, "../../dir/defs.dtd");
    EXPECT_EQ(doc.documentElement().attribute("v"), "Acme");

    // Without a resolver the definition is not loaded: the entity is unknown.
    Collected c;
    // An undeclared entity is no fatal error here, because the document names an external
    // definition that might have declared it. It is reported as an issue and the parse goes on.
    EXPECT_NO_THROW(XmlDocument::parse(text, c.options()));
    EXPECT_FALSE(c.issues.isEmpty());
}

TEST(XmlDom, LimitsSizeDepthAndEntityExpansion)
{
    XmlParseOptions small;
    // The document below is 17 bytes long, 3 for the start tag, 10 of text and 4 for the end tag.
    small.maxBytes = 10;
    EXPECT_THROW(XmlDocument::parse(QByteArray("<a>0123456789</a>"), small), XmlParseError);

    QByteArray deep;
    for (int i = 0; i < 20; ++i)
        deep += "<d>";
    for (int i = 0; i < 20; ++i)
        deep += "</d>";
    XmlParseOptions shallow;
    shallow.maxDepth = 10;
    EXPECT_THROW(XmlDocument::parse(deep, shallow), XmlParseError);
    // The same twenty levels pass with the default options, so the refusal above comes from the
    // lowered limit.
    EXPECT_NO_THROW(XmlDocument::parse(deep));

    // The limit itself is allowed, one level past it is not, also where
    // elements come in through entities.
    const struct {
        const char *text;
        int depth;
    } depths[] = {
        {"<r><a><b/></a><c/></r>", 3},
        {"<!DOCTYPE r [<!ENTITY e \"<d><d><d/></d></d>\">]><r><d>&e;&e;</d></r>", 5},
        {"<!DOCTYPE r [<!ENTITY e \"<d><d/></d>\">]><r>&e;<x>&e;</x></r>", 4},
    };
    for (const auto &d : depths) {
        XmlParseOptions limit;
        limit.maxDepth = d.depth;
        EXPECT_NO_THROW(XmlDocument::parse(QByteArray(d.text), limit)) << d.text;
        // One less than the real depth has to be refused, so a count that is off by one in either
        // direction fails one of the two checks.
        limit.maxDepth = d.depth - 1;
        EXPECT_THROW(XmlDocument::parse(QByteArray(d.text), limit), XmlParseError) << d.text;
    }

    // With 100000 levels and the default options the parse has to end in an exception and not by
    // running out of stack.
    QByteArray veryDeep = QByteArray("<d>").repeated(100000) + QByteArray("</d>").repeated(100000);
    EXPECT_THROW(XmlDocument::parse(veryDeep), XmlParseError);

    // Each entity from b to k names the one before it ten times. With 10 characters in a, b stands
    // for 100 and k for 10 to the power of 11, so the parse must stop long before the text is
    // written out.
    QByteArray laughs = "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">";
    char prev = 'a';
    for (char e = 'b'; e <= 'k'; ++e, ++prev)
        laughs += QByteArray("<!ENTITY ") + e + " \"" + QByteArray("&") .append(prev).append(';').repeated(10) + "\">";
    laughs += "]><l>&k;</l>";
    EXPECT_THROW(XmlDocument::parse(laughs), XmlParseError);
}

TEST(XmlDom, TextInputIgnoresTheDeclaredEncoding)
{
    // A QString is already decoded, so applying the declared encoding to it again would garble the
    // euro sign and the umlaut.
    XmlDocument doc = XmlDocument::parse(QString("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>€ ü</a>"));
    EXPECT_EQ(doc.documentElement().textContent(), QString("€ ü"));
    // For bytes the declaration does count: 0x80 is the euro sign in windows-1252, whereas in
    // UTF-8 it could not stand alone.
    XmlDocument bytes = XmlDocument::parse(QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80</a>"));
    EXPECT_EQ(bytes.documentElement().textContent(), QString("€"));
}

TEST(XmlDom, RemovesNodesAndReplacesRoot)
{
    XmlDocument doc = XmlDocument::parse(QByteArray("<a k='v'><b/><c/></a>"));
    XmlElement a = doc.documentElement();
    XmlNode b = a.firstChild();
    // Removing the node also empties this handle, so b is null afterwards.
    b.remove();
    EXPECT_TRUE(b.isNull());
    a.removeAttribute("k");
    EXPECT_EQ(a.toString(), "<a><c/></a>");
    // Taken before the children of a are removed; that c is still found in it shows the two trees
    // share no nodes.
    XmlDocument copy = doc.clone();
    a.removeChildren();
    EXPECT_EQ(copy.documentElement().toString(), "<a><c/></a>");
    XmlDocument other;
    other.setRootCopy(copy.documentElement());
    EXPECT_EQ(other.documentElement().toString(), "<a><c/></a>");
}

TEST(XmlDom, LargeValuesParseReadsLongValuesAndRefusesDeclarations)
{
    // Past the library's default limit for one value, within the size cap.
    const QByteArray value(10'000'001, 'a');
    xml::XmlParseOptions options;
    EXPECT_THROW(xml::XmlDocument::parse("<r v=\"" + value + "\"/>", options), xml::XmlParseError);
    // The text and the options are those that just failed in the ordinary parse, so it is this
    // function that lifts the limit on a single value.
    const xml::XmlDocument doc = xml::parseWithLargeValues("<r v=\"" + value + "\"/>", options);
    EXPECT_EQ(doc.documentElement().attribute("v").size(), value.size());

    // Entities come only from a declaration; none is taken.
    const QByteArray laughs = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><r v=\"&b;\"/>";
    EXPECT_THROW(xml::parseWithLargeValues(laughs, options), xml::XmlParseError);
    // The options are reused with a cap of 100 bytes, which the ten million bytes of the value
    // exceed even though long values are allowed here.
    options.maxBytes = 100;
    EXPECT_THROW(xml::parseWithLargeValues("<r v=\"" + value + "\"/>", options), xml::XmlParseError) << "the size cap holds";
}

// What the writers escape reads back as it was: markup characters, quotes
// in an attribute value and, where written as references, tabs and line
// ends, which a parser otherwise turns into spaces in attribute values.
TEST(XmlDom, EscapedValuesReadBackAsWritten)
{
    const QString values[] = {
        QStringLiteral("plain"), QStringLiteral("a & b < c > d"), QStringLiteral("say \"so\" 'and so'"),
        QStringLiteral("tab\there\nline\r\nend"), QStringLiteral("&amp; written out"), QStringLiteral("\u20ac \U0001F600"),
    };
    for (const QString &v : values) {
        // Builds one document that carries the value three times: as the attribute a, in t with
        // the default escaping, and in b with quotes left alone and blanks written as references.
        QString text = QStringLiteral("<e a=\"");
        appendEscaped(text, v, kAttributeValue);
        text += QStringLiteral("\"><t>");
        appendEscaped(text, v, {});
        text += QStringLiteral("</t><b>");
        appendEscaped(text, v, {.quotes = false, .blanks = true});
        text += QStringLiteral("</b></e>");
        const XmlDocument doc = XmlDocument::parse(text);
        const XmlElement e = doc.documentElement();
        EXPECT_EQ(e.attribute("a"), v) << text.toStdString();
        // Text keeps its blanks either way (a lone CR aside, which a parser
        // reads as a line end unless it is a reference).
        QString unreferenced = v;
        // A parser turns a literal CR LF into a single LF, so "line\r\nend" is expected from t
        // without its CR. In b the CR was written as a reference and survives, which is why that
        // check uses the unchanged value.
        unreferenced.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(e.firstChildElement("t").textContent(), unreferenced) << text.toStdString();
        EXPECT_EQ(e.firstChildElement("b").textContent(), v) << text.toStdString();
    }
}
