// The "You answered" popup of one answer: after the last try a locked wrong
// answer shows the correct answer, and hovering it shows what the student
// gave. The popup window is made on the first hover by the answer's own
// factory (an equation for the field, plain text for the fill-in and the
// grid: TQMXAnsweredTextPopup), shown without taking the activation at the
// place Ui::placePopup gives a hover popup, hidden when the mouse leaves,
// and freed with deleteLater when its owner goes (it may still be handling
// an event then).
//
// Use: keep one as a member of the answer object; call Show(control) from
// the control's enter event when the answer is locked and wrong, Hide()
// from its leave event.
#pragma once

#include <QLabel>
#include <QPointer>
#include <functional>

class TQMXAnsweredPopup
{
public:
    using Factory = std::function<QWidget *()>;
    explicit TQMXAnsweredPopup(Factory factory);
    ~TQMXAnsweredPopup();
    TQMXAnsweredPopup(const TQMXAnsweredPopup &) = delete;
    TQMXAnsweredPopup &operator=(const TQMXAnsweredPopup &) = delete;

    // The popup, or nullptr before the first Ensure.
    QWidget *Popup() const { return m_popup.data(); }
    // Makes the popup when it does not exist yet (the factory runs once).
    QWidget *Ensure();
    // Places the popup for the control and shows it without activating it.
    void Show(QWidget *control);
    void Hide();

private:
    Factory m_factory;
    QPointer<QWidget> m_popup;
};

// A plain-text "You answered" popup: a pale yellow tool tip-like window
// reading "You answered " and the response (or "nothing").
class TQMXAnsweredTextPopup : public QLabel
{
    Q_OBJECT
public:
    explicit TQMXAnsweredTextPopup(QWidget *parent = nullptr);
    void SetResponse(const QString &response);
};
