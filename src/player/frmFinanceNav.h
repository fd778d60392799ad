// The question navigator of a test: a strip of numbered buttons, one per
// item, between "first" and "previous" arrows on the left and "next" and
// "last" on the right. Ten buttons fit, or as many as the room the panel
// gives the strip holds; with more, the row scrolls under a scroll bar below
// it. The row scrolls when the student scrolls it, when the current question
// changes, and when the panel asks for the current one to be shown (after a
// resize of the bar), never when the room alone changes. A click on a button
// or an arrow raises the item-click event with the item's record; the panel
// decides where to go.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QScrollBar;
class TNavButton;
struct TQMXExerciseInfo;

class TfrmFinanceNav : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 28;
    static constexpr int kVisibleButtons = 10;

    explicit TfrmFinanceNav(QWidget *parent);

    void Clear();
    // The record is not owned; it must outlive the strip's buttons.
    void AddItem(TQMXExerciseInfo *info);
    // Makes the buttons of the records added, then lays the strip out.
    void BuildButtons();
    // Marks the current question; a new one out of sight is scrolled into
    // view (the same one again leaves the row where the student put it).
    void SetCurrent(int position);
    int Current() const { return m_current; }
    int Count() const { return int(m_items.size()); }
    bool TestMode() const { return m_testMode; }
    void SetTestMode(bool on) { m_testMode = on; }
    // The widest the strip may be (negative: no bound). Fewer buttons show where
    // ten do not fit; where even one does not, the arrows to the first and
    // last question go, then the lone button: the steps to the previous and
    // next question stay while they fit, so that every question can be
    // reached. Only where not even they fit is the strip empty and zero wide.
    // The row keeps its scroll.
    void SetRoom(int width);
    // The least room that keeps every question in reach: the two steps.
    int LeastWidth() const;
    // Whether a question button shows (false: the strip shows its steps only,
    // or nothing).
    bool Fits() const { return m_fits; }
    // Scrolls the row so that the current question's button is whole in
    // the box, where it is not.
    void RevealCurrent();
    // Buttons show positions (the panel sets it; always on for tests).
    bool CaptionsArePositions = true;
    // Whether the strip shows exactly these records, in this order.
    bool Shows(const std::vector<TQMXExerciseInfo *> &items) const { return items == m_items; }

    std::function<void(QWidget *sender, TQMXExerciseInfo *info)> OnItemClick;

    // Parts, for the panel and the tests.
    QScrollBar *ScrollBar() const { return m_bar; }
    TNavButton *Button(int position) const;

    void First();
    void Last();
    void Previous();
    void Next();

private:
    void Layout();
    void ScrollTo(int position);
    void Click(QWidget *sender, int position);

    QAbstractButton *m_start = nullptr;
    QAbstractButton *m_left = nullptr;
    QAbstractButton *m_right = nullptr;
    QAbstractButton *m_end = nullptr;
    QWidget *m_box = nullptr; // the visible part of the row
    QWidget *m_row = nullptr; // the buttons, side by side
    QScrollBar *m_bar = nullptr;
    std::vector<TQMXExerciseInfo *> m_items;
    std::vector<TNavButton *> m_buttons;
    int m_current = -1;
    int m_offset = 0;
    int m_room = -1;
    bool m_fits = true;
    bool m_testMode = false;
};
