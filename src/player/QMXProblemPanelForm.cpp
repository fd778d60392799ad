// The problem panel's updates: the frame (colours, bars, banner, points),
// the learning-aide row, the action buttons by the problem's state, the
// status line, the exercise arrows and question labels; and its handlers:
// buttons, Enter, the popup menu and the about box.
#include "player/QMXProblemPanel.h"

#include "platform/richview/RVStyle.h"

#include "player/PanelNumbers.h"
#include "platform/ui/UiService.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// UpdateStatusLine compares the status text with this whole string to choose red over grey, so the
// wording here and the wording that ComputeStatus returns must stay identical or the prompt loses
// its colour.
const char *const kSelectHint = "Please select a hint to continue.";
// The X11 key symbol of the right Shift key.
constexpr quint32 kXkShiftR = 0xffe2;

// Tool tips render markup; texts from the page or the server are shown as
// they stand.
QString plainToolTip(const QString &text)
{
    // The qt tag makes Qt treat the tip as rich text, so the escaped entities are turned back into
    // characters: "a < b" travels as "a &lt; b" and shows as typed. Empty text stays empty,
    // because a wrapped empty string would no longer count as having no tip.
    return text.isEmpty() ? QString() : QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

} // namespace

// Runs an action started by the user and turns its exceptions into an error box, since an
// exception must not travel out through Qt's event loop. The rest of the action is skipped after a
// throw, and whatever it had already changed stays changed. Exceptions of other types still pass
// through.
void TQMXProblemPanel::Guarded(const std::function<void()> &op)
{
    try {
        op();
    } catch (const QbException &e) {
        Ui::service().messageDlg(e.message(), MsgKind::Error, mbOK, {}, this);
    } catch (const std::exception &e) {
        Ui::service().messageDlg(QString::fromUtf8(e.what()), MsgKind::Error, mbOK, {}, this);
    }
}

// ---------------------------------------------------------------- frame

void TQMXProblemPanel::UpdateFrame()
{
    // Without the bottom bar there is no form to update yet, so an early call does nothing.
    if (!m_bottom)
        return;
    TQMXProblem *p = Problem();
    // The aide row is chosen before the layout at the end of this method, which needs to know what
    // the row holds.
    UpdateAides();
    const bool socratic = p && p->ProblemType == qmxSocraticEx;
    // A Socratic exercise with neither tool buttons nor a drawing grapher needs no tool column, so
    // the right side shrinks to a 10 pixel margin; in all other cases it is 65 wide.
    m_right->resize(socratic && !p->ShowToolButtons && !p->ObjectManager()->HasSDGrapher() ? 10 : 65, height());
    m_topPanel->setVisible(p && p->ProblemType != qmxSampleProblem);
    const bool testList = TestMode && HasItemProblems();
    // In a test the navigator goes away on the summary page, where no question is current;
    // elsewhere it needs at least two items to move between.
    if (m_nav)
        m_nav->setVisible(testList ? CurrentIndex() >= 0 : ItemCount() > 1);
    // Read after the navigator's own visibility has been set. The border and the navigator exclude
    // each other, and the same stored value decides below whether the current question is marked.
    m_navigatorShown = TestNavigatorVisible();
    m_bottomBorder->setVisible(!m_navigatorShown);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, TestMode ? QColor(225, 238, 246) : QColor(242, 236, 222));
    setPalette(pal);
    // The picture reads its look from a dynamic property; changing one does not repaint a widget,
    // hence the explicit update.
    m_topPicture->setProperty("testPicture", TestMode);
    m_topPicture->update();

    m_topShows.Points = socratic;
    if (socratic) {
        UpdatePointDetails();
        m_remaining->setText(QString::number(p->GetSocraticPointsLeft()));
        m_possible->setText(QString::number(p->GetSocraticMaxPoints()));
    }

    m_bannerTitle = setting(QStringLiteral("BannerTitle")).toString();
    m_banner->setToolTip(plainToolTip(m_bannerTitle));

    if (testList) {
        // A current index below 0 means the summary page: SubmitTest and ShowHandedIn set it to -1
        // before showing that page. The count, completed and statistics labels all describe a
        // single question's place, so they go together.
        const bool summary = CurrentIndex() < 0;
        m_topShows.Completed = m_topShows.Count = m_topShows.Stats = !summary;
        if (m_topShows.Count)
            m_curQuestion->setText(QStringLiteral("%1 of %2").arg(CurrentIndex() + 1).arg(ItemCount()));
        // The clock shows with the first question; the control's clock
        // step then keeps it going.
        if (!summary && !ReviewMode() && m_clockText.isEmpty())
            ShowClock(setting(QStringLiteral("TimeSpent"), 0).toInt());
    } else {
        // The result picture may stay for a homework item under review when the settings give no
        // submit URL. In the other cases outside a test list it is hidden here, and
        // UpdateStatusLine decides later whether to bring it back.
        const bool reviewedHomework =
            HomeworkMode && hasItem() && p && p->Modes.ReviewMode && !boolSetting("HasSubmitURL");
        if (!reviewedHomework)
            m_result->hide();
        // Outside a test list there is no running time to show; -1 is also what ShowSummaryPage
        // passes.
        ShowClock(-1);
    }
    LayoutForm();
    // After the layout, which gives the navigator its room.
    if (m_navigatorShown)
        m_nav->SetCurrent(CurrentIndex());
}

