// A press on a widget that takes no keys leaves the focus where it was.
// The presses come through the window system, as a person's do: only for
// those Qt moves the focus, walking up from the widget pressed.
#include "common/WaitLimit.h"
#include "platform/ui/Focus.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool sinkAlive()
{
    const QWidgetList all = QApplication::allWidgets();
    return std::any_of(all.begin(), all.end(),
                       [](const QWidget *w) { return w->objectName() == QLatin1String("pressFocusSink"); });
}

// A window with a line edit that has the focus, and what the test adds below it.
struct Page {
    QWidget window;
    QVBoxLayout *layout = new QVBoxLayout(&window);
    QLineEdit *edit = new QLineEdit(&window);

    Page() { layout->addWidget(edit); }
    // A press at the centre of `w`, through the window.
    void press(QWidget *w)
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, w->mapTo(&window, w->rect().center()));
    }
    bool show()
    {
        window.resize(300, 300);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window, testsupport::kWaitLimitMs))
            return false;
        edit->setFocus();
        return edit->hasFocus();
    }
};

} // namespace

// The bars share the widget their presses hand the focus to. Freeing the
// bars one by one, each press on a bar still there leaves the focus in the
// edit; the shared widget goes with the last bar.
TEST(PressFocus, EveryBarKeepsTheFocusUntilTheLastIsFreed)
{
    ASSERT_FALSE(sinkAlive());
    {
        Page page;
        std::vector<std::unique_ptr<QScrollBar>> bars;
        for (int i = 0; i < 3; ++i) {
            bars.push_back(std::make_unique<QScrollBar>(Qt::Horizontal, &page.window));
            page.layout->addWidget(bars.back().get());
            Ui::keepFocusOnPress(bars.back().get());
        }
        // Asking twice changes nothing.
        Ui::keepFocusOnPress(bars.front().get());
        ASSERT_TRUE(page.show());
        while (!bars.empty()) {
            for (const auto &bar : bars) {
                page.press(bar.get());
                EXPECT_TRUE(page.edit->hasFocus())
                    << bars.size() << " bars left: a press on one moved the focus to "
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
                EXPECT_EQ(bar->focusPolicy() & Qt::TabFocus, 0) << "a bar stays out of the Tab order";
                page.edit->setFocus();
            }
            bars.erase(bars.begin());
            EXPECT_EQ(sinkAlive(), !bars.empty()) << bars.size() << " bars left";
        }
    }
    EXPECT_FALSE(sinkAlive());
}

// A press on a label inside a container that takes the keys only when given
// them goes on up through it and finds nothing to focus; Tab still reaches it.
TEST(PressFocus, AContainerGivenTheKeysOnlyByTabTakesNoneFromAPress)
{
    Page page;
    auto *container = new QWidget(&page.window);
    Ui::takeFocusOnlyWhenGiven(container);
    auto *label = new QLabel(QStringLiteral("question text"), container);
    label->resize(200, 30);
    container->setMinimumSize(200, 40);
    page.layout->addWidget(container);
    ASSERT_TRUE(page.show());
    page.press(label);
    EXPECT_TRUE(page.edit->hasFocus());
    QTest::keyClick(page.edit, Qt::Key_Tab);
    EXPECT_TRUE(container->hasFocus()) << "Tab goes on to the container";
}
