// The records of placed controls: kept in placing order, found by their
// control, and dropped with it, with the control's other records and the
// records of controls that are gone.
#include "problem/QMXControlList.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<TQMXControlInfo> record(QWidget *control, const QString &path = {})
{
    auto info = std::make_unique<TQMXControlInfo>();
    info->Control = control;
    info->PropPath = path;
    return info;
}

QStringList paths(const TQMXControlList &list)
{
    QStringList out;
    for (const auto &r : list.Records())
        out << r->PropPath;
    return out;
}

} // namespace

TEST(ControlList, DroppingAControlKeepsTheOrderOfTheRest)
{
    QWidget a, b, c;
    TQMXControlList list;
    list.Add(record(&a, "a"));
    list.Add(record(&b, "b1"));
    list.Add(record(&c, "c"));
    list.Add(record(&b, "b2"));
    list.Add(record(nullptr, "none")); // placed without a control
    EXPECT_EQ(list.Find(&b)->PropPath, "b1") << "the first record in placing order";

    list.Remove(&b);
    EXPECT_EQ(paths(list), QStringList({"a", "c"})) << "every record of b, and the one without a control";
    EXPECT_EQ(list.Find(&b), nullptr);
    EXPECT_EQ(list.Find(&c), list.At(1));
    EXPECT_EQ(list.Count(), 2);

    list.Remove(&b); // a second notice changes nothing
    list.Add(record(&b, "b3"));
    EXPECT_EQ(paths(list), QStringList({"a", "c", "b3"}));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Find(&a), nullptr);
}

TEST(ControlList, ARecordWhoseControlIsGoneIsNeverFoundAndLeavesWithItsNotice)
{
    TQMXControlList list;
    auto *gone = new QWidget;
    QWidget kept;
    list.Add(record(gone, "gone"));
    list.Add(record(&kept, "kept"));
    const QObject *address = gone;
    delete gone; // no notice reaches the list yet
    EXPECT_EQ(list.Find(address), nullptr);
    EXPECT_EQ(list.Count(), 2);
    list.Remove(address);
    EXPECT_EQ(paths(list), QStringList({"kept"}));
}

TEST(ControlList, FreeingThousandsOfControlsDropsEachRecordOnce)
{
    // The manager's records follow the controls' free notices: a page torn
    // down control by control leaves nothing behind and the rest in order.
    TQMXProblem problem;
    TQMXObjectManager &manager = *problem.ObjectManager();
    std::vector<std::unique_ptr<QWidget>> controls;
    for (int i = 0; i < 3000; ++i) {
        controls.push_back(std::make_unique<QWidget>());
        manager.AddControlInfo(record(controls.back().get(), QString::number(i)));
    }
    for (size_t i = 0; i < controls.size(); i += 2)
        controls[i].reset();
    ASSERT_EQ(manager.GetControlCount(), 1500);
    for (int i = 0; i < 1500; ++i)
        ASSERT_EQ(manager.GetControlInfo(i)->PropPath, QString::number(2 * i + 1));
    EXPECT_EQ(manager.FindControlInfo(controls[1].get()), manager.GetControlInfo(0));
    controls.clear();
    EXPECT_EQ(manager.GetControlCount(), 0);
}
