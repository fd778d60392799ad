// The pick list that an in-place list editor drops below itself: a bordered
// top-level tool-tip window that never takes the focus (the editor keeps it and
// passes keys on), with type-ahead: characters typed within two seconds of
// each other build a prefix, and the first item that begins with it is
// selected. The clock is injectable, so that the pause can be tested.
#pragma once

#include <QListWidget>
#include <functional>

class TPopupListbox : public QListWidget
{
    Q_OBJECT
public:
    // `owner` frees the list; the list is a window of its own all the same.
    explicit TPopupListbox(QWidget *owner);

    // Pixels per item; the list is rows x ItemHeight() + 4 pixels high.
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int value);
    const QString &SearchText() const { return m_searchText; }
    // A list dropped anew starts a new search, however soon it is typed into.
    void ClearSearch() { m_searchText.clear(); }
    // Milliseconds from an arbitrary start; a monotonic clock by default.
    std::function<qint64()> Clock;

    // Called for Tab (the grid moves on) and for a released mouse button
    // (screen position).
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnTabKey;
    std::function<void(Qt::MouseButton button, const QPoint &globalPos)> OnMouseUp;

    static constexpr int kSearchPauseMs = 2000;
    static constexpr int kMaxSearchLength = 32;

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool typeAhead(QChar ch);

    QString m_searchText;
    qint64 m_lastTyped = 0;
    int m_itemHeight = 11;
};
