// An in-place editor with a button at its right end: a three-dot button
// that fires OnEditButtonClick (cesEllipsis), or a drop-down arrow that opens
// a pick list of values for the cell (cesPickList). The grid's GetEditStyle
// chooses per cell; the items come from OnGetPickListItems, asked once per
// visit of a cell (and again while the list is still empty).
#pragma once

#include "answers/KXGridTypes.h"
#include "answers/KXInplaceEdit.h"

#include <QStringList>
#include <functional>

class TPopupListbox;

class TKXInplaceEditList : public TKXInplaceEdit
{
    Q_OBJECT
public:
    explicit TKXInplaceEditList(TKXCustomGrid *grid);
    ~TKXInplaceEditList() override;

    TCellEditStyle EditStyle() const { return m_editStyle; }
    void SetEditStyle(TCellEditStyle value);
    // The most rows the list shows before it scrolls; 0 shows all.
    int DropDownRows() const { return m_dropDownRows; }
    void SetDropDownRows(int value) { m_dropDownRows = value; }
    // The pick list, created on first use.
    TPopupListbox *PickList();
    // The list that drops: the pick list under cesPickList, else none.
    TPopupListbox *ActiveList() const { return m_activeList; }
    bool ListVisible() const { return m_listVisible; }
    bool Pressed() const { return m_pressed; }
    bool PickListLoaded() const { return m_pickListLoaded; }
    QRect ButtonRect() const;
    bool OverButton(const QPoint &p) const { return ButtonRect().contains(p); }

    std::function<void(int ACol, int ARow, QStringList &Items)> OnGetPickListItems;
    std::function<void(TKXCustomGrid *Sender)> OnEditButtonClick;

    virtual void CloseList(bool Accept);
    virtual void LoadPickList();
    virtual void DropList();
    void UpdateContents() override;
    void Hide(bool Force) override;

protected:
    // Enter / Esc close a shown list, Alt+Up / Alt+Down drop or close it;
    // sets `key` to 0 when it consumed the key.
    virtual void ListKeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void DoEditButtonClick();
    void BoundsChanged() override;
    void DblClick() override;
    void EditFocusLost() override;

    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    bool buttonAtLeft() const;
    void TrackButton(const QPoint &p);
    void StopTracking();
    void acceptItem(const QString &item);
    void paintButton(QPainter &painter);

    int m_buttonWidth = 16;
    TCellEditStyle m_editStyle = TCellEditStyle::cesPlain;
    int m_dropDownRows = 0;
    TPopupListbox *m_pickList = nullptr;
    TPopupListbox *m_activeList = nullptr;
    bool m_listVisible = false;
    bool m_tracking = false;
    bool m_pressed = false;
    bool m_pickListLoaded = false;
};
