// Base of every figure element: lines, rectangles, arcs, ellipses,
// polygons, polylines, texts, pictures and the groups that hold them. An
// element's placement is a set of expressions (translation, rotation,
// scale, origin, position) combined into a 3x3 matrix that is evaluated
// anew whenever the element draws. Elements are made before they get a
// problem, so their expressions are constant expressions of the expression
// language (numbers, arithmetic, functions), never references.
//
// Groups (TPartElement) own their children; they draw in the order they
// were added.
#pragma once

#include "figure/ElemStyles.h"
#include "figure/Transmat.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TQMXExpression;
class TQMXProblem;
class TShapePainter;
class TViewPort;
class TPartElement;
namespace xml {
class XmlElement;
}

class TAbstractElement
{
public:
    TAbstractElement();
    virtual ~TAbstractElement();
    TAbstractElement(const TAbstractElement &) = delete;
    TAbstractElement &operator=(const TAbstractElement &) = delete;

    bool Visible = true;
    QMXColor ForeColor = clBlack;
    QMXColor BackColor = clWhite;
    TElementFillStyle FillStyle = fUnfilled;
    // Whether the element hands its pen and brush colours to the painter
    // in the base drawing step (a line has no brush, a group neither).
    bool HasPen = true;
    bool HasBrush = true;

    // ---- naming (unique among the parent's children, case ignored) ----
    const QString &ElementName() const { return m_name; }
    // The display name of the kind: "Line", "Rect", ..., "Model".
    virtual QString GetElementName() const = 0;
    // Takes `name` when it is free and not the display name; otherwise the
    // display name (with "_" when asked) followed by the first free number.
    // Raises "Can not figure out a unique name." after 1000 refusals, and
    // the naming error of a name that is no identifier.
    void SetUniqueName(const QString &name, bool addUnderscore);
    void SetDefaultName() { SetUniqueName(GetElementName(), false); }

    TPartElement *Parent() const { return m_parent; }
    TQMXProblem *ElementProblem() const { return m_problem; }
    virtual void SetElementProblem(TQMXProblem *problem) { m_problem = problem; }

    // ---- transform properties ----
    // Evaluates the text and stores its cosine and sine (four decimals).
    void SetRotation(const QString &text);
    QString Rotation() const;
    virtual void SetScaleX(const QString &text);
    virtual void SetScaleY(const QString &text);
    QString ScaleX() const;
    QString ScaleY() const;
    void SetTranslationX(const QString &text);
    void SetTranslationY(const QString &text);
    QString TranslationX() const;
    QString TranslationY() const;
    // Origin (insertion point) and position are numbers stored as texts.
    void SetOriginX(double value);
    void SetOriginY(double value);
    double GetOriginX() const;
    double GetOriginY() const;
    void SetPositionX(double value);
    void SetPositionY(double value);
    double GetPositionX() const;
    double GetPositionY() const;
    // The stored cosine and sine texts (for tests and writing).
    QString CosineText() const;
    QString SineText() const;

    // ---- drawing ----
    // The base step every kind runs first: pen and brush colours to the
    // painter, then ApplyTransform. Kinds return before it when invisible.
    virtual void Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m);
    // M := E * M.
    virtual void ApplyTransform(TMatrix3x3 &m);
    // Asks the figure to draw again (a picture arrived). The base passes it
    // to the parent.
    virtual void RequestRedraw();

    // ---- XML and VKL ----
    // Reads the element's attributes and children; the figure has named it.
    virtual void ReadXml(const xml::XmlElement &element) = 0;
    // Appends the element's own child to the figure's element.
    virtual void WriteXml(xml::XmlElement &parent) = 0;
    // Reads one VKL line (fields split already); `height` is the figure's.
    virtual void LoadFromVKL(const QStringList &fields, double height);

protected:
    // The attributes that every shape kind shares ("shiftx", "shifty",
    // "originx", "originy", "insertx", "inserty").
    void ReadPlacement(const xml::XmlElement &element);
    void WritePlacement(xml::XmlElement &element) const;
    // Where the matrix of the element's transform is built from; the group
    // uses its origin in place of the position.
    void UsePositionFromOrigin();

    std::unique_ptr<TQMXExpression> m_cosine, m_sine, m_translationX, m_translationY, m_originX, m_originY, m_scaleX,
        m_scaleY, m_positionX, m_positionY, m_rotation;
    std::unique_ptr<TTransformMatrix> m_transform;

private:
    friend class TPartElement;
    QString m_name;
    TPartElement *m_parent = nullptr;
    TQMXProblem *m_problem = nullptr;
};

// Point -> device pixel through the matrix and the viewport.
QPoint DevicePoint(const TMatrix3x3 &m, const TViewPort &viewport, double x, double y);