void TQMXProblemPanel::UpdateAides()
{
    // Which aides the problem and the settings ask for; the form's layout
    // places them (PlaceAides).
    TQMXProblem *p = Problem();
    // Emptied before the early return, so that a test or a sample problem does not keep the aides
    // of the exercise shown before it.
    m_aideRow.clear();
    m_aideRowShown = p && p->ProblemType != qmxSampleProblem && !TestMode;
    if (!m_aideRowShown)
        return;
    // Finds the button by its command. The callers below use the result without a check, so each
    // command named here needs a button in m_aides.
    auto aide = [&](const char *command) {
        for (TAideButton *b : m_aides)
            if (b->Command() == QLatin1String(command))
                return b;
        // The cast gives both returns the same type, which the lambda needs for its return type to
        // be deduced.
        return static_cast<TAideButton *>(nullptr);
    };
    // The order of these additions is the order on screen from left to right. It is also a
    // ranking: PlaceAides drops from the end, so the aides added last are the first to go in a
    // narrow bar.
    if (boolSetting("ShowTextBook") && GetMediaCount(QStringLiteral("text")) > 0)
        m_aideRow << aide("text");
    if (boolSetting("ShowAskInstructor") && !boolSetting("HideAskMyInstructor"))
        m_aideRow << aide("mail");
    if (boolSetting("ShowPrint"))
        m_aideRow << aide("print");
    // AlwaysShowSpreadSheet overrides both the ordinary setting and the need for a spreadsheet
    // among the media.
    if ((boolSetting("ShowSpreadSheet") && GetMediaCount(QStringLiteral("spreadsheet")) > 0) ||
        boolSetting("AlwaysShowSpreadSheet"))
        m_aideRow << aide("spreadsheet");
    // A drawing answer offers a grapher to sketch on before answering.
    if (boolSetting("ShowGrapher") && p->ObjectManager() && p->ObjectManager()->HasSDGrapher())
        m_aideRow << aide("sagrapher");
    if (HasGuidedSolution() && !boolSetting("HideGuidedSolution")) {
        TAideButton *b = aide("guidedsolution");
        // The button keeps its place for other problem types but is greyed out, so the row does
        // not shift when the type changes.
        b->setEnabled(p->ProblemType == qmxExercise);
        m_aideRow << b;
    }
    if (HasSampleProblem() && !boolSetting("HideSampleProblem"))
        m_aideRow << aide("sampleproblem");
}

