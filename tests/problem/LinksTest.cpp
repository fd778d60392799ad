// Which links the host page is asked to open, and how a web address is
// completed.
#include "problem/QMXLinks.h"
#include "problem/QMXProblem.h"

#include <gtest/gtest.h>

// The scheme comes back in lower case and without leading blanks, so " data:" and "JavaScript:"
// are still recognised and refused. A link with no scheme gives an empty one and may be opened. A
// colon alone does not make a scheme: in localhost:8080 a port follows it.
TEST(Links, SchemesThatMayBeOpened)
{
    const struct {
        const char *link;
        const char *scheme;
        bool mayOpen;
    } cases[] = {
        {"https://example.com/a", "https", true},
        {"HTTP://Example.com", "http", true},
        {"glossary", "", true},              // a link name the page resolves
        {"localhost:8080/rates", "", true},  // a host and its port
        {"file:///etc/passwd", "file", false},
        {"JavaScript:alert(1)", "javascript", false},
        {" data:text/html,x", "data", false},
        {"mailto:tutor@example.com", "mailto", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QMXLinks::Scheme(QString::fromLatin1(c.link)), QString::fromLatin1(c.scheme)) << c.link;
        EXPECT_EQ(QMXLinks::MayOpen(QString::fromLatin1(c.link)), c.mayOpen) << c.link;
    }
}

TEST(Links, WebAddressKeepsASchemeAndAddsHttpOtherwise)
{
    const std::pair<const char *, const char *> cases[] = {
        {"https://example.com/rates", "https://example.com/rates"},
        {"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},
        {"www.example.com/fx", "http://www.example.com/fx"},
        {"  ", ""},
    };
    for (const auto &[url, address] : cases)
        EXPECT_EQ(QMXLinks::WebAddress(QString::fromLatin1(url)), QString::fromLatin1(address)) << url;
}

TEST(Links, ProblemRefusesOtherSchemesAndLogsThem)
{
    TQMXProblem p;
    QStringList raised;
    // The hook stands for the host page and records what reaches it. A refused link must not get
    // this far; its address has to turn up in the log instead.
    p.Hooks.OnLinkClicked = [&](TQMXProblem *, const QString &name, const QString &) { raised << name; };
    for (const char *link : {"https://example.com", "file:///etc/passwd", "glossary", "javascript:alert(1)"})
        p.Hooks.DoLinkClicked(QString::fromLatin1(link), QStringLiteral("text"));
    EXPECT_EQ(raised, QStringList({"https://example.com", "glossary"}));
    const QString log = p.Log().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("file:///etc/passwd")));
    EXPECT_TRUE(log.contains(QStringLiteral("javascript:alert(1)")));
}
