// The lenient XML tree: parsing, decoding, escaping and writing.
#include "richtext/RVXMLBase.h"

#include <gtest/gtest.h>

namespace {

// Compact description of a parsed tree: name[attr=value,...](text){children}.
QString dump(const TXMLTag &t)
{
    QString s = t.Name;
    if (t.Attr.Count()) {
        QStringList a;
        for (const auto &x : t.Attr)
            a << x->Name + "=" + x->Value;
        s += "[" + a.join(",") + "]";
    }
    if (!t.Text.isEmpty())
        s += "(" + t.Text + ")";
    if (!t.WideText.isEmpty())
        s += "w(" + t.WideText + ")";
    if (t.Items.Count()) {
        QStringList c;
        for (const auto &x : t.Items)
            c << dump(*x);
        s += "{" + c.join(" ") + "}";
    }
    return s;
}

QString parse(const QString &text)
{
    TXMLTree tree;
    tree.AddWideName("utext");
    tree.Parse(text);
    QStringList top;
    for (const auto &x : tree.Items)
        top << dump(*x);
    return top.join(" | ");
}

struct ParseCase {
    const char *input;
    const char *expected;
};

} // namespace

TEST(XmlTree, ParsesLenientlyAsTable)
{
    const ParseCase cases[] = {
        // text of an element with children is its last run of text
        {"<a>x<b/>y</a>", "a(y){b}"},
        // an end tag closes the current element whatever its name
        {"<a><b></c>t</a><z/>", "a(t){b} | z"},
        // a surplus end tag at the top ends the parse
        {"<a></a></x><b/>", "a"},
        // single-quoted values, and a tab or line end after the name
        {"<a k='v' m=\"w\"/>", "a[k=v,m=w]"},
        {"<a\tk=\"v\"/>", "a[k=v]"},
        {"<a\r\n  k=\"v\"/>", "a[k=v]"},
        // entities decode once
        {"<a>&amp;lt;</a>", "a(&lt;)"},
        {"<a k=\"&amp;quot;\"/>", "a[k=&quot;]"},
        {"<a k=\"&quot;q&quot;\">&quot;t&quot;</a>", "a[k=\"q\"](\"t\")"},
        {"<a>&#65;&#x42;&#X43;</a>", "a(ABC)"},
        // an unparsable reference stays literal; an unknown entity too
        {"<a>&#zz; &bogus; &#</a>", "a(&#zz; &bogus; &#)"},
        // numeric references below 256 are Windows-1252 codes in narrow text
        {"<a>&#128;&#233;</a>", "a(\u20AC\u00E9)"},
        {"<utext>&#128;&#321;</utext>", "utext" "w(\u0080\u0141)"},
        {"<a>&#321;</a>", "a(\u0141)"},
        // so is a C1 control that a standard XML parser made of such a
        // reference (in text and attributes); wide text keeps it
        {"<a k=\"\u0080\">\u0092\u0093\u0096\u00E9</a>", "a[k=\u20AC](\u2019\u201C\u2013\u00E9)"},
        {"<utext>\u0092</utext>", "utext" "w(\u0092)"},
        // line ends and tabs read as spaces; written line ends survive
        {"<a>x\r\ny\tz\nw</a>", "a(x y z w)"},
        {"<a>x&#13;&#10;y</a>", "a(x\r\ny)"},
        // CDATA inside a wide-text element sets only the narrow text
        {"<utext><![CDATA[a<b]]></utext>", "utext(a<b)"},
        // a document type declaration is skipped, the root stays at the top
        {"<?xml version=\"1.0\"?><!DOCTYPE rvxml [<!ELEMENT rvxml ANY>]><rvxml/>", "rvxml"},
        {"<!-- c --><r><!-- inner --></r>", "r"},
        // missing terminators end the parse with what was read
        {"<a><b", "a"},
        {"<a><!-- open", "a"},
        {"<a><![CDATA[open", "a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parse(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(XmlTree, SupplementaryCharactersBothForms)
{
    EXPECT_EQ(parse("<a>&#128512;</a>"), QString::fromUtf8("a(\U0001F600)"));
    EXPECT_EQ(parse("<a>&#55357;&#56832;</a>"), QString::fromUtf8("a(\U0001F600)"));
    EXPECT_EQ(parse("<utext>&#128512;</utext>"), QString::fromUtf8("utext" "w(\U0001F600)"));
    // a lone surrogate reference becomes U+FFFD
    EXPECT_EQ(parse("<a>&#55357;x</a>"), QString::fromUtf8("a(\uFFFDx)"));

    const QString emoji = QString::fromUtf8("\U0001F600");
    EXPECT_EQ(EscapeXmlText(emoji), "&#128512;");
    EXPECT_EQ(EscapeXmlWideText(emoji), "&#128512;");
    QString lone;
    lone += QChar(0xD83D);
    EXPECT_EQ(EscapeXmlText(lone), "&#65533;");
    EXPECT_EQ(EscapeXmlWideText(lone), "&#65533;");
}

TEST(XmlTree, Escapes)
{
    EXPECT_EQ(EscapeXmlText(QString::fromUtf8("a&b<c>d'e\"f\r\n\u00E9\u20AC")), "a&amp;b&lt;c&gt;d'e\"f&#13;&#10;&#233;&#128;");
    EXPECT_EQ(EscapeXmlAttr(QString::fromUtf8("\"x\"&")), "&quot;x&quot;&amp;");
    EXPECT_EQ(EscapeXmlWideText(QString::fromUtf8("<\u00E9\u0141\t")), QString::fromUtf8("&lt;\u00E9&#321;&#9;"));
    EXPECT_EQ(PosFrom("b", "abcb", 3), 4);
    EXPECT_EQ(PosFrom("z", "abcb", 1), 0);
    EXPECT_EQ(ReplaceAllFrom("aaa", "a", "aa"), "aaaaaa");
}

TEST(XmlTree, WritesOneElementPerLineAndRoundTrips)
{
    TXMLTree tree;
    tree.AddWideName("utext");
    TXMLTag *root = tree.Items.Add("rvxml", &tree, &tree);
    TXMLTag *doc = root->Items.Add("document", root, &tree);
    doc->Attr.Add("stringtags", "0");
    TXMLTag *t = doc->Items.Add("text", doc, &tree);
    t->Text = QString::fromUtf8("a < b\r\nnext \u20AC");
    t->Attr.Add("hint", "say \"hi\"");
    TXMLTag *u = doc->Items.Add("utext", doc, &tree);
    u->Wide = true;
    u->Text = QString::fromUtf8("\u0141\U0001F600\t");
    doc->Items.Add("break", doc, &tree);

    const QString written = tree.SaveToString(true);
    EXPECT_EQ(written, QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                         "<rvxml>\r\n"
                                         "\t<document stringtags=\"0\">\r\n"
                                         "\t\t<text hint=\"say &quot;hi&quot;\">a &lt; b&#13;&#10;next &#128;</text>\r\n"
                                         "\t\t<utext>&#321;&#128512;&#9;</utext>\r\n"
                                         "\t\t<break />\r\n"
                                         "\t</document>\r\n"
                                         "</rvxml>\r\n"));

    TXMLTree again;
    again.AddWideName("utext");
    again.Parse(written);
    EXPECT_EQ(again.Encoding, "UTF-8");
    const TXMLTag *d = again.Items.Find("RVXML")->Items.Find("document");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Items.Items(0)->Text, t->Text);
    EXPECT_EQ(d->Items.Items(0)->Attr.Value("HINT"), "say \"hi\"");
    EXPECT_EQ(d->Items.Items(1)->WideText, u->Text);
    EXPECT_EQ(d->Items.Items(2)->Name, "break");

    // without indenting no tabs; the declaration takes the parsed encoding
    TXMLTree enc;
    enc.Parse(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r/>"));
    EXPECT_EQ(enc.Encoding, "windows-1252");
    EXPECT_TRUE(enc.SaveToString(false).endsWith("<r />\r\n"));
}

// The saved length is counted by the writer's own walk: it is the length of
// what it writes, whatever the text holds and however it is indented.
TEST(XmlTree, SavedLengthIsTheLengthOfTheWrittenText)
{
    const QString awkward = QString::fromUtf8("<&>\"' caf\u00e9 \u20ac\u2019 \U0001F600 \u0001\u0092\r\n\t");
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00);
    const struct {
        const char *name;
        QString text, attr;
        bool wide;
    } cases[] = {
        {"empty", {}, {}, false},
        {"plain, longer than a block", QString(100, u'a') + QStringLiteral("b"), QStringLiteral("v"), false},
        {"markup and references", awkward.repeated(5), awkward, false},
        {"a reference at a block's edge", QString(31, u'a') + QStringLiteral("<") + QString(40, u'b'), {}, false},
        {"wide text", awkward + lone, lone, true},
        {"lone surrogates", lone.repeated(20), {}, false},
    };
    for (const auto &c : cases) {
        for (const bool indent : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (indent ? ", indented" : ""));
            TXMLTree tree(QStringLiteral("UTF-8\""));
            TXMLTag *root = tree.Items.Add("rvxml", &tree, &tree);
            TXMLTag *doc = root->Items.Add("document", root, &tree);
            doc->Level = 1;
            TXMLTag *t = doc->Items.Add("text", doc, &tree);
            t->Level = 2;
            t->Text = c.text;
            t->Wide = c.wide;
            t->Attr.Add("hint", c.attr);
            doc->Items.Add("break", doc, &tree);
            EXPECT_EQ(tree.SavedLength(indent), tree.SaveToString(indent).size());
            // A caller that knows a text's length is taken at its word.
            const XmlTextLengthHint known = [&](const QString &text, bool wide) {
                return text.isSharedWith(c.text) ? XmlTextLength(text, wide) + 1 : qsizetype(-1);
            };
            EXPECT_EQ(tree.SavedLength(indent, known), tree.SaveToString(indent).size() + (c.text.isEmpty() ? 0 : 1));
        }
        // A text's length is that of its escape, and the sum of its pieces'
        // wherever it is cut between code points.
        const QString escaped = c.wide ? EscapeXmlWideText(c.text) : EscapeXmlText(c.text);
        ASSERT_EQ(XmlTextLength(c.text, c.wide), escaped.size()) << c.name;
        for (qsizetype cut = 1; cut < c.text.size(); ++cut) {
            if (c.text[cut - 1].isHighSurrogate() && c.text[cut].isLowSurrogate())
                continue;
            EXPECT_EQ(XmlTextLength(c.text.left(cut), c.wide) + XmlTextLength(c.text.mid(cut), c.wide), escaped.size())
                << c.name << " cut at " << cut;
        }
    }
}

TEST(XmlTree, BoundsDepthAndSize)
{
    QString deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    TXMLTree tree;
    tree.Parse(deep);
    EXPECT_TRUE(tree.Truncated);
    int depth = 0;
    for (const TXMLTag *t = &tree; t->Items.Count(); t = t->Items.Items(0))
        ++depth;
    EXPECT_EQ(depth, tree.MaxDepth);

    TXMLTree small;
    small.MaxLength = 10;
    small.Parse(QStringLiteral("<abcdefghijklmnop/>"));
    EXPECT_TRUE(small.Truncated);
    EXPECT_EQ(small.Items.Count(), 0);

    TXMLTree few;
    few.MaxElements = 3;
    few.Parse(QStringLiteral("<a/><b/><c/><d/>"));
    EXPECT_TRUE(few.Truncated);
    EXPECT_EQ(few.Items.Count(), 3);
}