// The argument room is the x position the row may not pass. With edge pictures 5 wide, three aides
// 30 wide and a room of 80, x starts at 13, then reaches 43 and 73; the third would end at 103, so
// two aides are shown.
void TQMXProblemPanel::PlaceAides(int room)
{
    // The row runs left to right from x = 3 between its edge pictures. In a
    // bar too narrow for it the action buttons keep their place at the
    // right: the aides that would reach them are left out from the row's
    // end, and the whole row when not one of them fits.
    for (TAideButton *b : m_aides)
        b->hide();
    m_aideLeft->hide();
    m_aideRight->hide();
    if (!m_aideRowShown)
        return;
    // Both edge pictures are counted before the first aide, so the right one is sure of its place
    // once the aides have been chosen.
    int x = 3 + m_aideLeft->width() + m_aideRight->width();
    int fit = 0;
    while (fit < m_aideRow.size() && x + m_aideRow[fit]->width() <= room)
        x += m_aideRow[fit++]->width();
    // The first test covers a bar too narrow even for the edges. An empty row with enough room
    // still draws the two edge pictures side by side.
    if (x > room || (fit == 0 && !m_aideRow.isEmpty()))
        return;
    x = 3;
    auto place = [&](QWidget *w) {
        w->move(x, 5);
        w->show();
        x += w->width();
    };
    place(m_aideLeft);
    for (int i = 0; i < fit; ++i)
        place(m_aideRow[i]);
    place(m_aideRight);
}

QStringList TQMXProblemPanel::ShownAides() const
{
    // isHidden tells whether a button itself was hidden, so the answer is right even while the
    // whole panel is off screen. Sorting by x gives the order seen on screen instead of the order
    // in m_aides.
    QStringList out;
    QList<TAideButton *> shown;
    for (TAideButton *b : m_aides)
        if (!b->isHidden())
            shown << b;
    std::sort(shown.begin(), shown.end(), [](TAideButton *a, TAideButton *b) { return a->x() < b->x(); });
    for (TAideButton *b : shown)
        out << b->Command();
    return out;
}

void TQMXProblemPanel::AideClicked(const QString &command)
{
    // Three commands open something in the panel itself and the rest go to LearningAide under
    // their own name. Holding Ctrl turns print into a preview.
    Guarded([&] {
        if (command == QLatin1String("guidedsolution"))
            OpenGuidedSolution(true);
        else if (command == QLatin1String("sampleproblem"))
            OpenSampleProblem(QString());
        else if (command == QLatin1String("sagrapher"))
            OpenStandAloneGrapher();
        else if (command == QLatin1String("print") && (QGuiApplication::keyboardModifiers() & Qt::ControlModifier))
            LearningAide(QStringLiteral("print_preview"));
        else
            LearningAide(command);
    });
}

// ---------------------------------------------------------------- buttons

void TQMXProblemPanel::UpdateButtons()
{
    if (!m_bottom)
        return;
    TQMXProblem *p = Problem();
    // All the facts the choice of buttons depends on are collected here and PlanActionButtons
    // decides from them alone. Without a problem the fields set under the test for p keep their
    // defaults.
    TPanelButtonInputs in;
    in.TestMode = TestMode;
    in.HomeworkMode = HomeworkMode;
    in.HasProblem = p != nullptr;
    in.HasItemProblems = HasItemProblems();
    in.PanelReviewMode = ReviewMode();
    in.AllowReview = boolSetting("AllowReview");
    in.HandedIn = boolSetting("HandedIn");
    in.ShowPrint = boolSetting("ShowPrint");
    in.NoRetries = boolSetting("NoRetries");
    in.GuidedActive = GuidedSolutionActive();
    if (p) {
        in.State = p->State;
        in.Type = p->ProblemType;
        in.ProblemReview = p->Modes.ReviewMode;
        in.HomeworkReview = IsHomeworkReview();
        in.IsAlgorithmic = IsAlgorithmic(*p);
        in.PointMultiplier = p->PointMultiplier;
    }
    m_plan = PlanActionButtons(in);
    // This loop only hides. Buttons in the plan are shown by PlaceBottomBar, once they have their
    // new position, so none appears at an old one.
    for (int i = 0; i < PanelButtonCount; ++i)
        if (!m_plan.Has(TPanelButton(i)))
            m_buttons[size_t(i)]->hide();
    TPictureButton *similar = ActionButton(TPanelButton::SimilarExercise);
    // ButtonClicked reads this keyword to choose between a retry for half the points and a fresh
    // similar exercise. It is set on every update, because a keyword left from an earlier problem
    // would send the click the wrong way.
    similar->Keyword = m_plan.SimilarRetry50 ? QStringLiteral("retry50") : QString();
    similar->update();
    if (p) {
        const bool all = p->AllAnswered();
        bool check = all;
        // For a Socratic exercise, answers being filled in is not enough: the problem must also be
        // waiting for input, have a current step and accept input at this moment.
        if (p->ProblemType == qmxSocraticEx)
            check = p->State == psWaitingInput && all && p->CurrentStep && p->AcceptsInput();
        ActionButton(TPanelButton::CheckAnswer)->setEnabled(check);
        ActionButton(TPanelButton::StartOver)->setEnabled(p->Answered || p->AnyAnswered());
    }
    m_submitHomework->setVisible(HomeworkMode && boolSetting("HasSubmitURL"));
    PlaceTopBar();
    if (m_plan.HideMarker)
        m_marker->hide();
    // Needs the new m_plan. The status line follows and may lay out the whole form again if its
    // text has changed.
    PlaceBottomBar();
    UpdateStatusLine();
    m_bottom->update();
    if (m_nav)
        m_nav->update();
}

