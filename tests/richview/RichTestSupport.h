// Builders shared by the rich-text engine tests.
#pragma once

#include "platform/hosted/HostedControl.h"
#include "platform/richview/RVDocument.h"
#include "platform/richview/RVTable.h"

#include <QPainter>
#include <QWidget>
#include <optional>

namespace rvtest {

// Text item; br=false continues the paragraph.
inline rv::TextItem *addText(rv::RVData &d, const QString &s, int style = 0, bool newPara = true, int para = 0)
{
    auto t = std::make_unique<rv::TextItem>(s, style);
    t->paraNo = para;
    // The item stores the opposite sense: newPara true gives sameAsPrev false, which starts a
    // paragraph.
    t->sameAsPrev = !newPara;
    // Taken before the move, which leaves t null; the pointer is good only while the item lives.
    rv::TextItem *raw = t.get();
    d.append(std::move(t));
    return raw;
}

// Unlike addText, this continues the current paragraph unless newPara is passed as true.
inline rv::ControlItem *addControl(rv::RVData &d, QWidget *w, bool newPara = false, int spacing = 1)
{
    auto c = std::make_unique<rv::ControlItem>(w);
    c->sameAsPrev = !newPara;
    c->spacing = spacing;
    rv::ControlItem *raw = c.get();
    d.append(std::move(c));
    return raw;
}

// A plain widget of fixed size that answers the hosted-control contract when told to.
class FakeControl : public QWidget, public hosted::HostedControl {
public:
    FakeControl(int w, int h, std::optional<int> descent = std::nullopt, bool printsSelf = false)
        : descent_(descent), printsSelf_(printsSelf)
    {
        // Only a starting size: nothing pins it, so later resizes still take effect.
        resize(w, h);
    }
    bool baselineDescent(int &d) const override
    {
        // Without a descent, d stays as the caller set it; a descent of 0 still counts as an
        // answer.
        if (!descent_)
            return false;
        d = *descent_;
        return true;
    }
    bool canPrintSelf() const override { return printsSelf_; }
    void printSelf(const hosted::PrintSelfParams &p) override
    {
        // Counted and recorded before the canvas check, so a call with a null canvas shows up too.
        ++printCalls;
        lastRect = p.itemRect;
        if (p.canvas)
            p.canvas->fillRect(p.itemRect, Qt::darkGreen);
    }
    int printCalls = 0;
    QRect lastRect;
    std::optional<int> descent_;
    bool printsSelf_;
};

} // namespace rvtest
