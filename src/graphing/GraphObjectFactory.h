// The source of the drawing tools and drawn objects of a graph manager.
// Every XY graph control owns one, so any graph can later host drawing; this
// factory makes no tool yet (the drawing tools arrive with drawn objects),
// and a manager given it has nothing to select.
#pragma once

#include <QObject>
#include <QString>

class TGraphObjectFactory : public QObject
{
    Q_OBJECT
public:
    explicit TGraphObjectFactory(QObject *parent = nullptr) : QObject(parent) {}

    // Whether the factory can make a tool of the kind (0 is "no tool").
    virtual bool HasTool(int toolKind) const { return false; }
    // The prompt a tool shows in the palette; empty without tools.
    virtual QString ToolPrompt(int toolKind) const { return {}; }
};
