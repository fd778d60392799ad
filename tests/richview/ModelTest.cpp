// Item model and style sheet: paragraph rules on insertion, ranges, walking
// controls through tables, lookups.
#include "richview/RichTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

using namespace rv;

// Builds up one row of items, a, b, table, c, and checks the flags after each append. The numbers
// expected further down depend on that order.
TEST(Model, InsertionKeepsParagraphRules)
{
    RVData d;
    auto first = std::make_unique<TextItem>(QStringLiteral("a"));
    first->sameAsPrev = true; // the first item always starts a paragraph
    d.append(std::move(first));
    EXPECT_FALSE(d.item(0)->sameAsPrev);

    d.item(0)->paraNo = 3;
    // Style 0 is passed here, but the item is told to continue the line, so it ends up with the 3
    // set on item 0.
    rvtest::addText(d, QStringLiteral("b"), 0, false, 0);
    EXPECT_EQ(d.item(1)->paraNo, 3) << "continuing items take the paragraph's style";

    d.append(std::make_unique<TableItem>(1, 1));
    rvtest::addText(d, QStringLiteral("c"), 0, false);
    EXPECT_FALSE(d.item(3)->sameAsPrev) << "nothing continues a table";
    EXPECT_TRUE(d.item(2)->isFullWidth());

    // The first paragraph holds items 0 and 1. Its end is one past its last item, so the expected
    // 2 is the table's index.
    EXPECT_EQ(d.paragraphStart(1), 0);
    EXPECT_EQ(d.paragraphEnd(0), 2);
    d.remove(1, 2);
    EXPECT_EQ(d.count(), 2);
    // Two items are left, a and c. With the second argument left out, both go, not just item 0.
    d.remove(0);
    EXPECT_TRUE(d.isEmpty());
}

TEST(Model, ControlsAreWalkedThroughTablesAndOwnedByTheirItems)
{
    RVData d;
    auto *a = new QLineEdit;
    rvtest::addControl(d, a, true);
    auto t = std::make_unique<TableItem>(2, 2);
    auto *b = new QLineEdit;
    auto *c = new QLineEdit;
    rvtest::addControl(t->cell(0, 1)->data, b, true);
    auto inner = std::make_unique<TableItem>(1, 1);
    rvtest::addControl(inner->cell(0, 0)->data, c, true);
    // Puts c two levels down, so the walk has to enter a table inside a table's cell.
    t->cell(1, 0)->data.append(std::move(inner));
    d.append(std::move(t));

    std::vector<QWidget *> seen;
    forEachControl(d, [&](ControlItem &ci, const ItemLocation &) {
        seen.push_back(ci.control());
        return true;
    });
    // Document order: the top-level control first, then the cells row by row, (0, 1) before (1,
    // 0).
    EXPECT_EQ(seen, (std::vector<QWidget *>{a, b, c}));
    const ItemLocation loc = findControl(d, c);
    ASSERT_TRUE(loc);
    // The index counts within the innermost cell's data, where c is the only item, not within d.
    EXPECT_EQ(loc.index, 0);
    EXPECT_NE(loc.data, &d);
    EXPECT_NE(loc.data->cell, nullptr);
    EXPECT_FALSE(findControl(d, nullptr));

    QPointer<QWidget> pa(a), pb(b);
    delete pa.data(); // deleted by someone else: the item becomes empty
    EXPECT_EQ(static_cast<ControlItem *>(d.item(0))->control(), nullptr);
    d.clear();
    // No event loop runs in the test, so deletions put off with deleteLater are carried out here,
    // before pb is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pb.isNull()) << "items delete their controls";
}

TEST(Model, ControlTakesItsTextStyle)
{
    StyleSheet sheet;
    TextStyle bold;
    bold.styleName = QStringLiteral("Bold");
    bold.bold = true;
    bold.size = 14;
    bold.color = clRed;
    sheet.textStyles.push_back(bold);
    auto *edit = new QLineEdit;
    ControlItem item(edit, 1);
    item.applyTextStyle(sheet);
    EXPECT_TRUE(edit->font().bold());
    // 14 points at 96 pixels per inch are 14 * 96 / 72 = 18.67, rounded to 19 pixels.
    EXPECT_EQ(edit->font().pixelSize(), 19);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST(Styles, LookupEqualityAndSimilarity)
{
    StyleSheet sheet;
    TextStyle link;
    link.styleName = QStringLiteral("Jump1");
    link.jump = true;
    link.underline = true;
    link.color = clBlue;
    sheet.textStyles.push_back(link);
    // Names match whatever their case. The result is 1 because a new sheet already has its own
    // style 0.
    EXPECT_EQ(sheet.findTextStyleByName(QStringLiteral("jump1")), 1);
    EXPECT_EQ(sheet.findTextStyleByName(QStringLiteral("nope")), -1);
    EXPECT_EQ(sheet.findParaStyleByName(QStringLiteral("NORMAL")), 0);
    EXPECT_EQ(&sheet.text(99), &sheet.textStyles[0]) << "bad numbers fall back to style 0";
    EXPECT_EQ(sheet.list(0), nullptr);

    StyleSheet copy = sheet;
    EXPECT_TRUE(copy == sheet);
    copy.textStyles[1].size = 11;
    EXPECT_FALSE(copy == sheet);

    TextStyle nearLink = link;
    nearLink.size = 11;
    // nearLink differs from link in size alone, but from style 0 also in jump, underline and
    // colour. A higher value means a closer match.
    EXPECT_GT(similarity(nearLink, link), similarity(nearLink, sheet.textStyles[0]));
    EXPECT_TRUE(link.hasHoverLook() == false);
    link.hoverColor = clRed;
    EXPECT_TRUE(link.hasHoverLook());

    const TextStyle defaults;
    EXPECT_EQ(defaults.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(defaults.size, 10);
    EXPECT_EQ(defaults.color, clWindowText);
    const ListLevel level;
    EXPECT_EQ(level.formatString, QString(QChar(0xB7)));
    EXPECT_EQ(level.firstIndent, 10);
}

TEST(Styles, ColoursKeepTheirDocumentForm)
{
    EXPECT_EQ(toQColor(rgb(0x11, 0x22, 0x33)), QColor(0x11, 0x22, 0x33));
    // Red is the lowest byte: 0x00BBFFFF has red FF, green FF and blue BB, the reverse of the
    // usual RRGGBB order.
    EXPECT_EQ(toQColor(0x00BBFFFF), QColor(0xFF, 0xFF, 0xBB)) << "0x00BBGGRR";
    EXPECT_FALSE(toQColor(clNone).isValid());
    EXPECT_EQ(toQColor(clWindow), QColor(Qt::white));
    EXPECT_EQ(toQColor(clWindowText), QColor(Qt::black));
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), rgb(1, 2, 3));
}
