// The bridge between edit models and the objects drawn on a graph: a model
// makes the drawn object that shows it (given objects, sample answers and
// restored answers), and a drawn object gives the model that grading reads.
#include "graph/GraphModel.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/shapes/QMXXYGraphEditObject.h"

#include <QPointer>
#include <cmath>

namespace {

bool inSet(const TGraphManager::TKindSet &set, int kind) { return kind >= 0 && kind < int(set.size()) && set.test(size_t(kind)); }

} // namespace

bool TQMXXYGraphEditObject::IsKind(const QString &word) const
{
    const QString own = DrawnShapes::WordOf(DrawnObjectKind());
    return !own.isEmpty() && word.compare(own, Qt::CaseInsensitive) == 0;
}

IEditableGraphObject *TQMXXYGraphEditObject::CreateDrawnObject(TGraphManager *manager)
{
    const int kind = DrawnObjectKind();
    if (kind < 0 || !manager || !manager->Factory() || !manager->Model())
        return nullptr;
    return manager->Factory()->CreateObject(manager->Model(), kind);
}

void TQMXXYGraphEditObject::AssignToDrawnObject(TGraphManager *, IEditableGraphObject *drawn)
{
    // The owner (a grapher or a graph of the problem) may go before the
    // graph control that shows the object: the hook checks it every time
    // and reads plain numbers once it is gone.
    QPointer<QObject> owner(dynamic_cast<QObject *>(Owner));
    IQMXEditObjectOwner *evaluator = Owner;
    for (int i = 0; i < GetPointCount(); ++i) {
        TKXGraphExprPt *p = drawn->AddPoint();
        p->Assign(*GetPoint(i));
        if (evaluator && owner)
            p->OnEvaluate = [owner, evaluator](const QString &text) {
                return owner ? evaluator->EvaluatePointText(text) : TGraphManager::EvaluatePoint(text);
            };
    }
    drawn->SetColor(TColor(Color));
    drawn->SetEditable(!UseExpr);
    drawn->SetLineStyle(Dashed);
    drawn->SetShowPoints(ShowPoints);
    drawn->GetObject()->Changed();
}

IEditableGraphObject *TQMXXYGraphEditObject::CreateGraphObject(TGraphManager *manager)
{
    IEditableGraphObject *drawn = CreateDrawnObject(manager);
    if (!drawn)
        return nullptr;
    AssignToDrawnObject(manager, drawn);
    const int kind = drawn->GetKind();
    if (inSet(manager->LabelKinds, kind)) {
        drawn->SetLabelText(manager, Label.trimmed());
        // A label the student placed comes back where it was, beside the
        // same point.
        TGraphObjectLabel *label = drawn->GetLabel();
        const TKXGraphPtArray points = drawn->GetPointValues();
        if (label && LabelPositionSet && LabelRefPoint >= 0 && LabelRefPoint < int(points.size()) &&
            std::isfinite(LabelOffsetX) && std::isfinite(LabelOffsetY)) {
            label->PositionSet = true;
            label->RefPoint = LabelRefPoint;
            label->OffsetX = LabelOffsetX;
            label->OffsetY = LabelOffsetY;
            const TKXGraphPt &ref = points[size_t(LabelRefPoint)];
            label->SetPoint(0, ref.X + LabelOffsetX, ref.Y + LabelOffsetY);
        }
    }
    if (inSet(manager->ShowPointsKinds, kind))
        drawn->SetShowPoints(true);
    if (manager->HidePointValues)
        drawn->HidePointValues();
    return drawn;
}

std::unique_ptr<TQMXXYGraphEditObject> TQMXXYGraphEditObject::FromDrawnObject(IEditableGraphObject &drawn,
                                                                               IQMXEditObjectOwner *owner)
{
    const int kind = drawn.GetKind();
    // A label is part of the object it labels, never an object of its own.
    const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(kind);
    if (!shape || !shape->createEdit || drawn.IsLabel())
        return nullptr;
    std::unique_ptr<TQMXXYGraphEditObject> model = shape->createEdit(owner);
    for (int i = 0; i < drawn.GetPointCount(); ++i)
        model->AddPoint()->Assign(*drawn.GetPoint(i));
    model->Color = QMXColor(drawn.GetColor());
    model->Dashed = drawn.GetLineStyle() == kLineStyleDashed ? 1 : 0;
    model->UseExpr = !drawn.GetEditable();
    model->ShowPoints = drawn.GetShowPoints();
    model->Label = drawn.GetLabelText();
    model->LabelPositionSet = false;
    if (const TGraphObjectLabel *label = drawn.GetLabel(); label && drawn.KeepsLabelPlace()) {
        model->LabelPositionSet = label->PositionSet;
        model->LabelOffsetX = label->OffsetX;
        model->LabelOffsetY = label->OffsetY;
        model->LabelRefPoint = label->RefPoint;
    }
    model->TakeFromDrawn(drawn);
    return model;
}