void TQMXProblemPanel::PlaceBottomBar()
{
    // Several updates end here, so the call must be harmless before the bar and the clock exist.
    if (!m_bottom || !m_clock)
        return;
    // The widths wanted by the buttons, the clock and the strip are gathered first, PlanBottomBar
    // shares out the bar, and the rest of the method applies the result. Sizes needed for the plan
    // must therefore be settled before it is called.
    TBottomBarParts parts;
    parts.Width = m_bottom->width();
    // The entries follow m_plan.Buttons, and the loop after the plan pairs the two lists by index;
    // skipping an entry here would give buttons each other's places.
    for (TPanelButton b : m_plan.Buttons)
        parts.Buttons.push_back({ActionButton(b)->PictureWidth(), ActionButton(b)->LeastWidth()});
    if (!m_clockText.isEmpty()) {
        parts.Clock = m_clockWidth;
        parts.ClockShort = m_clockShortWidth;
    }
    // Asks for the strip's own hidden flag, not whether it is on screen, so the bar can be laid
    // out before the panel is shown.
    const bool arrows = !m_arrowStrip->isHidden();
    if (arrows)
        parts.Strip = SizeArrowStrip();
    else if (TestNavigatorVisible())
        parts.Strip = m_nav->LeastWidth();
    const TBottomBarPlan plan = PlanBottomBar(parts);
    for (size_t i = 0; i < m_plan.Buttons.size(); ++i) {
        const TPanelButton b = m_plan.Buttons[i];
        TPictureButton *button = ActionButton(b);
        button->setGeometry(plan.Buttons[i].x, b == TPanelButton::SimilarExercise ? 2 : 5, plan.Buttons[i].width,
                            button->height());
        button->show();
    }
    m_clockIcon->setVisible(plan.ClockIcon.Shown());
    m_clock->setVisible(plan.Clock.Shown());
    if (plan.Clock.Shown()) {
        // When just the short clock fits, the full text moves to the tool tip. It may hold markup,
        // so it is reduced to plain text first.
        m_clock->setText(plan.ClockShort ? m_clockShortText : m_clockText);
        m_clock->setToolTip(plan.ClockShort ? QTextDocumentFragment::fromHtml(m_clockText).toPlainText() : QString());
        m_clock->setGeometry(plan.Clock.x, m_clock->y(), plan.Clock.width, m_clock->height());
        m_clock->raise();
    }
    // The strip centred in the bar, within its room; the aides have what is
    // left of the room before it.
    const TBarSpan room = plan.Room;
    // Centres on the whole bar, then pushes the strip back into its room. With a bar of 800, a
    // strip of 200 and a room from 10 to 450, the centred x of 300 becomes 250. If the room is
    // narrower than the strip, the room's left edge wins.
    const auto centre = [&](QWidget *strip, int y) {
        const int centred = (m_bottom->width() - strip->width()) / 2;
        strip->move(std::max(room.x, std::min(centred, room.End() - strip->width())), y);
    };
    if (arrows) {
        // The strip's width and one gap are held back from the aides, so there is always space for
        // the strip after them.
        PlaceAides(room.End() - m_arrowStrip->width() - kBarGap);
        // QRect's right() is the last pixel inside, hence the + 1. A hidden right edge picture
        // means the whole row was left out. Because of the space held back above, moving the strip
        // to this point cannot push it past the end of the room.
        const int aidesEnd = m_aideRight->isHidden() ? 0 : m_aideRight->geometry().right() + 1 + kBarGap;
        centre(m_arrowStrip, 0);
        if (m_arrowStrip->x() < aidesEnd)
            m_arrowStrip->move(aidesEnd, 0);
    } else {
        PlaceAides(room.End());
    }
    if (TestNavigatorVisible()) {
        // Given before centring, which works from the navigator's width at that moment.
        m_nav->SetRoom(room.width);
        centre(m_nav, 4);
    }
}

