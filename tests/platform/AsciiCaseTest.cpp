// One folding rule for every comparison that folds case in place: the ASCII
// capitals fold to small letters and nothing else does, so the characters
// beside the letters ("@", "[", "`", "{") and letters outside ASCII stay as
// they are, and the document's tag comparisons agree with the rule.
#include "platform/text/AsciiCase.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

TEST(AsciiCase, FoldsOnlyTheAsciiCapitals)
{
    const struct {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        {"Field", "fIELD", true},
        {"AZaz", "azAZ", true},
        {"a@", "a`", false},
        {"a[", "a{", false},
        {"\xC3\x89", "\xC3\xA9", false}, // "É" and "é" in UTF-8 differ by the same 32
        {"field", "fields", false},
        {"fields", "field", false},
        {"", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(ascii::sameIgnoringCase(c.a, c.b), c.same);
        const QByteArrayView a(c.a);
        EXPECT_EQ(ascii::spells(a.size(), [&a](qsizetype k) { return char16_t(uchar(a[k])); }, c.b), c.same);
        EXPECT_EQ(xml::plainTagIs(a, c.b), c.same);
    }
    EXPECT_EQ(ascii::lower(u'\u00C0'), u'\u00C0'); // "À" is no ASCII capital
    const xml::XmlDocument doc = xml::XmlDocument::parse(QByteArray("<Field><A_B/></Field>"));
    EXPECT_TRUE(doc.documentElement().hasTag("fIELD"));
    EXPECT_TRUE(doc.documentElement().firstChildElement().hasTag("a_b"));
    EXPECT_FALSE(doc.documentElement().firstChildElement().hasTag("a\x7f" "b"));
}
