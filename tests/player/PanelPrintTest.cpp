// PrintFull in the problem panel: missing items are loaded behind the scenes
// and stay loaded, Cancel in the progress form prints nothing, and the panel
// shows what it showed before either way.
#include "common/TestSupport.h"
#include "player/FixtureCopy.h"
#include "platform/ui/UiService.h"
#include "player/FormPrintProgress.h"
#include "player/QMXProblemPanel.h"
#include "player/TempFile.h"
#include "problem/QMXProblem.h"
#include "richtext/QMXPrinter.h"

#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::tempCopy;

class PanelPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_panel.reset(MakeProblemPanel(nullptr));
        m_panel->GetItemFile = [this](int position) {
            asked << position;
            if (onFetch)
                onFetch(position);
            return tempCopy("problem.qmx");
        };
        for (int i = 0; i < 3; ++i) {
            auto info = std::make_unique<TQMXExerciseInfo>();
            info->Position = i;
            m_panel->AddExerciseInfo(std::move(info));
        }
    }
    bool previewed() const
    {
        for (const auto &r : m_ui.requests())
            if (r.type == ScriptedUiService::Request::Modal && r.dialogClass == QLatin1String("TfrmPrintPreview"))
                return true;
        return false;
    }

    ScriptedUiService m_ui;
    ScopedUiService m_scope{&m_ui};
    std::unique_ptr<TQMXProblemPanel> m_panel;
    QList<int> asked;
    std::function<void(int)> onFetch;
};

} // namespace

TEST_F(PanelPrint, CancelLeavesThePanelOnTheItemItShowed)
{
    m_panel->StartHomework(0);
    TQMXProblem *shown = m_panel->Problem();
    QWidget *display = m_panel->DisplayPanel();
    ASSERT_TRUE(m_panel->ProblemShown());
    onFetch = [this](int position) {
        auto *progress = m_panel->findChild<TfrmPrintLoadProgress *>();
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(m_panel->CurrentIndex(), position) << "the item is loaded at its own position";
        if (position == 1)
            progress->btnCancel->click();
    };
    asked.clear();
    m_panel->PrintFull(QStringLiteral("preview"));
    EXPECT_EQ(asked, QList<int>{1}) << "loading stops after the item that was cancelled";
    EXPECT_FALSE(previewed());
    EXPECT_EQ(m_panel->Problem(), shown);
    EXPECT_TRUE(m_panel->ProblemShown());
    EXPECT_EQ(m_panel->CurrentIndex(), 0);
    EXPECT_EQ(m_panel->DisplayPanel(), display);
    EXPECT_FALSE(m_panel->Printing);
    EXPECT_TRUE(m_panel->isEnabled());
    EXPECT_EQ(m_panel->findChild<TfrmPrintLoadProgress *>(), nullptr);

    // The item loaded before the cancel stays loaded: visiting it fetches nothing.
    onFetch = nullptr;
    asked.clear();
    m_panel->GoToHomeworkItem(1);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(PanelPrint, TestItemsAreLoadedAndPreviewedWithOptionsInAnyCase)
{
    m_panel->StartTest(1);
    TQMXProblem *shown = m_panel->Problem();
    asked.clear();
    m_panel->PrintFull(QStringLiteral("PREVIEW, Scramble"));
    EXPECT_EQ(asked, (QList<int>{0, 2}));
    EXPECT_TRUE(previewed());
    EXPECT_EQ(m_panel->Problem(), shown);
    EXPECT_EQ(m_panel->CurrentIndex(), 1);
    EXPECT_FALSE(m_panel->PrintEngine().Scramble) << "cleared after printing";
    for (const auto &r : m_ui.requests())
        EXPECT_NE(r.kind, MsgKind::Error) << qPrintable(r.text);
}
