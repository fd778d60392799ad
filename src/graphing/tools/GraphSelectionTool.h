// The tool with which the student picks a drawn object, drags it, drags its
// vertices, moves it with the arrow keys, drags its label, edits its text
// and deletes it. The selection shows as a group of vertex handles, one per
// defining point (its index as tag), plus a frame handle for the label
// (tag -1), with a live outline of the object at the handles' places. The
// object's points change only when a move is finished: at the release of
// a drag, or at once for every arrow-key step.
#pragma once

#include "graph/KXGraphBlob.h"
#include "graphing/tools/GraphTools.h"

#include <QList>
#include <QPointer>

class TKXBlobGroup;

class TSelectionTool : public TAbstractGraphTool
{
public:
    ~TSelectionTool() override;

    void AddClickPoint(bool &complete, double x, double y) override;
    void SelectObject(IEditableGraphObject *object) override;
    IEditableGraphObject *GetSelectedObject() const override;
    QString GetPrompt() const override;
    // Drags the whole object: every vertex moves by the offset (graph
    // units from the press), or none does.
    void MoveBy(double offsetX, double offsetY) override;
    void EndMove() override;
    // Deletes the selection and selects the object that followed it (or
    // the last one); with nothing left, the manager drops this tool.
    void DeleteSelected() override;
    void KeyDown(int &key) override;
    // The handles leave the graph with the tool.
    void Retire() override;
    // One arrow-key step of the whole object (snap intervals, or pixels).
    void KeyMove(int stepX, int stepY);

    TKXBlobGroup *Handles() const;
    // The handle of a defining point, or the label's handle for -1.
    TKXGraphBlob *Handle(int tag) const;
    // An arrow-key move is under way: the label's handle is stepped with
    // the others and does not also follow its reference point.
    bool KeyMoving = false;

private:
    void freeHandles();
    QList<TKXGraphBlob *> pointHandles() const;
    void drawOutline(Bitmap32 &bmp);
    void handleMoved(TKXGraphBlob *sender, double &x, double &y, TKXGraphBlobState state);
    void labelMoved(double x, double y, TKXGraphBlobState state);
    void handleFocusChanged(TKXGraphBlob *sender);
    void repaint();

    QPointer<TKXGraphPart> m_selected;
    QPointer<TKXBlobGroup> m_handles;
};
