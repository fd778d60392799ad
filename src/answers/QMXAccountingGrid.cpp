#include "answers/QMXAccountingGrid.h"

#include "answers/KXGridGuard.h"
#include "answers/PopupListbox.h"
#include "problem/QMXAnswerLook.h"
#include "answers/QMXAccountingInPlaceEdit.h"
#include "answers/QMXAccountingTable.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <cmath>
#include <utility>

TQMXAccountingGrid::TQMXAccountingGrid(QWidget *parent, TQMXAccountingGridKind kind)
    : TKXDrawGrid(parent), m_kind(kind)
{
    SetDefaultRowHeight(18);
    SetGridLineWidth(0);
    SetFrameWidth(0);
    SetFrameColor(Colors::clBlack);
    buildMenu();
    SetFixedCols(0);
    SetFixedRows(0);
    SetOptions({goFixedVertLine, goFixedHorzLine, goTabs});
    SetBorderStyle(TGridBorderStyle::None);
    SetDefaultDrawing(false);
    SetScrollBars(TGridScrollBars::None);
    // The grid enters on its first input cell, however the focus came.
    installEventFilter(this);
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *old, QWidget *now) { KXGridGuarded("enter", [&] { onFocusChanged(old, now); }); });
}

// The bases move the focus while they go; the grid hears no more of it.
TQMXAccountingGrid::~TQMXAccountingGrid()
{
    disconnect(m_focusConnection);
}

TQMXAccountingInPlaceEdit *TQMXAccountingGrid::Editor() const
{
    return qobject_cast<TQMXAccountingInPlaceEdit *>(InplaceEditor());
}

TQMXAccountingCell *TQMXAccountingGrid::CellAt(int col, int row) const
{
    return m_table ? m_table->GetCell(col, row) : nullptr;
}

// ---- table and layout ----

void TQMXAccountingGrid::SetTable(TQMXAccountingTable *table)
{
    m_table = table;
    Rebuild();
}

int TQMXAccountingGrid::mWidth() const
{
    return QFontMetrics(Font().toQFont()).horizontalAdvance(QLatin1Char('m'));
}

void TQMXAccountingGrid::Rebuild()
{
    if (!m_table)
        return;
    const QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
    // A cleared table has no line; the grid keeps one, empty.
    SetRowCount(std::max(1, m_table->GetRowCount()));
    SetColCount(std::max(1, m_table->GetColCount()));
    const int m = mWidth();
    for (int c = 0; c < m_table->GetColCount(); ++c)
        SetColWidths(c, int(std::lround(m_table->GetColumn(c)->WidthM * m)));
    // Line heights measured once per font style.
    int lineHeight[4];
    for (int style = 0; style < 4; ++style) {
        FontValue font = Font();
        font.setStyleFlag(fsBold, style & 1);
        font.setStyleFlag(fsItalic, style & 2);
        lineHeight[style] = QFontMetrics(font.toQFont()).height();
    }
    for (int r = 0; r < m_table->GetRowCount(); ++r) {
        int height = kMinRowHeight;
        for (int c = 0; c < m_table->GetColCount(); ++c) {
            const TQMXAccountingCell *cell = m_table->GetCell(c, r);
            int h = kTextInsetTop + kTextInsetBottom;
            if (!cell) {
                h += lineHeight[0];
            } else {
                h += lineHeight[(cell->Bold ? 1 : 0) | (cell->Italic ? 2 : 0)];
                h += cell->Underline == cuSingle ? 3 : cell->Underline == cuDouble ? 5 : 0;
                h += 2 * kInputMargin + std::abs(cell->Border.Top) + std::abs(cell->Border.Bottom);
            }
            height = std::max(height, h);
        }
        SetRowHeights(r, height);
    }
    m_backColor = TColor(m_table->BackColor);
    SetColor(m_backColor);
    SetFrameColor(TColor(m_table->BorderColor));
    SetFrameWidth(m_table->BorderWidth);
    if (m_autoSize)
        resize(NaturalSize());
    update();
}

