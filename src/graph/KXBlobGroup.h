// A draggable point that shows and hit-tests a set of child points as one:
// the handles of a selected drawn object. The children are parts owned by
// the group; the group draws them on its own layer, after its OnDraw (an
// outline beneath them), and a hit on any child is the group's answer.
#pragma once

#include "graph/KXGraphBlob.h"

#include <QList>
#include <functional>

class TKXBlobGroup : public TKXGraphBlob
{
public:
    explicit TKXBlobGroup(QObject *owner) : TKXGraphBlob(owner) { CanMove = false; }

    std::function<void(TKXBlobGroup *sender, Bitmap32 &bmp)> OnDraw;

    // The child points in the order they were made.
    QList<TKXGraphBlob *> Blobs() const;
    int Count() const { return int(Blobs().size()); }
    TKXGraphBlob *Items(int index) const { return Blobs().value(index); }

    // Shows or hides the group with every child.
    void SetVisible(bool value) override;
    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override;
    // The first child hit, or null.
    TKXGraphBlob *HitTest(double x, double y) override;
};
