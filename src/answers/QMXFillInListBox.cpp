/*
 * Keeps the rows of a drop-down list as measured items and shows them in a popup window that draws
 * through them. Add lays out and measures a row once, under the look in force; the window's
 * delegate then takes heights from ItemSize and hands painting to DrawItem, both by row number.
 * List rows and items must therefore stay in the same order. ensureRows appends the missing rows
 * when the list is visible, about to show or being highlighted. Mouse moves set the current row,
 * and a left press also calls OnItemPressed.
 */
#include "answers/QMXFillInListBox.h"

#include "equation/KXEqDocument.h"
#include "platform/core/Exception.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextMetrics.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

// A row added as plain text, or with an empty text, has null Look, Normal and Highlighted;
// DrawItem takes a missing document as the sign to draw Text itself.
struct TQMXFillInChoices::TItem {
    QString Text;
    int Choice = -1;
    QSize Size;
    bool Error = false;
    // Laid out for each state of the row: normal when added, highlighted
    // when first drawn so (few rows ever are), both with the look the item
    // was added under.
    std::shared_ptr<const TItemLook> Look;
    std::unique_ptr<TKXEqDocument> Normal;
    mutable std::unique_ptr<TKXEqDocument> Highlighted;
};

// ---- the items ----

TQMXFillInChoices::TQMXFillInChoices() : m_look(std::make_shared<const TItemLook>()) {}

// Defined here, where TItem and TKXEqDocument are complete types, because destroying a unique_ptr
// needs the whole type.
TQMXFillInChoices::~TQMXFillInChoices() = default;

// Makes a new look instead of changing the old one: equation items share the old object and still
// need it to lay out their highlighted document later.
void TQMXFillInChoices::SetItemLook(const TItemLook &look) { m_look = std::make_shared<const TItemLook>(look); }

// Returns a document even when the text cannot be read; the caller must look at `error` before
// measuring or painting it.
std::unique_ptr<TKXEqDocument> TQMXFillInChoices::makeDocument(const TItemLook &look, const QString &text,
                                                               TColor color, bool &error)
{
    auto doc = std::make_unique<TKXEqDocument>();
    doc->SetColorize(false);
    FontValue font = look.Font;
    font.color = color;
    doc->SetFont(font);
    look.Numbers.ApplyTo(*doc);
    try {
        doc->SetText(text);
        error = false;
    } catch (const QbException &) {
        error = true;
    } catch (const std::exception &) {
        error = true;
    }
    return doc;
}

void TQMXFillInChoices::Clear() { m_items.clear(); }

// Measures with the current look, so SetItemLook has to come first. An equation that fails to read
// keeps its row and takes the size of the error text drawn in its place.
void TQMXFillInChoices::Add(const QString &text, int choice)
{
    auto item = std::make_unique<TItem>();
    item->Text = text;
    item->Choice = choice;
    const TItemLook &look = *m_look;
    if (look.UseFormulas && !text.isEmpty()) {
        item->Look = m_look;
        item->Normal = makeDocument(look, text, look.Font.color, item->Error);
        if (item->Error) {
            item->Size = TextMetrics::extent(look.Font, look.ErrorText);
        } else {
            // The internal leading is added above the equation: height 20 with leading 3 gives a
            // row of 23, and DrawItem starts the equation 3 below the row's top.
            const int leading = item->Normal->GetFontMetrics().internalLeading;
            item->Size = QSize(item->Normal->GetWidth(), item->Normal->GetHeight() + leading);
        }
    } else {
        // An empty text is measured as one space, so that the blank row still has the height of a
        // line.
        item->Size = TextMetrics::extent(look.Font, text.isEmpty() ? QStringLiteral(" ") : text);
    }
    m_items.push_back(std::move(item));
}

QString TQMXFillInChoices::ItemText(int row) const
{
    return row >= 0 && row < Count() ? m_items[size_t(row)]->Text : QString();
}

int TQMXFillInChoices::ItemChoice(int row) const
{
    // -1 comes back both for the blank row and for a row out of range.
    return row >= 0 && row < Count() ? m_items[size_t(row)]->Choice : -1;
}

QSize TQMXFillInChoices::ItemSize(int row) const
{
    return row >= 0 && row < Count() ? m_items[size_t(row)]->Size : QSize();
}

int TQMXFillInChoices::ContentHeight() const
{
    int h = 0;
    for (const auto &item : m_items)
        h += item->Size.height();
    return h;
}

int TQMXFillInChoices::WidestItem() const
{
    int w = 0;
    for (const auto &item : m_items)
        w = std::max(w, item->Size.width());
    return w;
}