void TQMXProblemPanel::UpdateStatusLine()
{
    if (Printing)
        return;
    const TStatus s = ComputeStatus();
    const QString &text = s.Text;
    // Must be compared before setText, or the two would always be equal.
    const bool relayout = text != m_status->text();
    m_status->setText(text);
    m_status->setStyleSheet(text == QLatin1String(kSelectHint) ? QStringLiteral("color: rgb(255,0,0);")
                                                               : QStringLiteral("color: rgb(127,127,127);"));
    const auto image = TResultImage(s.Image);
    m_result->SetImage(image);
    m_result->setToolTip(plainToolTip(s.ImageHint));
    // True when the picture is about to appear or disappear: hidden with an image to show gives
    // true, hidden with none gives false. It has to be worked out before setVisible changes the
    // flag.
    const bool resultMoved = m_result->isHidden() != (image == TResultImage::None);
    m_result->setVisible(image != TResultImage::None);
    // A new text may need another number of lines; the result picture takes
    // its room in the top bar.
    if (relayout)
        LayoutForm();
    else if (resultMoved)
        PlaceTopBar();
}

void TQMXProblemPanel::ButtonClicked(TPanelButton b)
{
    using B = TPanelButton;
    // The whole choice runs inside Guarded, so callers such as HandleKey need no protection of
    // their own.
    Guarded([&] {
        switch (b) {
        case B::CheckAnswer:
        case B::Continue: CheckAnswer(); break;
        case B::StartOver:
            // The button's enabled state dates from the last update, so the problem is looked up
            // again here.
            if (TQMXProblem *p = Problem())
                p->ClearInputs();
            break;
        case B::SimilarExercise:
            if (ActionButton(B::SimilarExercise)->Keyword == QLatin1String("retry50"))
                RestartForHalfPoints();
            else
                SimilarExercise();
            break;
        case B::BackToEx: SimilarExercise(); break;
        case B::Done:
            if (OnDone)
                OnDone();
            break;
        case B::ChooseHint: ChooseHintClicked(); break;
        // This route asks about incomplete questions first and then goes on to SubmitTest(false),
        // as opposed to running out of time.
        case B::SubmitTest: ConfirmSubmitTest(); break;
        case B::ReviewTest: ReviewTest(); break;
        case B::ShowAnswer: RevealAnswers(); break;
        case B::CheckAnswerTest: CheckTestItemAnswer(); break;
        case B::Reload: Reload(); break;
        case B::PrintSummary: LearningAide(QStringLiteral("printsummary")); break;
        case B::PrintQuestion:
            LearningAide(QGuiApplication::keyboardModifiers() & Qt::ControlModifier ? QStringLiteral("printpreview")
                                                                                     : QStringLiteral("print"));
            break;
        }
    });
}

// ---------------------------------------------------------------- navigation

void TQMXProblemPanel::UpdateNavigator()
{
    if (!m_arrowStrip)
        return;
    if (TestMode) {
        m_arrowStrip->hide();
        // The arrows and the test navigator share the same place in the bar, so one is put away
        // before the other is set up.
        UpdateTestNavigator();
        return;
    }
    FreeTestNavigator();
    const int count = ItemCount();
    const int pos = CurrentIndex();
    // Set before PlaceBottomBar at the end, which reads this flag to decide whether to reserve
    // room for the arrows.
    m_arrowStrip->setVisible(count > 0);
    if (count == 0)
        return;
    const TQMXExerciseInfo *info = CurrentExerciseInfo();
    const bool ordinals = boolSetting("UseOrdinals");
    // Homework and ordinal lists show the position, so index 2 reads "3". The long title goes into
    // the tool tip for ordinals outside homework; otherwise the short title is the label and needs
    // no tip.
    if (HomeworkMode || ordinals) {
        m_exLabel->setText(QString::number(pos + 1));
        m_exLabel->setToolTip(plainToolTip(ordinals && !HomeworkMode && info ? info->LongTitle() : QString()));
    } else {
        m_exLabel->setText(info ? info->ShortTitle() : QString());
        m_exLabel->setToolTip(QString());
    }
    // The arrows stop at the ends of the list: with 5 items, index 0 disables the left one and
    // index 4 the right one.
    m_exLeft->setEnabled(pos > 0);
    m_exRight->setEnabled(pos < count - 1);
    // A new label may have a new width, so the strip has to be measured and centred again.
    PlaceBottomBar();
}