QSize TQMXAccountingGrid::NaturalSize() const
{
    int width = 0, height = 0;
    for (int c = 0; c < ColCount(); ++c)
        width += ColWidths(c);
    for (int r = 0; r < RowCount(); ++r)
        height += RowHeights(r);
    return QSize(width + 2 * FrameWidth(), height + 2 * FrameWidth());
}

void TQMXAccountingGrid::SetAutoSize(bool value)
{
    m_autoSize = value;
    if (value)
        resize(NaturalSize());
}

void TQMXAccountingGrid::ColWidthsChanged()
{
    TKXDrawGrid::ColWidthsChanged();
    if (m_rebuilding || !m_table)
        return;
    // A column sized by hand keeps its width under any font.
    const int m = std::max(1, mWidth());
    for (int c = 0; c < m_table->GetColCount() && c < ColCount(); ++c)
        m_table->GetColumn(c)->WidthM = double(ColWidths(c)) / m;
}

int TQMXAccountingGrid::GetCellSpan(int ACol, int ARow)
{
    const TQMXAccountingCell *cell = CellAt(ACol, ARow);
    return cell ? cell->ColSpan : TKXDrawGrid::GetCellSpan(ACol, ARow);
}

void TQMXAccountingGrid::GetCellBorder(int ACol, int ARow, QRect &Border)
{
    const TQMXAccountingCell *cell = CellAt(ACol, ARow);
    if (!cell) {
        Border = QRect(QPoint(0, 0), QPoint(0, 0));
        return;
    }
    const int extra = cell->IsInput() ? kInputMargin : 0;
    // The rectangle carries the four widths as its edges.
    Border.setCoords(std::abs(cell->Border.Left) + extra, std::abs(cell->Border.Top) + extra,
                     std::abs(cell->Border.Right) + extra, std::abs(cell->Border.Bottom) + extra);
}

// ---- the table's view ----

void TQMXAccountingGrid::HideEditorKeepingText()
{
    HideEdit(false);
}

void TQMXAccountingGrid::FocusTableCell(int col, int row)
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return;
    if (col != Col() || row != Row())
        FocusCell(col, row, true);
}

void TQMXAccountingGrid::FocusCellForEditing(int col, int row)
{
    KXGridGuarded("focus cell", [&] {
        // The focus comes to the grid for this cell: it must not enter on
        // the first input cell instead.
        // The way it last went out stands when the focus goes out meanwhile.
        const TFocusWay before = std::exchange(m_focusWay, TFocusWay::Placing);
        const auto restore = qScopeGuard([&] {
            if (m_focusWay == TFocusWay::Placing)
                m_focusWay = before;
        });
        FocusTableCell(col, row);
        ShowEditor();
        if (TKXInplaceEdit *editor = InplaceEditor(); editor && editor->isVisible())
            editor->setFocus(Qt::OtherFocusReason);
    });
}

void TQMXAccountingGrid::LockEditing()
{
    TGridOptions options = Options();
    options -= goEditing;
    options -= goAlwaysShowEditor;
    SetOptions(options);
    setToolTip(QStringLiteral("Answered"));
    if (InplaceEditor())
        HideEdit(true);
    update();
}

void TQMXAccountingGrid::FocusFirstInputCell()
{
    if (!m_table)
        return;
    for (int r = 0; r < m_table->GetRowCount(); ++r)
        for (int c = 0; c < m_table->GetColCount();) {
            const TQMXAccountingCell *cell = m_table->GetCell(c, r);
            if (cell && cell->IsInput()) {
                FocusTableCell(c, r);
                return;
            }
            c += cell ? cell->Span() : 1;
        }
}

void TQMXAccountingGrid::ReturnToFirstInputCell()
{
    FocusFirstInputCell();
    // The first input cell may have been current already, its editor hidden.
    UpdateEdit();
}

