/*
 * Lays out, paints, hit-tests and edits text anchored at a graph point, and adds labels with a
 * choice menu, a leader line and a frame that serves as drag handle. Painting, hit testing and
 * editing pass through CalcTextRect, which also stores the frame; the leader line and the handle
 * read that stored frame, so they follow the latest layout. In-place editing puts a line edit on
 * the view's widget, and its editingFinished signal goes to the manager, which calls EndTextEdit
 * back on the object. A menu pick sets the text directly and then tells the manager.
 */
#include "graphing/tools/GraphLabels.h"

#include "graph/GraphModel.h"
#include "graphing/tools/GraphDrawingView.h"
#include "graph/KXGRUtils.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXGraphFormula.h"
#include "graphing/tools/GraphManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidgetAction>
#include <cmath>

namespace {

const QString kErrorPrefix = QStringLiteral("!ERROR-");

// An equation of the formula factory, or null when there is no factory or
// the text cannot be read.
std::unique_ptr<TKXGraphFormula> makeFormula(const QString &text, const FontValue &font, const TKXNumberStyle &numbers)
{
    if (!GraphFormulaFactory())
        return nullptr;
    // The factory may throw on text it cannot read; turning that into null lets callers test one
    // result for both a missing factory and a bad equation.
    try {
        return GraphFormulaFactory()(text, TKXGraphFormulaSettings{font, false, numbers});
    } catch (const std::exception &) {
        return nullptr;
    }
}

// A menu row showing an equation; a click on it picks the row.
class TFormulaRow : public QLabel
{
public:
    TFormulaRow(QAction *action, const QPixmap &picture) : m_action(action)
    {
        setPixmap(picture);
        setMargin(2);
        setAutoFillBackground(true);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The widget's own handling comes first, because closing the menu and triggering the
        // action below may change or remove what this row belongs to.
        QLabel::mouseReleaseEvent(event);
        if (!m_action)
            return;
        // The menu closes first: the action may change what it shows.
        if (auto *menu = qobject_cast<QMenu *>(parentWidget()))
            menu->close();
        m_action->trigger();
    }

private:
    // Guarded, so a release that arrives after the action is gone does nothing.
    QPointer<QAction> m_action;
};

// The in-place editor: Enter ends the editing and goes no further (the
// graph would take it for the answer's Enter).
class TGraphTextEditor : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The base handler may emit editingFinished and so run the whole end of the editing. The
        // editor is then hidden and freed later, not deleted on the spot, which is why this object
        // and the event can still be used afterwards.
        QLineEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
};

} // namespace

// ---- the text object ----

TGraphTextObject::TGraphTextObject(QObject *owner) : TAbstractGraphObject(owner, 1)
{
    CanChangeStyle = false;
    SetNoClip(true);
}

TGraphTextObject::~TGraphTextObject()
{
    // The editor belongs to the graph control; it goes once its own events
    // are over.
    if (m_editor) {
        // Hiding a focused line edit takes its focus and would emit editingFinished. Cutting the
        // signals first keeps that from reaching the manager while this object is being destroyed.
        m_editor->disconnect();
        m_editor->hide();
        m_editor->deleteLater();
    }
}

void TGraphTextObject::SetText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

QString TGraphTextObject::GetDisplayText() const
{
    // Blankness is judged on the trimmed text, but a text that is not blank is returned with its
    // spaces. The stored text stays blank; the question marks give painting and hit testing
    // something with a size.
    return m_text.trimmed().isEmpty() ? QStringLiteral("???") : m_text;
}

namespace {

// One direction of the text layout: the text and its frame from the anchor
// coordinate, the text's extent and the margin. The text starts past the
// anchor (kind 0), ends before it (1) or is centred on it (2); the frame
// reaches from the anchor to a margin beyond the text, or a margin around
// a centred text.
void placeSpan(int at, int extent, int margin, int kind, int &textLo, int &textHi, int &frameLo, int &frameHi)
{
    // With the anchor at 100, an extent of 30 and a margin of 5, kind 0 gives text 105 to 135 in
    // frame 100 to 140, kind 1 gives 65 to 95 in 60 to 100, and the centred kind gives 85 to 115
    // in 80 to 120. The frame is the extent plus two margins in each case. A centred odd extent
    // puts its extra pixel on the high side.
    switch (kind) {
    case 0:
        textLo = at + margin;
        textHi = textLo + extent;
        frameLo = at;
        frameHi = textHi + margin;
        break;
    case 1:
        textLo = at - margin - extent;
        textHi = at - margin;
        frameLo = textLo - margin;
        frameHi = at;
        break;
    default:
        textLo = at - extent / 2;
        textHi = textLo + extent;
        frameLo = textLo - margin;
        frameHi = textHi + margin;
        break;
    }
}

} // namespace

