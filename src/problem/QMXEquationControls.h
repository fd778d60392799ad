// The problem content's equation editor and label: the equation controls
// that rich text hosts inline. Each answers the baseline query of the
// hosting item with its descent, so an equation placed in running text sits
// on the text's baseline.
#pragma once

#include "equation/KXEqEditor.h"
#include "equation/KXEqLabel.h"
#include "platform/hosted/HostedControl.h"

class TQMXEqEditor : public TKXEqEditor, public hosted::HostedControl
{
    Q_OBJECT

public:
    explicit TQMXEqEditor(QWidget *parent = nullptr) : TKXEqEditor(parent) {}
    // The document's descent plus the bevel width; false (no answer) when
    // measuring fails, so the item falls back to its default placement.
    bool baselineDescent(int &descent) const override;
};

class TQMXEqLabel : public TKXEqLabel, public hosted::HostedControl
{
    Q_OBJECT

public:
    explicit TQMXEqLabel(QWidget *parent = nullptr) : TKXEqLabel(parent) {}
    bool baselineDescent(int &descent) const override;
};