// The focus events of the grid and of its editor say how the focus went
// out, and whether the window's activation gives it back. When the event
// comes, the application's focus is already where it goes: a move between
// the grid and its editor is no way out.
bool TQMXAccountingGrid::eventFilter(QObject *watched, QEvent *e)
{
    if ((watched == this || watched == InplaceEditor()) &&
        (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        const bool withWindow = static_cast<QFocusEvent *>(e)->reason() == Qt::ActiveWindowFocusReason;
        if (e->type() == QEvent::FocusOut && !holds(QApplication::focusWidget()))
            m_focusWay = withWindow ? TFocusWay::AwayWithWindow : TFocusWay::Away;
        else if (e->type() == QEvent::FocusIn && withWindow && m_focusWay == TFocusWay::AwayWithWindow)
            m_focusWay = TFocusWay::GivenBack;
    }
    return TKXDrawGrid::eventFilter(watched, e);
}

// Where focus coming into the grid (with its editor) goes, decided here
// alone from the way it came. Focus from elsewhere enters on the first input
// cell; not so a chosen cell taking it (FocusCellForEditing), a pick list
// giving it back, nor the window's activation giving it back to the cell
// the student was in when the window lost it.
void TQMXAccountingGrid::onFocusChanged(QWidget *old, QWidget *now)
{
    if (!holds(now) || holds(old))
        return;
    const TFocusWay way = m_focusWay;
    if (way == TFocusWay::GivenBack)
        m_focusWay = TFocusWay::Away;
    if (way == TFocusWay::Placing || way == TFocusWay::GivenBack || (old && old->window() != window()))
        return;
    FocusFirstInputCell();
}

// ---- editing ----

TKXInplaceEdit *TQMXAccountingGrid::CreateEditor()
{
    auto *editor = new TQMXAccountingInPlaceEdit(this);
    editor->installEventFilter(this);
    editor->SetFrameColor(TQMXAnswerLook::AccountingEditorColor(m_table ? m_table->Problem() : nullptr));
    editor->OnGetPickListItems = [this](int col, int row, QStringList &items) { fillPickList(col, row, items); };
    editor->setFont(Font().toQFont());
    return editor;
}

TCellEditStyle TQMXAccountingGrid::GetEditStyle(int ACol, int ARow)
{
    const TQMXAccountingCell *cell = CellAt(ACol, ARow);
    TQMXAccountingInPlaceEdit *editor = Editor();
    if (cell && cell->Type == ctInputField) {
        m_editReadOnly = false;
        if (editor)
            editor->SetEditAlignment(Qt::AlignRight);
    } else if (cell && cell->Type == ctInputList) {
        m_editReadOnly = true;
        if (editor)
            editor->SetEditAlignment(Qt::AlignLeft);
        return TCellEditStyle::cesPickList;
    }
    return TCellEditStyle::cesPlain;
}

QString TQMXAccountingGrid::GetEditText(int ACol, int ARow)
{
    TQMXAccountingCell *cell = CellAt(ACol, ARow);
    if (!cell)
        return {};
    switch (cell->Type) {
    case ctInputField: return TQMXAccountingShownCell::ToDashes(cell->TypedText());
    case ctText: return TQMXAccountingShownCell::ToDashes(cell->Text);
    case ctInputList: return cell->GetResponseText();
    case ctLookup: return cell->Text;
    }
    return {};
}

void TQMXAccountingGrid::SetEditText(int ACol, int ARow, const QString &Value)
{
    TQMXAccountingCell *cell = CellAt(ACol, ARow);
    if (cell && cell->Type == ctInputField) {
        cell->SetTypedText(TQMXAccountingShownCell::FromDashes(Value));
    } else if (cell && cell->Type == ctInputList) {
        TQMXAccountingInPlaceEdit *editor = Editor();
        if (editor && editor->PickListLoaded()) {
            const TPopupListbox *list = editor->PickList();
            // The item chosen, or else the first of that text.
            int index = list->currentRow();
            if (index < 0 || list->item(index)->text() != Value) {
                index = -1;
                for (int i = 0; i < list->count() && index < 0; ++i)
                    if (list->item(i)->text() == Value)
                        index = i;
            }
            // The empty item put first for lists without one is no item.
            const TQMXAccountingList *own = cell->FindList();
            bool ownBlank = false;
            for (int i = 0; own && i < own->Items.size() && !ownBlank; ++i)
                ownBlank = own->Items.at(i).trimmed().isEmpty();
            if (!ownBlank && index >= 0)
                --index;
            cell->SetChosenItem(std::max(-1, index));
        }
    }
    TKXDrawGrid::SetEditText(ACol, ARow, Value);
}

void TQMXAccountingGrid::fillPickList(int col, int row, QStringList &items)
{
    const TQMXAccountingCell *cell = CellAt(col, row);
    if (!cell || (cell->Type != ctLookup && cell->Type != ctInputList))
        return;
    bool anyBlank = false;
    if (const TQMXAccountingList *list = cell->FindList())
        for (const QString &item : list->Items) {
            items << m_table->ExpandText(item);
            anyBlank = anyBlank || items.last().trimmed().isEmpty();
        }
    // The student can always go back to no choice.
    if (!anyBlank)
        items.prepend(QString());
}

bool TQMXAccountingGrid::CanEditShow() const
{
    const TQMXAccountingCell *cell = CellAt(Col(), Row());
    return TKXDrawGrid::CanEditShow() && cell && cell->IsInput() && Options().contains(goEditing);
}

bool TQMXAccountingGrid::SelectCell(int ACol, int ARow)
{
    const TQMXAccountingCell *cell = CellAt(ACol, ARow);
    return TKXDrawGrid::SelectCell(ACol, ARow) && cell && cell->IsInput();
}

void TQMXAccountingGrid::EditCellEntered()
{
    TKXDrawGrid::EditCellEntered();
    TQMXAccountingInPlaceEdit *editor = Editor();
    if (editor && editor->isVisible() && editor->EditStyle() == TCellEditStyle::cesPickList && !editor->ListVisible())
        editor->DropList();
}

// The next input cell in reading order (backward: the previous), wrapping
// once round the table; false when the walk comes back to where it began.
bool TQMXAccountingGrid::GetTabTarget(bool Backward, int &ACol, int &ARow)
{
    if (!m_table)
        return false;
    const int cols = m_table->GetColCount(), rows = m_table->GetRowCount();
    if (cols == 0 || rows == 0)
        return false;
    const int startCol = ACol, startRow = ARow;
    int c = ACol, r = ARow;
    bool wrapped = false;
    for (;;) {
        if (!Backward) {
            if (++c >= cols) {
                c = 0;
                if (++r >= rows) {
                    r = 0;
                    wrapped = true;
                }
            }
            if (wrapped && c >= startCol && r >= startRow)
                return false;
        } else {
            if (--c < 0) {
                c = cols - 1;
                if (--r < 0) {
                    r = rows - 1;
                    wrapped = true;
                }
            }
            if (wrapped && c <= startCol && r <= startRow)
                return false;
        }
        const TQMXAccountingCell *cell = m_table->GetCell(c, r);
        if (cell && cell->IsInput()) {
            ACol = c;
            ARow = r;
            return true;
        }
    }
}

bool TQMXAccountingGrid::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    const TQMXAccountingCell *cell = CellAt(Col(), Row());
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && cell && cell->Type == ctInputList &&
        Options().contains(goEditing)) {
        ShowEditor();
        if (TQMXAccountingInPlaceEdit *editor = Editor(); editor && editor->isVisible())
            editor->DropList();
        return true;
    }
    return TKXDrawGrid::KeyDown(key, shift);
}

bool TQMXAccountingGrid::KeyPress(QChar ch)
{
    if (ch.unicode() == 27) {
        // The editor goes, keeping what was typed; the next cell shows it again.
        if (InplaceEditor())
            HideEdit(true);
        return true;
    }
    return TKXDrawGrid::KeyPress(ch);
}