void TQMXFillInChoices::DrawItem(QPainter &painter, const QRect &rect, int row, bool selected) const
{
    if (row < 0 || row >= Count())
        return;
    const TItem &item = *m_items[size_t(row)];
    const TItemLook &look = *m_look;
    painter.fillRect(rect, Colors::toQColor(selected ? Colors::clHighlight : Colors::clWindow));
    const int width = item.Size.width();
    int x = rect.left() + look.TextOffset;
    // QRect::right() is left + width - 1, hence the + 1. In a rectangle from 0 of width 100, with
    // offset 4 and content 30 wide, right alignment gives 99 + 1 - 4 - 30 = 66. Centring gives 35
    // and ignores the offset.
    if (look.Alignment & Qt::AlignRight)
        x = rect.right() + 1 - look.TextOffset - width;
    else if (look.Alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    PainterCanvas canvas(painter);
    FontValue font = look.Font;
    if (selected)
        font.color = Colors::clHighlightText;
    canvas.setFont(font);
    canvas.setBrush(Brush{Colors::clWhite, BrushStyle::Clear});
    // The highlight colour is part of a document's font, so a selected equation needs a second
    // document. It is kept in the item for later paints; its error flag is dropped because
    // item.Error already holds the result for the same text and look.
    if (selected && item.Normal && !item.Error && !item.Highlighted) {
        bool ignored = false;
        item.Highlighted = makeDocument(*item.Look, item.Text, Colors::clHighlightText, ignored);
    }
    TKXEqDocument *doc = selected ? item.Highlighted.get() : item.Normal.get();
    if (!doc || item.Error) {
        canvas.textOut(x, rect.top(), item.Error ? look.ErrorText : item.Text);
        return;
    }
    canvas.setOrigin(QPoint(x, rect.top() + doc->GetFontMetrics().internalLeading));
    doc->Paint(canvas);
}

// ---- the window ----

namespace {

// Rows as high as their content; the list draws them itself.
class ItemDelegate : public QStyledItemDelegate
{
public:
    explicit ItemDelegate(TQMXFillInListBox *list) : QStyledItemDelegate(list), m_list(list) {}
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return m_list->ItemSize(index.row());
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_list->DrawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected);
    }

private:
    TQMXFillInListBox *m_list;
};

} // namespace

TQMXFillInListBox::TQMXFillInListBox(QWidget *owner) : TQMXFillInListBox(std::make_shared<TQMXFillInChoices>(), owner)
{
}

// A null `choices` is replaced by an empty set, so m_choices can be used everywhere without a
// check.
TQMXFillInListBox::TQMXFillInListBox(std::shared_ptr<TQMXFillInChoices> choices, QWidget *owner)
    : TPopupListbox(owner), m_choices(choices ? std::move(choices) : std::make_shared<TQMXFillInChoices>())
{
    // A window that no window system activates: the box keeps the focus and
    // the keys while the list is open.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setUniformItemSizes(false);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, Qt sends move events only while a button is down, and the highlight would
    // not follow a hovering mouse.
    setMouseTracking(true);
    // The view does not own its delegate; the list, passed as the delegate's parent, deletes it.
    setItemDelegate(new ItemDelegate(this));
}

TQMXFillInListBox::~TQMXFillInListBox() = default;

// Clears the shared items too, so whoever else holds the same choices loses them as well.
void TQMXFillInListBox::ClearItems()
{
    clear();
    m_choices->Clear();
}

void TQMXFillInListBox::AddItem(const QString &text, int choice)
{
    m_choices->Add(text, choice);
    if (isVisible())
        ensureRows();
}

void TQMXFillInListBox::ensureRows()
{
    // Rows are only ever appended: with 5 items and 3 rows, rows 3 and 4 are added. Items replaced
    // behind the same count are not noticed, which is why ClearItems empties both sides.
    if (count() >= ItemCount())
        return;
    QStringList texts;
    for (int row = count(); row < ItemCount(); ++row)
        texts << ItemText(row);
    addItems(texts);
}

void TQMXFillInListBox::showEvent(QShowEvent *e)
{
    // Rows must exist before the base class handles the show event.
    ensureRows();
    TPopupListbox::showEvent(e);
}

int TQMXFillInListBox::PreferredWidth() const
{
    // Widest row 120, offset 4 and frame 1 give 120 + 8 + 2 = 130. A negative offset counts as 0.
    return m_choices->WidestItem() + 2 * std::max(0, ItemLook().TextOffset) + 2 * frameWidth();
}

void TQMXFillInListBox::SetHighlighted(int row)
{
    // A list not shown yet may have no rows, and a valid row would then look out of range below.
    ensureRows();
    if (row < 0 || row >= count()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentRow(row);
}

void TQMXFillInListBox::mouseMoveEvent(QMouseEvent *e)
{
    const QModelIndex index = indexAt(e->position().toPoint());
    if (index.isValid() && index.row() != currentRow())
        setCurrentRow(index.row());
    e->accept();
}

void TQMXFillInListBox::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(e->position().toPoint());
    if (!index.isValid())
        return;
    setCurrentRow(index.row());
    // The row is already current when the handler runs, so a handler that reads Highlighted() gets
    // the pressed row.
    if (OnItemPressed)
        OnItemPressed(index.row());
}

// The base class is left out here as in the move and press handlers, so its own selection by mouse
// does not run.
void TQMXFillInListBox::mouseReleaseEvent(QMouseEvent *e) { e->accept(); }
