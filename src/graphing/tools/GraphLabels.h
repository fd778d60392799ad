// Drawn objects that carry text. A text object is a free text the student
// places with the text tool and types in place; an object label is the
// label of another drawn object, whose text the student picks from a menu
// of the answers the problem offers (or types), and which draws a thin
// leader line to the object once it has been moved away from it.
//
// Both anchor their text at their one point and lay it out in a text
// rectangle computed from the anchor, the text size, two alignments and a
// margin. The frame around the text is kept from the last layout: the
// label's drag handle draws it and the leader line ends on it.
#pragma once

#include "graph/KXGraphShapeBlob.h"
#include "graph/KXRect.h"
#include "graphing/tools/GraphObjects.h"
#include "graphing/tools/GraphTools.h"
#include "platform/graphics/FontValue.h"
#include "utils/KXAlignment.h"

#include <QPointer>
#include <QRect>
#include <memory>

class QLineEdit;
class QMenu;
class TKXGraphFormula;

class TGraphTextObject : public TAbstractGraphObject
{
public:
    explicit TGraphTextObject(QObject *owner);
    ~TGraphTextObject() override;

    TKXHAlignment HAlignment = taLeftJustify;
    TKXVAlignment VAlignment = taTop;
    // Pixels between the anchor and the text, and between text and frame.
    int Margin = 0;
    // Equation text drawn by the equation engine.
    bool Formula = false;
    FontValue Font{QStringLiteral("Times New Roman"), 10};

    QString GetText() const { return m_text; }
    void SetText(const QString &text);
    // The text, or "???" while it is blank.
    QString GetDisplayText() const;
    // The frame of the last layout (drawing, hit test or editing).
    TKXRect GetFrameRect() const { return m_frameRect; }

    // The text rectangle for an anchor pixel and a text size; keeps the
    // frame around it.
    virtual TKXRect CalcTextRect(QPoint anchor, QSize size);
    // The size of a text in the object's font (an equation with Formula;
    // one that cannot be read is measured as "!ERROR-" and the text).
    QSize MeasureText(const QString &text);
    // The text rectangle of the object's point, or an empty one.
    TKXRect CurrentTextRect();

    std::uint8_t GetKind() const override { return okText; }
    // 3 inside the text rectangle, -1 elsewhere.
    int HitDistance(double x, double y) override;
    void DrawObject(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color) override;
    bool BeginTextEdit(TGraphManager *manager) override;
    bool EndTextEdit() override;
    // The in-place editor while the text is edited, else null.
    QLineEdit *Editor() const;
    std::unique_ptr<TKXGraphPart> Clone() const override;

protected:
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
    void CopyTextTo(TGraphTextObject &to) const;

private:
    // The laid-out text: a formula, or the plain text to write.
    struct Layout {
        std::unique_ptr<TKXGraphFormula> formula;
        QString plain;
        QSize size;
    };
    Layout layOut(Bitmap32 *bmp, const QString &text) const;

    QString m_text;
    TKXRect m_frameRect;
    QPointer<QLineEdit> m_editor;
    QPointer<TGraphManager> m_editManager;
};

// The label of a drawn object (or of a region). It cannot be selected; a
// click shows the menu of label choices.
class TGraphObjectLabel : public TGraphTextObject
{
public:
    explicit TGraphObjectLabel(QObject *owner);
    ~TGraphObjectLabel() override;

    // The anchor minus the reference point, in graph units, as last set.
    double OffsetX = 0;
    double OffsetY = 0;
    // The labelled object's point the label belongs to.
    int RefPoint = 0;
    // Placed: automatic placement no longer moves it.
    bool PositionSet = false;
    // The frame's centre in graph units at the last leader line.
    double CenterX = 0;
    double CenterY = 0;
    // The labelled object; null for a region's label and for a copy.
    QPointer<TKXGraphPart> OwnerObject;

    bool CanSelect() const override { return false; }
    bool IsLabel() const override { return true; }
    bool BeginTextEdit(TGraphManager *) override { return false; }
    void HandleClick(TGraphManager *manager, double x, double y) override;
    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override;
    std::unique_ptr<TKXGraphPart> Clone() const override;

    // The menu of the last click, or null.
    QMenu *ChoiceMenu() const { return m_menu.get(); }
    // The text of the menu item "Type a Label...", which edits in place.
    static QString TypeItemText() { return QStringLiteral("Type a Label..."); }
    // Starts typing the label in place (what the menu's last item does).
    bool BeginTyping(TGraphManager *manager) { return TGraphTextObject::BeginTextEdit(manager); }
    // The start and end of the leader line in graph units; false when
    // none is drawn (no owner, not placed, or within 20 pixels).
    bool LeaderLine(TKXGraphPt &from, TKXGraphPt &to);

protected:
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;

private:
    void fillMenu(TGraphManager *manager);
    std::unique_ptr<QMenu> m_menu;
};

// The drag handle of a label: a grey frame around its text, hit within 5
// pixels of the frame's border, so a click inside the frame reaches the
// label itself (its menu) and a press on the border drags it.
class TGraphLabelBlob : public TKXGraphShapeBlob
{
public:
    TGraphLabelBlob(QObject *group, TGraphTextObject *textObject);

    QPointer<TKXGraphPart> TextObject;

    void DoFocusGained() override;
    void DoFocusLost() override;
    TKXGraphBlob *HitTest(double x, double y) override;
    void DrawShape(Bitmap32 &bmp, TFixedPoint centre) override;

private:
    void applyLook();
    TGraphTextObject *text() const;
};
