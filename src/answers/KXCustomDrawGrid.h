// A grid that answers its drawing and selection hooks through events and
// paints a flat band of FrameColor, FrameWidth pixels wide, around its
// client area, inside the border and the scroll bars. A derived grid sets
// the band (the accounting table takes it from its border settings).
#pragma once

#include "answers/KXCustomGrid.h"

#include <functional>

class TKXCustomDrawGrid : public TKXCustomGrid
{
    Q_OBJECT
public:
    explicit TKXCustomDrawGrid(QWidget *parent = nullptr);
    ~TKXCustomDrawGrid() override;

    int FrameWidth() const { return m_frameWidth; }
    void SetFrameWidth(int value);
    TColor FrameColor() const { return m_frameColor; }
    void SetFrameColor(TColor value);

    // ---- events ----
    std::function<void(TKXCustomDrawGrid *sender, int col, int row, const QRect &rect, TGridDrawState state)>
        OnDrawCell;
    std::function<void(TKXCustomDrawGrid *sender, int col, int row, bool &canSelect)> OnSelectCell;
    std::function<void(TKXCustomDrawGrid *sender)> OnTopLeftChanged;
    std::function<void(TKXCustomDrawGrid *sender)> OnClick;
    std::function<void(TKXCustomDrawGrid *sender)> OnDblClick;
    std::function<void(TKXCustomDrawGrid *sender, int col, int row, QString &value)> OnGetEditText;
    std::function<void(TKXCustomDrawGrid *sender, int col, int row, const QString &value)> OnSetEditText;
    std::function<void(TKXCustomDrawGrid *sender, int col, int row, QString &value)> OnGetEditMask;
    std::function<void(TKXCustomDrawGrid *sender, int fromIndex, int toIndex)> OnColumnMoved;
    std::function<void(TKXCustomDrawGrid *sender, int fromIndex, int toIndex)> OnRowMoved;

    void DrawCell(int ACol, int ARow, const QRect &ARect, TGridDrawState AState) override;

protected:
    bool SelectCell(int ACol, int ARow) override;
    void TopLeftChanged() override;
    void Click() override;
    void DblClick() override;
    bool HasDblClickHandler() const override { return bool(OnDblClick); }
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString &Value) override;
    QString GetEditMask(int ACol, int ARow) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    int NonClientFrameWidth() const override { return m_frameWidth; }
    void PaintNonClient(QPainter &painter, const QRect &client) override;

private:
    int m_frameWidth = 0;
    TColor m_frameColor = Colors::clBlack;
};