TKXRect TGraphTextObject::CalcTextRect(QPoint anchor, QSize size)
{
    TKXRect text, frame;
    // The alignment names the side of the text that faces the anchor: right-justified text lies to
    // the left of it, and bottom-aligned text lies above it, since pixel rows grow downwards.
    // Other values centre the text.
    const int h = HAlignment == taLeftJustify ? 0 : HAlignment == taRightJustify ? 1 : 2;
    const int v = VAlignment == taTop ? 0 : VAlignment == taBottom ? 1 : 2;
    placeSpan(anchor.x(), size.width(), Margin, h, text.Left, text.Right, frame.Left, frame.Right);
    placeSpan(anchor.y(), size.height(), Margin, v, text.Top, text.Bottom, frame.Top, frame.Bottom);
    m_frameRect = frame;
    return text;
}

TGraphTextObject::Layout TGraphTextObject::layOut(Bitmap32 *bmp, const QString &text) const
{
    Layout layout;
    layout.plain = text;
    if (Formula) {
        const TKXNumberStyle numbers = GetGraph() ? GetGraph()->Numbers : TKXNumberStyle();
        layout.formula = makeFormula(text, Font, numbers);
        if (layout.formula) {
            layout.size = layout.formula->Size();
            return layout;
        }
        // The error prefix is for a factory that rejected the text. With no factory at all the
        // equation's source is shown as plain text. The changed text is stored in the layout, so
        // the size measured below belongs to the text that is drawn.
        if (GraphFormulaFactory())
            layout.plain = kErrorPrefix + text;
    }
    // Painting measures on the bitmap it is about to write to; MeasureText has no bitmap and
    // measures from the font alone.
    if (bmp) {
        bmp->setFont(Font);
        layout.size = TextExtentAA(*bmp, layout.plain, 2);
    } else {
        layout.size = MeasureTextAA(Font, layout.plain, 2, 0, 0);
    }
    return layout;
}

QSize TGraphTextObject::MeasureText(const QString &text) { return layOut(nullptr, text).size; }

TKXRect TGraphTextObject::CurrentTextRect()
{
    // Besides returning the text rectangle this refreshes the stored frame through CalcTextRect.
    // With no point or no graph it returns early and the old frame stays.
    const TKXGraphPtArray points = GetPointValues();
    if (points.empty() || !GetGraph())
        return {};
    const QPoint anchor(XToPixel(points[0].X), YToPixel(points[0].Y));
    return CalcTextRect(anchor, MeasureText(GetDisplayText()));
}

int TGraphTextObject::HitDistance(double x, double y)
{
    if (GetPointCount() == 0 || !GetGraph())
        return -1;
    const TKXRect r = CurrentTextRect();
    const int px = XToPixel(x), py = YToPixel(y);
    // The right and bottom edges are exclusive: text from 105 to 135 is hit at pixels 105 to 134.
    // The margin does not count as a hit, so on a label it is left to the handle.
    return px >= r.Left && px < r.Right && py >= r.Top && py < r.Bottom ? 3 : -1;
}

void TGraphTextObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen)
{
    // A coordinate that is not finite has no pixel. Leaving before the layout also keeps the frame
    // of the last valid position.
    if (points.empty() || !std::isfinite(points[0].X) || !std::isfinite(points[0].Y))
        return;
    Layout layout = layOut(&bmp, GetDisplayText());
    const QPoint anchor(XToPixel(points[0].X), YToPixel(points[0].Y));
    const TKXRect r = CalcTextRect(anchor, layout.size);
    // An equation is given just its top left corner and not the pen, so the object's colour
    // reaches plain text only.
    if (layout.formula) {
        layout.formula->Paint(bmp, r.Left, r.Top);
        return;
    }
    bmp.setFont(Font);
    QRect rect = r.ToQRect();
    // DT_NOPREFIX keeps an ampersand in the text as a character instead of an underline mark.
    DrawTextAA(bmp, layout.plain, 2, pen.color, rect, TextFlags::DT_SINGLELINE | TextFlags::DT_NOPREFIX);
}

void TGraphTextObject::DrawObject(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color)
{
    if (GetGraph() && points.size() == 1)
        Paint(bmp, points, {color, 0, grSolid, false});
}

QLineEdit *TGraphTextObject::Editor() const { return m_editor.data(); }

