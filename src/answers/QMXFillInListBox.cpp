#include "answers/QMXFillInListBox.h"

#include "equation/KXEqDocument.h"
#include "platform/core/Exception.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextMetrics.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

struct TQMXFillInListBox::TItem {
    QString Text;
    int Choice = -1;
    QSize Size;
    bool Error = false;
    // Laid out once for each state of the row: normal and highlighted.
    std::unique_ptr<TKXEqDocument> Normal, Highlighted;
};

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

TQMXFillInListBox::TQMXFillInListBox(QWidget *owner) : TPopupListbox(owner)
{
    // A window that no window system activates: the box keeps the focus and
    // the keys while the list is open.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setUniformItemSizes(false);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMouseTracking(true);
    setItemDelegate(new ItemDelegate(this));
}

TQMXFillInListBox::~TQMXFillInListBox() = default;

std::unique_ptr<TKXEqDocument> TQMXFillInListBox::makeDocument(const QString &text, TColor color, bool &error) const
{
    auto doc = std::make_unique<TKXEqDocument>();
    doc->SetColorize(false);
    FontValue font = m_look.Font;
    font.color = color;
    doc->SetFont(font);
    m_look.Numbers.ApplyTo(*doc);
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

void TQMXFillInListBox::ClearItems()
{
    clear();
    m_items.clear();
}

void TQMXFillInListBox::AddItem(const QString &text, int choice)
{
    auto item = std::make_unique<TItem>();
    item->Text = text;
    item->Choice = choice;
    if (m_look.UseFormulas && !text.isEmpty()) {
        item->Normal = makeDocument(text, m_look.Font.color, item->Error);
        bool ignored = false;
        item->Highlighted = makeDocument(text, Colors::clHighlightText, ignored);
        if (item->Error) {
            item->Size = TextMetrics::extent(m_look.Font, m_look.ErrorText);
        } else {
            const int leading = item->Normal->GetFontMetrics().internalLeading;
            item->Size = QSize(item->Normal->GetWidth(), item->Normal->GetHeight() + leading);
        }
    } else {
        item->Size = TextMetrics::extent(m_look.Font, text.isEmpty() ? QStringLiteral(" ") : text);
    }
    m_items.push_back(std::move(item));
    if (isVisible())
        ensureRows();
}

void TQMXFillInListBox::ensureRows()
{
    if (count() >= ItemCount())
        return;
    QStringList texts;
    for (int row = count(); row < ItemCount(); ++row)
        texts << m_items[size_t(row)]->Text;
    addItems(texts);
}

void TQMXFillInListBox::showEvent(QShowEvent *e)
{
    ensureRows();
    TPopupListbox::showEvent(e);
}

QString TQMXFillInListBox::ItemText(int row) const
{
    return row >= 0 && row < ItemCount() ? m_items[size_t(row)]->Text : QString();
}

int TQMXFillInListBox::ItemChoice(int row) const
{
    return row >= 0 && row < ItemCount() ? m_items[size_t(row)]->Choice : -1;
}

QSize TQMXFillInListBox::ItemSize(int row) const
{
    return row >= 0 && row < ItemCount() ? m_items[size_t(row)]->Size : QSize();
}

int TQMXFillInListBox::ContentHeight() const
{
    int h = 0;
    for (const auto &item : m_items)
        h += item->Size.height();
    return h;
}

int TQMXFillInListBox::PreferredWidth() const
{
    int w = 0;
    for (const auto &item : m_items)
        w = std::max(w, item->Size.width());
    return w + 2 * std::max(0, m_look.TextOffset) + 2 * frameWidth();
}

void TQMXFillInListBox::SetHighlighted(int row)
{
    ensureRows();
    if (row < 0 || row >= count()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentRow(row);
}

void TQMXFillInListBox::DrawItem(QPainter &painter, const QRect &rect, int row, bool selected) const
{
    if (row < 0 || row >= ItemCount())
        return;
    const TItem &item = *m_items[size_t(row)];
    painter.fillRect(rect, Colors::toQColor(selected ? Colors::clHighlight : Colors::clWindow));
    const int width = item.Size.width();
    int x = rect.left() + m_look.TextOffset;
    if (m_look.Alignment & Qt::AlignRight)
        x = rect.right() + 1 - m_look.TextOffset - width;
    else if (m_look.Alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    PainterCanvas canvas(painter);
    FontValue font = m_look.Font;
    if (selected)
        font.color = Colors::clHighlightText;
    canvas.setFont(font);
    canvas.setBrush(Brush{Colors::clWhite, BrushStyle::Clear});
    TKXEqDocument *doc = selected ? item.Highlighted.get() : item.Normal.get();
    if (!doc || item.Error) {
        canvas.textOut(x, rect.top(), item.Error ? m_look.ErrorText : item.Text);
        return;
    }
    canvas.setOrigin(QPoint(x, rect.top() + doc->GetFontMetrics().internalLeading));
    doc->Paint(canvas);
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
    if (OnItemPressed)
        OnItemPressed(index.row());
}

void TQMXFillInListBox::mouseReleaseEvent(QMouseEvent *e) { e->accept(); }
