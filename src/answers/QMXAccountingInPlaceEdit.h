// The in-place editor of the accounting grid: a flat edit with a one-pixel
// frame in the problem's active accounting colour, right-aligned over number
// cells and a read-only drop-down over list cells. A typed hyphen shows as
// the en dash (the grid stores it back as a hyphen); a click on a list cell
// drops its list, or closes a list that is showing; Up and Down drop the
// list, Enter takes the item and Esc closes it.
#pragma once

#include "answers/KXInplaceEditList.h"

#include <QColor>

class TQMXAccountingInPlaceEdit : public TKXInplaceEditList
{
    Q_OBJECT
public:
    explicit TQMXAccountingInPlaceEdit(TKXCustomGrid *grid);

    void SetEditAlignment(Qt::Alignment value) { setAlignment(value | Qt::AlignVCenter); }
    QColor FrameColor() const { return m_frameColor; }
    void SetFrameColor(const QColor &value);

protected:
    void ListKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void DblClick() override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QColor m_frameColor = Qt::black;
};
