// Per-thread user-interface records: made on first use, released by the
// ending thread itself, never by another.
#include "player/ThreadUiState.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>

using namespace ThreadUiState;

TEST(ThreadUiState, AThreadThatNeverTouchedItReleasesNothing)
{
    const int before = ReleasedRecordCount();
    bool had = true;
    std::thread t([&] { had = HasThreadRecord(); });
    t.join();
    EXPECT_FALSE(had);
    EXPECT_EQ(ReleasedRecordCount(), before);
}

TEST(ThreadUiState, AnEndingThreadReleasesItsOwnRecord)
{
    const int before = ReleasedRecordCount();
    bool had = false;
    QWidget *parking = reinterpret_cast<QWidget *>(1);
    std::thread t([&] {
        ThreadTimerWindow()->setInterval(50);
        ThreadPopupList();
        parking = ParkingWindow(); // widgets live on the GUI thread only
        had = HasThreadRecord();
    });
    t.join();
    EXPECT_TRUE(had);
    EXPECT_EQ(parking, nullptr);
    EXPECT_EQ(ReleasedRecordCount(), before + 1);
}

TEST(ThreadUiState, ReleaseActsOnlyOnThreadDetach)
{
    ThreadTimerWindow();
    for (auto reason : {LibraryNotification::ProcessAttach, LibraryNotification::ThreadAttach,
                        LibraryNotification::ProcessDetach}) {
        ReleaseThreadState(reason);
        EXPECT_TRUE(HasThreadRecord());
    }
    const int before = ReleasedRecordCount();
    ReleaseThreadState(LibraryNotification::ThreadDetach);
    EXPECT_FALSE(HasThreadRecord());
    EXPECT_EQ(ReleasedRecordCount(), before + 1);
    // A later access makes a fresh record.
    EXPECT_NE(ThreadTimerWindow(), nullptr);
    EXPECT_TRUE(HasThreadRecord());
}

TEST(ThreadUiState, ParkingWindowIsMadeAgainAfterItWasDestroyed)
{
    QPointer<QWidget> first = ParkingWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(ParkingWindow(), first.data());
    delete first.data();
    QWidget *second = ParkingWindow();
    ASSERT_NE(second, nullptr);
    ReleaseThreadParkingWindow();
    EXPECT_NE(ParkingWindow(), nullptr);
}

TEST(ThreadUiState, PopupListIsPerThreadAndForgetsDestroyedMenus)
{
    QMenu menu;
    auto *gone = new QMenu;
    ThreadPopupList().add(&menu);
    ThreadPopupList().add(gone);
    delete gone;
    EXPECT_EQ(ThreadPopupList().menus(), QList<QMenu *>{&menu});
    bool otherEmpty = false;
    std::thread t([&] { otherEmpty = ThreadPopupList().isEmpty(); });
    t.join();
    EXPECT_TRUE(otherEmpty);
    ReleaseThreadPopupList();
    EXPECT_TRUE(ThreadPopupList().isEmpty()); // a fresh list; the menu stays with its owner
}

TEST(ThreadUiState, SafePerformDeliversOnlyInTheOwningThread)
{
    QWidget parent;
    auto *child = new QWidget(&parent);
    int delivered = 0;
    auto message = [&]() -> long {
        ++delivered;
        return 42;
    };
    EXPECT_EQ(SafePerform(child, message), 42);
    EXPECT_EQ(delivered, 1);
    long fromThread = -1;
    std::thread t([&] { fromThread = SafePerform(child, message); });
    t.join();
    EXPECT_EQ(fromThread, 0); // a windowless control of another thread gets nothing
    EXPECT_EQ(delivered, 1);
}

TEST(ThreadUiState, HintIsReleasedOnlyByTheThreadThatShowedIt)
{
    NoteHintShown();
    bool otherReleased = true;
    std::thread t([&] { otherReleased = ReleaseThreadHintWindow(); });
    t.join();
    EXPECT_FALSE(otherReleased);
    EXPECT_TRUE(ReleaseThreadHintWindow());
    EXPECT_FALSE(ReleaseThreadHintWindow()); // released once

    std::thread t2([] { NoteHintShown(); });
    t2.join(); // that thread's end released its hint
    EXPECT_FALSE(ReleaseThreadHintWindow());
}