bool TGraphTextObject::BeginTextEdit(TGraphManager *manager)
{
    QWidget *control = manager && manager->View() ? manager->View()->DrawingWidget() : nullptr;
    // False tells the manager that no editing started, so it does not record this object as the
    // one being edited.
    if (!control || GetPointCount() == 0)
        return false;
    if (!m_editor) {
        m_editor = new TGraphTextEditor(control);
        m_editor->setObjectName(QStringLiteral("GraphTextEditor"));
        m_editor->hide();
    }
    const TKXRect r = CurrentTextRect();
    m_editManager = manager;
    // The stored text goes into the editor, not the display text, so a blank object opens empty
    // rather than with question marks to delete.
    m_editor->setText(m_text);
    m_editor->setFont(Font.toQFont());
    m_editor->setFrame(false);
    const int left = std::max(0, r.Left);
    const int height = std::max(r.Height() + 4, m_editor->sizeHint().height());
    // The editor reaches from the text to the right edge of the widget, but is at least 40 pixels
    // wide. In a widget 300 wide, text at 280 gives a width of 40 and text at -10 gives left 0 and
    // width 300.
    m_editor->setGeometry(left, std::max(0, r.Top - 2), std::max(40, control->width() - left), height);
    // Enter and the loss of focus both end the editing, through the manager.
    m_editor->disconnect(this);
    // The editor can outlast the manager, so the handler holds a guarded pointer. Any earlier
    // connection to this object was just removed, so a reused editor does not end the editing
    // twice.
    QPointer<TGraphManager> editManager = manager;
    QObject::connect(m_editor, &QLineEdit::editingFinished, this, [editManager] {
        if (editManager)
            editManager->EndTextEdit();
    });
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TGraphTextObject::EndTextEdit()
{
    if (QPointer<QLineEdit> editor = m_editor) {
        // The member is cleared before anything else happens. Hiding the editor or moving the
        // focus can lead back here, and the nested call then finds no editor and returns.
        m_editor = nullptr;
        m_editManager = nullptr;
        // The editor may be ending from its own key or focus event: it is
        // taken out of sight now and freed when that event is over.
        editor->disconnect(this);
        const QString text = editor->text().trimmed();
        QWidget *control = editor->parentWidget();
        editor->hide();
        editor->deleteLater();
        if (control && !control->hasFocus())
            control->setFocus(Qt::OtherFocusReason);
        // SetText gives no change signal when the text is the same, so changed() follows in either
        // case and the object is repainted where the editor stood.
        SetText(text);
        changed();
    }
    return true;
}

void TGraphTextObject::CopyTextTo(TGraphTextObject &to) const
{
    // The fields are assigned directly, without SetText, so copying raises no change signal. The
    // frame and the editor are left out: the copy gets a frame from its own first layout.
    to.HAlignment = HAlignment;
    to.VAlignment = VAlignment;
    to.Margin = Margin;
    to.Formula = Formula;
    to.Font = Font;
    to.m_text = m_text;
}

std::unique_ptr<TKXGraphPart> TGraphTextObject::Clone() const
{
    std::unique_ptr<TKXGraphPart> copy = TAbstractGraphObject::Clone();
    if (auto *text = dynamic_cast<TGraphTextObject *>(copy.get()))
        CopyTextTo(*text);
    return copy;
}

std::unique_ptr<TAbstractGraphObject> TGraphTextObject::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphTextObject>(owner);
}

// ---- the label ----

TGraphObjectLabel::TGraphObjectLabel(QObject *owner) : TGraphTextObject(owner)
{
    // Puts the frame 5 pixels outside the text. The handle reacts up to 5 pixels inside the frame,
    // so that band covers the margin and leaves the text itself to clicks.
    Margin = 5;
    SetEditable(false);
}

TGraphObjectLabel::~TGraphObjectLabel()
{
    // A menu shown now goes once its own events are over.
    if (QMenu *menu = m_menu.release())
        menu->deleteLater();
}

