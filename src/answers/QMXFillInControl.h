// The box of a drop-down fill-in in problem text: a small sunken panel that
// shows the chosen choice as text or as an equation, with a combo arrow
// while nothing is chosen, and a list of the choices that opens under the
// box (over it near the bottom of the screen) as a topmost window. The box
// keeps the choices itself; the list's window is made when it is first
// dropped down (or asked for), so a page of many boxes makes few windows.
//
// The student chooses with the mouse, the wheel or the keyboard: Up and
// Down on a closed box change the answer at once, F4 and Alt+Down open the
// list, Enter accepts the highlighted row, Escape and Alt+Down close it.
// A committed choice is reported through OnChange; Enter also reaches the
// object's key handler (OnKeyPress), which submits or moves on.
//
// The box answers the baseline query with the descent of its text plus its
// frame, so the text in the box sits on the line of the sentence around
// it. A locked wrong answer carries the red corner mark and shows the
// student's own choice in the "You answered" popup on hover.
#pragma once

#include "answers/QMXFillInListBox.h"
#include "platform/graphics/FontValue.h"
#include "platform/hosted/HostedControl.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QKeyEvent;
class TQMXEqLabelField;
class TQMXFillIn;

// The combo arrow at the right of an empty box.
class TQMXFillinArrowButton : public QWidget
{
    Q_OBJECT
public:
    explicit TQMXFillinArrowButton(QWidget *parent);
    static constexpr int kWidth = 15;
    std::function<void()> OnMouseDown;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
};

class TQMXFillInControl : public QWidget, public hosted::HostedControl
{
    Q_OBJECT
public:
    explicit TQMXFillInControl(TQMXFillIn *fillIn, QWidget *parent = nullptr);
    ~TQMXFillInControl() override;

    // The frame: a lowered edge of one pixel, then a border of two.
    static constexpr int kBevelWidth = 1;
    static constexpr int kBorderWidth = 2;
    static constexpr int kFrame = kBevelWidth + kBorderWidth;

    QPointer<TQMXFillIn> FillIn;
    QString BlankText = QStringLiteral(" ");
    std::function<void()> OnChange;
    // The object's handler of a key press; true when it used the key.
    std::function<bool(QKeyEvent *)> OnKeyPress;

    // ---- settings copied from the object ----
    bool UseFormulas() const { return m_useFormulas; }
    void SetUseFormulas(bool on);
    bool InterpretFunctions() const { return m_interpretFunctions; }
    void SetInterpretFunctions(bool on);
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment a);
    int TextInset() const { return m_textInset; }
    void SetTextInset(int inset);
    const FontValue &BoxFont() const { return m_font; }
    void SetBoxFont(const FontValue &font);
    // Background and frame colours (the object's SetColors).
    void SetLook(const QColor &background, const QColor &edge);
    QColor Background() const { return m_background; }
    QColor Edge() const { return m_edge; }

    // ---- the list ----
    // The drop-down list's window, made when first asked for.
    TQMXFillInListBox *ListBox();
    // The choices in list order, the blank row first.
    const TQMXFillInChoices &Choices() const { return *m_choices; }
    // Empties the list and adds the blank row.
    void ClearChoices();
    void AddChoice(const QString &text, int choice);
    bool DroppedDown() const { return m_droppedDown; }
    bool JustClosed() const { return m_justClosed; }
    // Opens the closed list; closes an open one without accepting.
    void DropDown();
    void CloseUp(bool accept) { closeUp(accept, true); }
    void SelectNext();
    void SelectPrevious();
    // A typed letter picks the first choice that starts with it (the next
    // such choice when the shown one already does); false when none does.
    bool SelectStartingWith(const QString &typed);

    // ---- the shown choice ----
    // List position of the shown choice; -1 when none.
    int SelectedItem() const { return m_selectedItem; }
    void SetSelectedItem(int position);
    // Shows the text and selects the list row with exactly that text.
    void SetDisplayText(const QString &text);
    QString DisplayText() const;
    // The choice (index in the object) of the highlighted row; -1 when the
    // list has no highlighted row or it is the blank row.
    int GetSelectedChoice() const;
    TQMXEqLabelField *Label() const { return m_label; }
    TQMXFillinArrowButton *ArrowButton() const { return m_arrow; }
    // The size the content asks for; AdjustSize applies it.
    QSize ContentSize() const;
    void AdjustSize();

    // Whether the corner mark of a locked wrong answer shows now.
    bool ShowsMarker() const;

    // HostedControl: the descent of the shown text plus the frame.
    bool baselineDescent(int &descent) const override;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool locked() const;
    bool listIsActive() const;
    bool handleKey(QKeyEvent *e);
    void closeUp(bool accept, bool takeFocus);
    void commitSelection();
    void placeLabel();
    void placeList();
    void updateArrow();
    void applyListLook();
    // The highlighted row: the list's when it is made, else the box's own.
    int highlighted() const;
    void setHighlighted(int row);

    std::shared_ptr<TQMXFillInChoices> m_choices;
    QPointer<TQMXFillInListBox> m_list;
    TQMXEqLabelField *m_label;
    TQMXFillinArrowButton *m_arrow;
    FontValue m_font;
    QString m_shownText;
    QColor m_background = Qt::white;
    QColor m_edge = QColor(51, 102, 204);
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_selectedItem = -1;
    int m_highlighted = -1; // while the list is not made
    int m_textInset = 0;
    bool m_useFormulas = false;
    bool m_interpretFunctions = false;
    bool m_justClosed = false;
    bool m_droppedDown = false;
};
