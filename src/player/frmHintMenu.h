// The menu from which a student picks a Socratic hint: a borderless popup
// whose rows are small rich-text views, one per hint, each with a bullet,
// the hint's text and, when it costs anything, "(-N points)" in italic.
// The row under the mouse turns navy with white text. A click raises the
// chosen-hint event and closes the menu; losing the activation closes it
// too, unless a hint is being chosen (the confirmation takes the focus).
#pragma once

#include "platform/richview/RichView.h"

#include <QWidget>
#include <functional>
#include <vector>

class TQMXSocraticHint;

// One row of the hint menu.
class THintRichView : public rv::RichView
{
    Q_OBJECT
public:
    THintRichView(QWidget *parent, int hintIndex);
    int HintIndex() const { return m_index; }
    // Navy with white text and bullet while the mouse is over the row.
    void SetHighlighted(bool on);
    bool Highlighted() const { return m_highlighted; }
    std::function<void(THintRichView *)> OnClick;

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int m_index;
    bool m_highlighted = false;
};

class TfrmHintMenu : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 286;
    static constexpr int kStrip = 10; // top and bottom strips

    explicit TfrmHintMenu(QWidget *owner);

    // The hint is not owned; it must outlive the menu.
    void AddHint(TQMXSocraticHint *hint);
    int HintCount() const { return int(m_hints.size()); }
    TQMXSocraticHint *Hint(int n) const;
    // Builds the rows when needed and shows the menu with its lower right
    // corner at (x, y), in global coordinates.
    void ShowAt(int x, int y);
    // The rows, first hint at the top.
    QList<THintRichView *> Rows() const;
    // The plain text of a hint's row ("text (-N points)").
    static QString RowText(TQMXSocraticHint *hint);

    std::function<void(TfrmHintMenu *, TQMXSocraticHint *)> OnHintChosen;

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;

private:
    void BuildRows();
    void RowClicked(THintRichView *row);

    std::vector<TQMXSocraticHint *> m_hints;
    QWidget *m_rowsPanel;
    bool m_rebuild = false;
    bool m_choosing = false;
};
