// The concrete problem panel the control creates: a top bar with the banner,
// the question position, the points and the result picture; the display
// area with the status line under it; a right-hand column for the palettes;
// and a bottom bar with the learning-aide row, the action buttons placed
// from the right by the problem's state, and the exercise arrows. It also
// handles Enter, the popup menu (Preferences, Show Variables, About) and the
// sample window's Done.
#pragma once

#include "graphing/grapher/FormSAGrapher.h"
#include "player/PanelBars.h"
#include "player/PanelButtons.h"
#include "player/PanelWidgets.h"
#include "player/frmFinanceNav.h"
#include "player/QMXProblemPanelBase.h"

#include <array>

class QLabel;
class QMenu;
class QAction;
class QFrame;
class TBottomBar;

class TQMXProblemPanel : public TQMXProblemPanelBase
{
    Q_OBJECT
public:
    explicit TQMXProblemPanel(QWidget *parent = nullptr);

    // ---- hooks of the base ----
    void UpdateFrame() override;
    void UpdateButtons() override;
    void UpdateNavigator() override;
    void UpdateQuestionInfo() override;
    void SetDiagnostics(bool on) override;
    void SubmitCheck() override;
    // The test clock in the bottom bar: the elapsed time, the limit, or
    // "No time limit"; a negative value (or no test) hides it.
    void ShowClock(int seconds) override;

    // Enter and the other keys the form handles (the control forwards Enter
    // through OnKeyDown).
    void HandleKey(int key, Qt::KeyboardModifiers modifiers);
    // The About item: with Ctrl and the right Shift key held, the variable
    // inspector (refused during graded work); otherwise the about box.
    void About(Qt::KeyboardModifiers modifiers, bool rightShift);
    void Preferences();
    // The "sagrapher" learning aide: the stand-alone grapher as a window of
    // its own, one per panel; a second click brings the open one to the
    // front. Its Help is the panel's graph help, its E-mail the control's
    // graph upload (GraphEmailHook).
    void OpenStandAloneGrapher();
    TfrmSAGrapher *StandAloneGrapher() const { return m_saGrapher; }
    // The control's graph upload for the grapher's E-mail, asked when the
    // window opens; an empty answer leaves E-mail "not available".
    std::function<std::function<void(QObject *grapher, const QImage &picture)>()> GraphEmailHook;