// Fits the strip to its label, which is at least 20 wide, with 5 pixels on either side. With
// arrows 20 wide and a label of 12, the label gets 20 and starts at 25, the right arrow starts at
// 50 and the strip is 70 wide.
int TQMXProblemPanel::SizeArrowStrip()
{
    m_exLabel->adjustSize();
    const int labelWidth = std::max(m_exLabel->width(), 20);
    const int width = m_exLeft->width() + m_exRight->width() + labelWidth + 10;
    m_arrowStrip->resize(width, 33);
    m_exLeft->move(0, 5);
    m_exLabel->setGeometry(m_exLeft->width() + 5, 5, labelWidth, 22);
    m_exRight->move(width - m_exRight->width(), 5);
    return width;
}

void TQMXProblemPanel::UpdateQuestionInfo()
{
    if (!m_curQuestion)
        return;
    const TQMXExerciseInfo *current = CurrentExerciseInfo();
    // Without a current exercise the labels keep what they show, as there is no question to
    // describe.
    if (ItemCount() == 0 || !current)
        return;
    UpdateNavigator();
    const int count = ItemCount();
    m_curQuestion->setText(QStringLiteral("%1 of %2").arg(CurrentIndex() + 1).arg(count));
    m_topShows.Count = true;
    TQMXProblem *p = Problem();
    const bool socratic = p && p->ProblemType == qmxSocraticEx;
    const bool review = ReviewMode();
    m_topShows.Completed = !socratic;
    int correct = 0, done = 0;
    for (int i = 0; i < count; ++i) {
        const TQMXExerciseInfo *info = ExerciseInfo(i);
        // Full marks count as correct, and a score of 0 or more counts as answered; a negative
        // score means no answer yet. Three items worth 2 with scores 2, 1 and -1 give one correct
        // and two done. AnsweredCount uses the same rule for answered items.
        if (info->Score == info->Points)
            ++correct;
        if (info->Score >= 0)
            ++done;
    }
    if (!TestMode)
        m_completed->setText(QStringLiteral("%1 Correct").arg(correct));
    else if (review)
        m_completed->setText(QStringLiteral("Total Questions: %1").arg(count));
    else
        m_completed->setText(QStringLiteral("%1 of %2 completed").arg(done).arg(count));
    m_topShows.Stats = (TestMode || HomeworkMode) && !socratic;
    if (m_topShows.Stats) {
        const int points = current->Points;
        // An unanswered question has a negative score, so in review it is raised to 0 and reads "0
        // of 2 pts".
        if (review)
            SetStatsText(QStringLiteral("%1 of %2 %3")
                                 .arg(FormatScoreText(std::max(0.0, current->Score)))
                                 .arg(points)
                                 .arg(points > 1 ? QStringLiteral("pts") : QStringLiteral("pt")));
        else
            SetStatsText(QStringLiteral("This question is worth %1 %2")
                                 .arg(points)
                                 .arg(points > 1 ? QStringLiteral("points") : QStringLiteral("point")));
    }
    // The flags in m_topShows and the texts above decide what the top bar holds and how wide it
    // is, so it is placed after they are all set.
    PlaceTopBar();
    if (m_bottom)
        m_bottom->update();
    if (m_nav)
        m_nav->SetCurrent(CurrentIndex());
}

// ---------------------------------------------------------------- keys and menu

void TQMXProblemPanel::SubmitCheck() { HandleKey(Qt::Key_Return, Qt::NoModifier); }