bool TGraphObjectLabel::LeaderLine(TKXGraphPt &from, TKXGraphPt &to)
{
    auto *owner = dynamic_cast<IEditableGraphObject *>(OwnerObject.data());
    if (!PositionSet || !owner || !GetGraph())
        return false;
    const TKXGraphPtArray ownerPoints = owner->GetPointValues();
    const TKXGraphPtArray points = GetPointValues();
    // The labelled object may have fewer points than when the label was attached, so the index is
    // checked on each call.
    if (RefPoint < 0 || RefPoint >= int(ownerPoints.size()) || points.empty())
        return false;
    const TKXGraphPt r = ownerPoints[size_t(RefPoint)];
    const int d = PixelPointDistance(*this, r, points[0]);
    // The threshold also keeps d well above zero for the divisions below.
    if (d <= 20)
        return false;
    TKXRect f = GetFrameRect();
    if (f.Left > f.Right)
        std::swap(f.Left, f.Right);
    if (f.Top > f.Bottom)
        std::swap(f.Top, f.Bottom);
    // Pixel rows grow downwards while graph values normally grow upwards, so after the conversion
    // top is normally the larger Y value. The comparisons below count on that.
    const double left = PixelToX(f.Left), right = PixelToX(f.Right);
    const double top = PixelToY(f.Top), bottom = PixelToY(f.Bottom);
    // The middle of the frame edge facing the point, or a corner.
    to.X = r.X < left ? left : r.X > right ? right : (left + right) / 2;
    // With the frame from 4 (bottom) to 6 (top), a point at 7 gives 6, one at 5 gives the middle
    // 5, and one at 3 gives 4. X works the same way, so a point beyond the frame in both
    // directions gets a corner.
    to.Y = r.Y > top ? top : r.Y >= bottom ? (top + bottom) / 2 : bottom;
    CenterX = (left + right) / 2;
    CenterY = (top + bottom) / 2;
    // A short step off the object, so the line does not touch it.
    from.X = r.X + (to.X - r.X) * 7 / d;
    // The start moves 7/d of the way towards the end: a fifth of the way at d = 35, and at most a
    // third, since d is at least 21. As d is measured to the anchor and not to the frame, the step
    // is only about 7 pixels.
    from.Y = r.Y + (to.Y - r.Y) * 7 / d;
    return true;
}

void TGraphObjectLabel::Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor)
{
    // The text comes first because painting it renews the frame on which the leader line ends.
    TGraphTextObject::Draw(bmp, maskOnly, maskColor);
    TKXGraphPt from, to;
    if (maskOnly || !LeaderLine(from, to))
        return;
    // The cast needs no null check: LeaderLine returned true, which it does only after the same
    // cast succeeded.
    const TColor ownerColor = dynamic_cast<IEditableGraphObject *>(OwnerObject.data())->GetColor();
    DrawPolyline(bmp, ToFixed({from, to}), Color32FromColor(ownerColor), grSolid, 0.3f);
}

void TGraphObjectLabel::fillMenu(TGraphManager *manager)
{
    if (!m_menu)
        m_menu = std::make_unique<QMenu>();
    // The menu object is kept between clicks and refilled. Clearing it deletes the actions it
    // owns, and their connections go with them.
    m_menu->clear();
    m_menu->setObjectName(QStringLiteral("LabelChoices"));
    // The actions run later, when the manager or the label may be gone, so both are captured as
    // guarded pointers and tested again at that time.
    QPointer<TGraphManager> guard(manager);
    QPointer<TKXGraphPart> self(this);
    const auto choose = [guard, self](const QString &text) {
        auto *label = dynamic_cast<TGraphObjectLabel *>(self.data());
        if (!label)
            return;
        label->SetText(text);
        if (guard)
            guard->LabelChanged();
    };
    const TKXNumberStyle numbers = GetGraph() ? GetGraph()->Numbers : TKXNumberStyle();
    const QStringList choices = manager ? manager->LabelChoices : QStringList();
    for (const QString &choice : choices) {
        std::unique_ptr<TKXGraphFormula> formula;
        if (Formula)
            formula = makeFormula(choice, Font, numbers);
        if (!formula) {
            // A plain item; an equation that cannot be read shows why.
            const bool failed = Formula && GraphFormulaFactory();
            QAction *action = m_menu->addAction(failed ? kErrorPrefix + choice : choice);
            // The handler gets the original choice and not the item's text, so the error prefix
            // does not end up in the label.
            QObject::connect(action, &QAction::triggered, m_menu.get(), [choose, choice] { choose(choice); });
            continue;
        }
        // Leaves 2 pixels on each side: an equation of 30 by 12 is painted at (2, 2) on a bitmap
        // of 34 by 16.
        const QSize size = formula->Size() + QSize(4, 4);
        Bitmap32 bmp(size.width(), size.height(), Color32FromColor(Colors::clWhite));
        formula->Paint(bmp, 2, 2);
        auto *action = new QWidgetAction(m_menu.get());
        action->setText(choice);
        // The widget action takes ownership of the row, so clearing the menu frees both.
        action->setDefaultWidget(new TFormulaRow(action, QPixmap::fromImage(bmp.image())));
        QObject::connect(action, &QAction::triggered, m_menu.get(), [choose, choice] { choose(choice); });
        m_menu->addAction(action);
    }
    if (!choices.isEmpty())
        m_menu->addSeparator();
    m_menu->addAction(TypeItemText(), m_menu.get(), [guard, self] {
        if (auto *label = dynamic_cast<TGraphObjectLabel *>(self.data()); label && guard)
            guard->BeginTextEdit(label);
    });
}

