// The answer key shared by the input-object base and the answers that derive
// from the named object directly: one reading rule and one message choice.
#include "platform/xml/XmlDom.h"
#include "problem/QMXSolutionsAndMessages.h"

#include <gtest/gtest.h>

namespace {

struct Key {
    TQMXSolutionsAndMessages key{[] { return std::make_unique<TQMXMessage>(); }};

    void read(const char *xmlText)
    {
        xml::XmlDocument doc = xml::XmlDocument::parse(QByteArray(xmlText));
        for (xml::XmlElement child = doc.documentElement().firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            key.ReadChild(child);
    }
    QString written()
    {
        xml::XmlDocument doc;
        xml::XmlElement root = doc.createRoot(QStringLiteral("field"));
        key.WriteXml(root);
        return QString::fromUtf8(doc.toByteArray(false));
    }
};

} // namespace

TEST(SolutionsAndMessages, WrongMessagesThatCanNeverShowAreDropped)
{
    Key k;
    k.read("<field><solution><expr>1+1</expr></solution><solution>~V1*2</solution>"
           "<msgwrong/>"                                         // no step, no condition: dropped
           "<msgwrong><expr>~S1 &gt; 3</expr></msgwrong>"         // condition only: kept
           "<msgwrong><display step=\"w\"/></msgwrong>"           // step only: kept
           "<msgright/><other/></field>");
    ASSERT_EQ(k.key.GetSolutionCount(), 2);
    EXPECT_EQ(k.key.GetSolution(1)->Text, QStringLiteral("~V1*2")); // the element's own text
    EXPECT_EQ(k.key.GetWrongMessageCount(), 2);
    EXPECT_EQ(k.key.SolutionsText(), QStringLiteral("1+1\r\n~V1*2"));
    const QString xml = k.written();
    EXPECT_EQ(xml.count(QLatin1String("<msgwrong")), 2);
    EXPECT_FALSE(xml.contains(QLatin1String("msgright"))) << xml.toStdString(); // names no step
    EXPECT_FALSE(xml.contains(QLatin1String("other")));
}

TEST(SolutionsAndMessages, TheRightMessageIsMarkedCorrectAndNothingShowsWithoutSteps)
{
    Key k;
    EXPECT_EQ(k.key.RightMessage(), nullptr);
    EXPECT_TRUE(k.key.GetRightMessage()->IsCorrectMessage);
    EXPECT_FALSE(k.key.GetDefaultWrongMessage()->IsCorrectMessage);
    int result = 7;
    EXPECT_FALSE(k.key.ShowWrongMessage(false, result));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(k.key.ShowRightMessage());
    k.key.GetDefaultWrongMessage()->Steps << QStringLiteral("old");
    k.key.RenameStep(QStringLiteral("OLD"), QStringLiteral("new"));
    EXPECT_EQ(k.key.DefaultWrongMessage()->Steps, QStringList{QStringLiteral("new")});
}
