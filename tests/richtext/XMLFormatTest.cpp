// The XML pretty-printer.
#include "richtext/XMLFormat.h"

#include <gtest/gtest.h>

namespace {

QByteArray format(TXMLFormat &f, const char *xmlText)
{
    return f.WriteToBytes(xml::XmlDocument::parse(QByteArray(xmlText)));
}

} // namespace

TEST(XMLFormat, ExampleIsByteExact)
{
    TXMLFormat f;
    f.Indent = 2;
    f.AddRule("root", true, 0, 1, 1, 0);
    f.AddRule("item", true, 1, 1, 1, 1);
    EXPECT_EQ(format(f, "<root><item>x</item></root>"),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n  <item>\r\nx\r\n  </item>\r\n</root>"));
}

TEST(XMLFormat, RulesDepthsAndEmptyElements)
{
    TXMLFormat f;
    f.Indent = 4;
    f.AddRule("Data", true, 1, 1, 1, 1);
    f.AddRule("leaf", false, 1, 0, 0, 2);
    // "data" matches the rule "Data"; a child of an element without a rule is at depth 0;
    // an empty element gets both its after-start and after-end breaks.
    EXPECT_EQ(format(f, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>"
                        "<data a=\"1&amp;&quot;\"><free><data/></free><leaf/></data>"),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n\r\n"
                         "<data a=\"1&amp;&quot;\">\r\n"
                         "<free>\r\n<data/>\r\n</free>\r\n    <leaf/>\r\n\r\n"
                         "</data>\r\n"));
    // rules changed between writes take effect
    f.Rules.clear();
    EXPECT_EQ(format(f, "<data><x/></data>"), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<data><x/></data>"));
}

TEST(XMLFormat, ConverterWritesUtf8SafelyAndTextKeepsItsEscapes)
{
    QString s = QString::fromUtf8("a\nb\x01\tc\U0001F600");
    s += QChar(0xDC00);
    EXPECT_EQ(XmlFormatToUtf8(s), QByteArray("a\r\nb\tc\xF0\x9F\x98\x80\xEF\xBF\xBD"));

    TXMLFormat f;
    EXPECT_EQ(format(f, "<r>1 &lt; 2 &amp; <!--c--><?pi x?></r>"),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>1 &lt; 2 &amp; <!--c--><?pi x?></r>"));
}