void TQMXProblemPanel::HandleKey(int key, Qt::KeyboardModifiers)
{
    // Key_Enter is the one on the number pad. The modifiers are ignored, so Shift+Enter acts like
    // Enter.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    TQMXProblem *p = Problem();
    if (!p)
        return;
    using B = TPanelButton;
    // Enter must not do what a click could not: the button has to be in the current plan and
    // enabled.
    auto usable = [this](B b) { return m_plan.Has(b) && ActionButton(b)->isEnabled(); };
    if (p->State == psWaitingInput || p->State == psPaused) {
        // Both buttons lead to CheckAnswer, so either one being usable is enough.
        if (usable(B::Continue) || usable(B::CheckAnswer))
            Guarded([this] { CheckAnswer(); });
    } else if (p->State == psComplete) {
        // A homework item holds the student's graded work: a stray Enter
        // (one more after closing the last message) must not start a blank
        // attempt that is posted over it. Its buttons still do what the
        // course allows.
        if (HomeworkMode)
            return;
        // The first button of the plan in this order wins, so one Enter starts one action. Going
        // through ButtonClicked keeps the half points retry and the error handling.
        if (m_plan.Has(B::SimilarExercise))
            ButtonClicked(B::SimilarExercise);
        else if (m_plan.Has(B::BackToEx))
            ButtonClicked(B::BackToEx);
        else if (m_plan.Has(B::Done))
            ButtonClicked(B::Done);
    }
}

void TQMXProblemPanel::keyPressEvent(QKeyEvent *e)
{
    // Qt reports both Shift keys as Key_Shift; the native key symbol tells the right one from the
    // left.
    if (e->key() == Qt::Key_Shift && e->nativeVirtualKey() == kXkShiftR)
        m_rightShift = true;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        HandleKey(e->key(), e->modifiers());
        // Enter ends here and is not passed to the base class or a parent, which could act on it a
        // second time.
        e->accept();
        return;
    }
    TQMXProblemPanelBase::keyPressEvent(e);
}

void TQMXProblemPanel::keyReleaseEvent(QKeyEvent *e)
{
    // The release of either Shift clears the flag, so it cannot stay set by mistake of side.
    if (e->key() == Qt::Key_Shift)
        m_rightShift = false;
    TQMXProblemPanelBase::keyReleaseEvent(e);
}

void TQMXProblemPanel::contextMenuEvent(QContextMenuEvent *e)
{
    // popup returns at once, so the event is accepted while the menu is still open.
    popupMenu()->popup(e->globalPos());
    e->accept();
}

void TQMXProblemPanel::showEvent(QShowEvent *e)
{
    TQMXProblemPanelBase::showEvent(e);
    LayoutForm();
    // A problem loaded while the panel was hidden could not give the focus
    // to its first answer control (hidden widgets take no focus): do it now
    // that the controls are on screen, unless the student is already in one.
    QTimer::singleShot(0, this, [this] {
        // Looked up when the timer fires, not when the panel was shown, because the problem may
        // have changed in between. Passing this as the timer's context drops the call if the panel
        // is gone by then.
        TQMXProblem *problem = Problem();
        if (!problem || problem->State != psWaitingInput || !isVisible())
            return;
        const QWidget *focus = QApplication::focusWidget();
        // Focus on the panel itself does not count as being in an answer control, so it is still
        // moved on.
        if (focus && focus != this && isAncestorOf(focus))
            return;
        problem->Hooks.FocusFirstControl();
    });
}

void TQMXProblemPanel::SetDiagnostics(bool on)
{
    TQMXProblemPanelBase::SetDiagnostics(on);
    // The three menu actions are handled together, and the first one stands for all of them. The
    // base class has already taken the new value, even when there is no menu to adjust.
    if (!m_prefsAction)
        return;
    m_prefsAction->setVisible(on);
    m_varsAction->setVisible(on);
    m_sepAction->setVisible(on);
}

