// The list that a drop-down fill-in opens under (or over) its box: a
// topmost tool window that never takes the focus (the box keeps it and
// passes keys on), with type-ahead from the pick list it derives from.
// Items are owner-drawn with heights of their own, as plain text or as
// equations; each is measured once when it is added (an equation item keeps
// its laid-out document), so painting only draws. Row 0 is the blank row,
// which stands for "no answer".
//
// The items live apart from the window (TQMXFillInChoices), so that a box
// knows its choices, their sizes and their order without the window: a
// page of thousands of drop-downs makes the window only for a box that is
// dropped down.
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

class QPainter;
class TKXEqDocument;

// The rows of a fill-in's list: text, choice and measured size of each, and
// how they are drawn.
class TQMXFillInChoices
{
public:
    struct TItemLook {
        FontValue Font;
        bool UseFormulas = false;
        TKXEqNumberSettings Numbers; // with InterpretFunctions
        Qt::Alignment Alignment = Qt::AlignLeft;
        int TextOffset = 0; // from the item's side for left and right alignment
        QString ErrorText = QStringLiteral("!!ERROR");
    };

    TQMXFillInChoices();
    ~TQMXFillInChoices();
    TQMXFillInChoices(const TQMXFillInChoices &) = delete;
    TQMXFillInChoices &operator=(const TQMXFillInChoices &) = delete;

    // Applies to the items added from now on.
    void SetItemLook(const TItemLook &look);
    const TItemLook &ItemLook() const { return *m_look; }

    void Clear();
    // Adds a row for the text; `choice` is the index of its choice in the
    // fill-in, -1 for the blank row.
    void Add(const QString &text, int choice);
    int Count() const { return int(m_items.size()); }
    QString ItemText(int row) const;
    int ItemChoice(int row) const;
    // The row's measured size (width of its content, height of the row).
    QSize ItemSize(int row) const;
    // The sum of the row heights.
    int ContentHeight() const;
    // The width of the widest row.
    int WidestItem() const;

    // Draws one row into its rectangle.
    void DrawItem(QPainter &painter, const QRect &rect, int row, bool selected) const;

private:
    struct TItem;
    // An equation item is drawn from documents laid out with the look it
    // was added under: the highlighted one is made when first drawn.
    static std::unique_ptr<TKXEqDocument> makeDocument(const TItemLook &look, const QString &text, TColor color,
                                                       bool &error);

    std::shared_ptr<const TItemLook> m_look;
    std::vector<std::unique_ptr<TItem>> m_items;
};

class TQMXFillInListBox : public TPopupListbox
{
    Q_OBJECT
public:
    using TItemLook = TQMXFillInChoices::TItemLook;

    // A list of its own items.
    explicit TQMXFillInListBox(QWidget *owner = nullptr);
    // A list that shows the given items (shared with the box that keeps them).
    explicit TQMXFillInListBox(std::shared_ptr<TQMXFillInChoices> choices, QWidget *owner = nullptr);
    ~TQMXFillInListBox() override;

    const TQMXFillInChoices &Choices() const { return *m_choices; }

    // Applies to the items added from now on.
    void SetItemLook(const TItemLook &look) { m_choices->SetItemLook(look); }
    const TItemLook &ItemLook() const { return m_choices->ItemLook(); }

    void ClearItems();
    // Adds a row for the text; `choice` is the index of its choice in the
    // fill-in, -1 for the blank row.
    void AddItem(const QString &text, int choice);
    int ItemCount() const { return m_choices->Count(); }
    QString ItemText(int row) const { return m_choices->ItemText(row); }
    int ItemChoice(int row) const { return m_choices->ItemChoice(row); }
    QSize ItemSize(int row) const { return m_choices->ItemSize(row); }
    int ContentHeight() const { return m_choices->ContentHeight(); }
    // The width that shows the widest row whole, with its offset on both
    // sides and the frame.
    int PreferredWidth() const;

    // The highlighted row, -1 when none.
    int Highlighted() const { return currentRow(); }
    void SetHighlighted(int row);

    std::function<void(int row)> OnItemPressed;

    // Draws one row into its rectangle (the delegate's paint).
    void DrawItem(QPainter &painter, const QRect &rect, int row, bool selected) const
    {
        m_choices->DrawItem(painter, rect, row, selected);
    }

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

    std::shared_ptr<TQMXFillInChoices> m_choices;
};