void TGraphObjectLabel::HandleClick(TGraphManager *manager, double, double)
{
    QWidget *control = manager && manager->View() ? manager->View()->DrawingWidget() : nullptr;
    if (!control)
        return;
    // Without choices there is nothing to pick: the label is typed at once.
    if (manager->LabelChoices.isEmpty()) {
        manager->BeginTextEdit(this);
        return;
    }
    // Refilled on each click, so the menu shows the manager's present choices and the label's
    // present font.
    fillMenu(manager);
    const TKXRect r = CurrentTextRect();
    m_menu->popup(control->mapToGlobal(QPoint(r.Left, r.Top)));
}

std::unique_ptr<TKXGraphPart> TGraphObjectLabel::Clone() const
{
    std::unique_ptr<TKXGraphPart> copy = TGraphTextObject::Clone();
    // OwnerObject is not copied, so a copy draws no leader line until it is given an owner. The
    // menu stays with the original too.
    if (auto *label = dynamic_cast<TGraphObjectLabel *>(copy.get())) {
        label->OffsetX = OffsetX;
        label->OffsetY = OffsetY;
        label->RefPoint = RefPoint;
        label->PositionSet = PositionSet;
        label->CenterX = CenterX;
        label->CenterY = CenterY;
    }
    return copy;
}

std::unique_ptr<TAbstractGraphObject> TGraphObjectLabel::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphObjectLabel>(owner);
}

// ---- the label's handle ----

TGraphLabelBlob::TGraphLabelBlob(QObject *group, TGraphTextObject *textObject)
    : TKXGraphShapeBlob(group), TextObject(textObject)
{
    applyLook();
}

// Null once the text object has been destroyed; the hit test and the drawing then do nothing.
TGraphTextObject *TGraphLabelBlob::text() const { return dynamic_cast<TGraphTextObject *>(TextObject.data()); }

// Applied at construction and again before each focus change is handled, so the frame look does
// not depend on what was set in between.
void TGraphLabelBlob::applyLook()
{
    SetShowVertLine(false);
    SetShowHorzLine(false);
    SetTrackMouse(false);
    StickyFocus = false;
    SetSize(2);
    Changed();
}

void TGraphLabelBlob::DoFocusGained()
{
    applyLook();
    TKXGraphShapeBlob::DoFocusGained();
}

void TGraphLabelBlob::DoFocusLost()
{
    applyLook();
    TKXGraphShapeBlob::DoFocusLost();
}

TKXGraphBlob *TGraphLabelBlob::HitTest(double x, double y)
{
    TGraphTextObject *object = text();
    if (!GetGraph() || !object)
        return nullptr;
    TKXRect f = object->GetFrameRect();
    if (f.Left > f.Right)
        std::swap(f.Left, f.Right);
    if (f.Top > f.Bottom)
        std::swap(f.Top, f.Bottom);
    const int px = XToPixel(x), py = YToPixel(y);
    // For a frame from (100, 50) to (140, 70) the sides are hit at x 95 to 105 or 135 to 145, with
    // y from 56 to 64. The corner areas are left to the test below.
    const bool onSide = (std::abs(px - f.Left) <= 5 || std::abs(px - f.Right) <= 5) && py > f.Top + 5 &&
                        py < f.Bottom - 5;
    // In the same example the top and bottom are hit at y 45 to 55 or 65 to 75, with x from 96 to
    // 144. What remains inside, x 106 to 134 and y 56 to 64, goes to the label.
    const bool onTopOrBottom = (std::abs(py - f.Top) <= 5 || std::abs(py - f.Bottom) <= 5) && px > f.Left - 5 &&
                               px < f.Right + 5;
    return onSide || onTopOrBottom ? this : nullptr;
}

void TGraphLabelBlob::DrawShape(Bitmap32 &bmp, TFixedPoint)
{
    TGraphTextObject *object = text();
    if (!object)
        return;
    const TKXRect f = object->GetFrameRect();
    // The first corner is repeated to close the outline. The position comes from the text's frame
    // alone; the centre passed in is not used.
    const TArrayOfFixedPoint corners{FixedPointI(f.Left, f.Top), FixedPointI(f.Left, f.Bottom),
                                     FixedPointI(f.Right, f.Bottom), FixedPointI(f.Right, f.Top),
                                     FixedPointI(f.Left, f.Top)};
    DrawPolyline(bmp, corners, Color32(128, 128, 128), grSolid, 0);
}