    // ---- parts of the form (tests and the control read them) ----
    TPictureButton *ActionButton(TPanelButton b) const { return m_buttons[size_t(b)]; }
    // The names of the shown action buttons, rightmost first.
    QStringList ShownButtons() const { return m_plan.Names(); }
    QLabel *bannerLabel() const { return m_banner; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *questionInfoLabel() const { return m_curQuestion; }
    QLabel *completedLabel() const { return m_completed; }
    QLabel *statsLabel() const { return m_stats; }
    QLabel *exerciseLabel() const { return m_exLabel; }
    QWidget *arrowStrip() const { return m_arrowStrip; }
    // The numbered question strip of a test (made on first use).
    TfrmFinanceNav *Navigator() const { return m_nav; }
    QLabel *clockLabel() const { return m_clock; }
    QWidget *clockIcon() const { return m_clockIcon; }
    TResultPicture *resultPicture() const { return m_result; }
    // The right-click menu, made the first time it is asked for (a menu
    // costs a font of its own when the window is first painted).
    QMenu *popupMenu() const;
    QAction *menuAction(const QString &text) const;
    // The learning-aide buttons shown, left to right, by command word.
    QStringList ShownAides() const;
    QWidget *rightColumn() const { return m_right; }
    QWidget *bottomBar() const;
    QWidget *topPanel() const { return m_topPanel; }
    QColor FormColor() const;

    // ---- Socratic hints and points (QMXProblemPanelHints.cpp) ----
    // The Choose Hint button: the menu above the button's right end.
    void ChooseHintClicked();
    // The point details popup at the top bar's points; hidden again when
    // the mouse leaves them.
    void ShowPointDetails();
    void HidePointDetails();
    QWidget *pointsArea() const { return m_mouseOver; }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    TQMXProblem *CreateProblem() override;
    // The symbol palette at the top of the right-hand column.
    TfrmToolPalette *CreateToolPalette() override;
    // The drawing-tool palette, at the same place (hidden until a graph
    // takes drawing).
    TfrmGraphPalette *CreateGraphPalette() override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void BuildTopPanel();
    void BuildMainFrame();
    void BuildBottomBar();
    void BuildMenu();
    void LayoutForm();
    // The top bar's texts, points and buttons, measured and placed by
    // PlanTopBar: those the frame shows (m_topShows), where there is room
    // for them; the banner and the worth elided to the room they get (whole
    // in their tips).
    void PlaceTopBar();
    void SetStatsText(const QString &text);
    // The bottom bar's action buttons, clock, learning aides and strip (the
    // exercise arrows or the test's question strip), measured and placed by
    // PlanBottomBar; the strip centred in the bar where that is in its room.
    void PlaceBottomBar();
    // Lays out the exercise arrows around their label; returns the strip's width.
    int SizeArrowStrip();
    // The test navigator (QMXProblemPanelTestBar.cpp).
    void UpdateTestNavigator();
    void FreeTestNavigator();
    bool TestNavigatorVisible() const;
    void BuildClock();
    void UpdateAides();
    // Places the aides of m_aideRow that end at x = room or before.
    void PlaceAides(int room);
    void UpdateStatusLine();
    void ButtonClicked(TPanelButton b);
    void AideClicked(const QString &command);
    // Runs an operation of a button, menu or key: errors go to an error box
    // and never out of the event handler.
    void Guarded(const std::function<void()> &op);

    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    QWidget *m_topBorder = nullptr;
    QWidget *m_topPanel = nullptr;
    QWidget *m_topPicture = nullptr;
    QLabel *m_banner = nullptr;
    QString m_bannerTitle;
    QLabel *m_curQuestion = nullptr;
    QLabel *m_completed = nullptr;
    QLabel *m_possibleCaption = nullptr, *m_possible = nullptr;
    QLabel *m_remainingCaption = nullptr, *m_remaining = nullptr;
    QWidget *m_mouseOver = nullptr;
    QLabel *m_stats = nullptr;
    QString m_statsText; // the worth's whole text, before eliding
    TPictureButton *m_submitHomework = nullptr;
    TResultPicture *m_result = nullptr;
    // What the frame asks the top bar to show; the layout shows what of it
    // has room.
    struct {
        bool Count = false, Completed = false, Points = false, Stats = false;
    } m_topShows;

    QFrame *m_mainFrame = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_bottomWhite = nullptr;
    QLabel *m_status = nullptr;
    QWidget *m_marker = nullptr;

    TBottomBar *m_bottom = nullptr;
    QWidget *m_bottomBorder = nullptr;
    std::array<TPictureButton *, PanelButtonCount> m_buttons{};
    TPanelButtonPlan m_plan;
    TAideEdge *m_aideLeft = nullptr;
    TAideEdge *m_aideRight = nullptr;
    QList<TAideButton *> m_aides;
    QList<TAideButton *> m_aideRow; // the aides the problem and settings ask for, in order
    bool m_aideRowShown = false;
    QWidget *m_arrowStrip = nullptr;
    QAbstractButton *m_exLeft = nullptr;
    QAbstractButton *m_exRight = nullptr;
    QLabel *m_exLabel = nullptr;
    QLabel *m_clock = nullptr;
    QWidget *m_clockIcon = nullptr;
    // The clock's text, whole and without its caption, and their widths;
    // empty while the clock is hidden.
    QString m_clockText, m_clockShortText;
    int m_clockWidth = 0, m_clockShortWidth = 0;
    QPointer<TfrmFinanceNav> m_nav;
    QPointer<TfrmSAGrapher> m_saGrapher; // frees itself when closed

    mutable QMenu *m_menu = nullptr;
    QList<QAction *> m_menuActions; // in menu order, owned by the panel
    QAction *m_prefsAction = nullptr;
    QAction *m_varsAction = nullptr;
    QAction *m_sepAction = nullptr;
    bool m_rightShift = false;
    bool m_navigatorShown = false;
};

// Makes a panel and runs its second creation step.
TQMXProblemPanel *MakeProblemPanel(QWidget *parent);

