// The list that a drop-down fill-in opens under (or over) its box: a
// topmost tool window that never takes the focus (the box keeps it and
// passes keys on), with type-ahead from the pick list it derives from.
// Items are owner-drawn with heights of their own, as plain text or as
// equations; each is measured once when it is added (an equation item keeps
// its laid-out documents), so painting only draws. Row 0 is the blank row,
// which stands for "no answer".
//
// The mouse highlights the row under it; a press on a row highlights it and
// reports it through OnItemPressed (the box then closes accepting it).
#pragma once

#include "answers/PopupListbox.h"
#include "equation/KXEqNumberSettings.h"
#include "platform/graphics/FontValue.h"

#include <functional>
#include <memory>
#include <vector>

class TKXEqDocument;

class TQMXFillInListBox : public TPopupListbox
{
    Q_OBJECT
public:
    struct TItemLook {
        FontValue Font;
        bool UseFormulas = false;
        TKXEqNumberSettings Numbers; // with InterpretFunctions
        Qt::Alignment Alignment = Qt::AlignLeft;
        int TextOffset = 0; // from the item's side for left and right alignment
        QString ErrorText = QStringLiteral("!!ERROR");
    };

    explicit TQMXFillInListBox(QWidget *owner = nullptr);
    ~TQMXFillInListBox() override;

    // Applies to the items added from now on.
    void SetItemLook(const TItemLook &look) { m_look = look; }
    const TItemLook &ItemLook() const { return m_look; }

    void ClearItems();
    // Adds a row for the text; `choice` is the index of its choice in the
    // fill-in, -1 for the blank row.
    void AddItem(const QString &text, int choice);
    int ItemCount() const { return int(m_items.size()); }
    QString ItemText(int row) const;
    int ItemChoice(int row) const;
    // The row's measured size (width of its content, height of the row).
    QSize ItemSize(int row) const;
    // The sum of the row heights.
    int ContentHeight() const;
    // The width that shows the widest row whole, with its offset on both
    // sides and the frame.
    int PreferredWidth() const;

    // The highlighted row, -1 when none.
    int Highlighted() const { return currentRow(); }
    void SetHighlighted(int row);

    std::function<void(int row)> OnItemPressed;

    // Draws one row into its rectangle (the delegate's paint).
    void DrawItem(QPainter &painter, const QRect &rect, int row, bool selected) const;

protected:
    void showEvent(QShowEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    // The list's rows are made when it is first shown or highlighted: a
    // hidden list with rows keeps a layout timer pending, and a page of
    // thousands of drop-downs would pay for every pending timer each time
    // one more starts.
    void ensureRows();
    struct TItem;
    std::unique_ptr<TKXEqDocument> makeDocument(const QString &text, TColor color, bool &error) const;

    TItemLook m_look;
    std::vector<std::unique_ptr<TItem>> m_items;
};
