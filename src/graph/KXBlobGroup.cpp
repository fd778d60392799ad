/*
 * Passes visibility, drawing and hit tests on to the child points, listing them afresh from the
 * QObject children on each call, so no separate list has to be kept in step.
 */
#include "graph/KXBlobGroup.h"

QList<TKXGraphBlob *> TKXBlobGroup::Blobs() const
{
    QList<TKXGraphBlob *> list;
    for (QObject *child : children())
        if (auto *blob = dynamic_cast<TKXGraphBlob *>(child))
            list << blob;
    return list;
}

void TKXBlobGroup::SetVisible(bool value)
{
    TKXGraphBlob::SetVisible(value);
    for (TKXGraphBlob *blob : Blobs())
        blob->SetVisible(value);
}

void TKXBlobGroup::Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor)
{
    // A group that is hidden or has no graph draws none of its children, even visible ones.
    if (!GetGraph() || !GetVisible())
        return;
    if (OnDraw)
        OnDraw(this, bmp);
    for (TKXGraphBlob *blob : Blobs())
        if (blob->GetVisible())
            blob->Draw(bmp, maskOnly, maskColor);
}

TKXGraphBlob *TKXBlobGroup::HitTest(double x, double y)
{
    for (TKXGraphBlob *blob : Blobs())
        if (blob->GetVisible())
            if (TKXGraphBlob *hit = blob->HitTest(x, y))
                return hit;
    return nullptr;
}
