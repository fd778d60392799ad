/*
 * Checks the conversion between single bytes and Unicode characters, first on chosen pairs and
 * then on a run of all 256 byte values, and the result for a character the page lacks. The last
 * test feeds numeric character references through a rewriting step, where text that needs no
 * change must come back byte for byte.
 */
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, CurrencyAndHighCharactersRoundTrip)
{
    struct { unsigned char byte; char16_t unicode; } cases[] = {
        {0x24, u'$'}, {0x80, u'\u20AC'}, {0xA3, u'\u00A3'}, {0xA5, u'\u00A5'},
        {0x96, u'\u2013'}, {0x99, u'\u2122'}, {0xB7, u'\u00B7'}, {0x81, u'\u0081'},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Cp1252::toUnicode(c.byte).unicode(), c.unicode) << int(c.byte);
        EXPECT_EQ(Cp1252::fromUnicode(QChar(c.unicode)), c.byte) << int(c.byte);
    }
    // The full round trip holds only if undefined bytes keep a code of their own, as 0x81 does
    // with U+0081 above.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(Cp1252::fromUnicode(Cp1252::toUnicode(all)), all);
}

TEST(Cp1252, CharactersOutsideThePageAreReplaced)
{
    EXPECT_EQ(Cp1252::fromUnicode(QChar(0x03C0)), -1);
    EXPECT_EQ(Cp1252::fromUnicode(QStringLiteral(u"a\u03C0b"), '?'), QByteArray("a?b"));
}

// References to C1 controls read as the code page's characters, as web
// pages read them; every other reference and byte stays as written.
TEST(Cp1252, ControlReferencesBecomeTheirCharacters)
{
    // The hexadecimal reference 100000092 would turn into 92 if its value were cut to 32 bits, so
    // it has to stay as written.
    const struct {
        const char *in, *out;
    } cases[] = {
        {"<a v=\"it&#146;s\">&#147;x&#148; &#150; &#128;5</a>", "<a v=\"it&#8217;s\">&#8220;x&#8221; &#8211; &#8364;5</a>"},
        {"&#x92;&#X80;&#x9f;", "&#8217;&#8364;&#376;"},
        // undefined bytes, other ranges, malformed and escaped references
        {"&#129;&#127;&#160;&#233;&#8217;", "&#129;&#127;&#160;&#233;&#8217;"},
        {"&#146 &#; &#x; &amp;#146; &#1460; &#", "&#146 &#; &#x; &amp;#146; &#1460; &#"},
        {"&#xFFFFFFFF; &#99999999; &#x100000092;", "&#xFFFFFFFF; &#99999999; &#x100000092;"},
        {"no references", "no references"},
        {"&&#146; a&", "&&#8217; a&"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Cp1252::controlReferencesAsCharacters(QByteArray(c.in)), QByteArray(c.out)) << c.in;
}