void TQMXProblemPanel::About(Qt::KeyboardModifiers modifiers, bool rightShift)
{
    // Ctrl with the right Shift key opens the variables in place of the about box.
    if ((modifiers & Qt::ControlModifier) && rightShift) {
        ShowVariables(); // refused while work is graded
        return;
    }
    QString text = QStringLiteral("QuillbrightX exercise player");
    if (!VersionText.isEmpty())
        text += QStringLiteral("\r\nVersion ") + VersionText;
    Ui::service().messageDlg(text, MsgKind::Information, mbOK, QStringLiteral("About"), this);
}

void TQMXProblemPanel::Preferences()
{
    // The dialog lives on the stack and owns the widgets made below, so they all go when this
    // method returns, whichever way it was closed.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgVLPrefs"));
    dialog.setWindowTitle(QStringLiteral("Vistrelle Preferences"));
    dialog.resize(455, 325);
    auto *layout = new QVBoxLayout(&dialog);
    auto *form = new QFormLayout;
    auto *separator = new QSpinBox(&dialog);
    separator->setObjectName(QStringLiteral("spinSeparator"));
    separator->setRange(1, 5);
    // The width belongs to the problem shown; without one there is nothing to set.
    TQMXProblem *shown = Problem() && !SourceFile.isEmpty() && !IsShowingLoadError() ? Problem() : nullptr;
    // Without a problem the box shows the saved width, or 1 if none was saved, and is disabled.
    separator->setValue(shown ? shown->DisplaySettings.PanelSeparatorWidth
                              : setting(QStringLiteral("PanelSeparatorWidth"), 1).toInt());
    separator->setEnabled(shown != nullptr);
    form->addRow(QStringLiteral("Panel Separator Width"), separator);
    auto *font = new QFontComboBox(&dialog);
    font->setObjectName(QStringLiteral("cboFont"));
    // The "Normal" text style of the panel's styles, which every problem starts from.
    rv::StyleSheet &styles = *GetTextStyle();
    // A missing "Normal" style gives a negative number, which is raised to 0 so that the first
    // style is used instead.
    const int normalNo = std::max(0, styles.findTextStyleByName(QStringLiteral("Normal")));
    font->setCurrentFont(QFont(styles.text(normalNo).fontName));
    form->addRow(QStringLiteral("Font"), font);
    auto *size = new QComboBox(&dialog);
    size->setObjectName(QStringLiteral("cboSize"));
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24})
        size->addItem(QString::number(s));
    size->setCurrentText(QString::number(styles.text(normalNo).size));
    form->addRow(QStringLiteral("Size"), size);
    layout->addLayout(form);
    auto *restore = new QPushButton(QStringLiteral("Restore Defaults"), &dialog);
    // Changes the dialog's controls alone; nothing is stored until Ok is pressed. The pointers are
    // captured by value because the handler runs after this statement has finished.
    QObject::connect(restore, &QPushButton::clicked, &dialog, [=] {
        separator->setValue(1);
        font->setCurrentFont(QFont(QStringLiteral("Times New Roman")));
        size->setCurrentText(QStringLiteral("11"));
    });
    layout->addWidget(restore, 0, Qt::AlignLeft);
    auto *memo = new QPlainTextEdit(&dialog);
    memo->setPlainText(QStringLiteral("These settings are for development purposes only.  They will be removed from the "
                                      "\nfinal product."));
    memo->setEnabled(false);
    layout->addWidget(memo);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Everything is written after this point, so Cancel leaves the settings, the problem and the
    // styles as they were.
    if (Ui::service().execModal(&dialog) != mrOk)
        return;
    if (shown) {
        // Stored both as the panel's setting and in the problem on show, so the two do not drift
        // apart.
        setSetting(QStringLiteral("PanelSeparatorWidth"), separator->value());
        shown->DisplaySettings.PanelSeparatorWidth = separator->value();
    }
    // Index 0 may come from the fallback above, so the list is checked before it is written to.
    if (size_t(normalNo) < styles.textStyles.size()) {
        styles.textStyles[size_t(normalNo)].fontName = font->currentFont().family();
        // Text that is not a number converts to 0 and is raised to 1, so a style never gets a size
        // of zero.
        styles.textStyles[size_t(normalNo)].size = std::clamp(size->currentText().toInt(), 1, 1638);
    }
    // The problem on show was laid out with the old font and width; loading it again applies the
    // new ones. Without a source file there is nothing to load.
    if (!SourceFile.isEmpty())
        Reload();
}
