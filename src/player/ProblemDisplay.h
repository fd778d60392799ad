// The seam through which the panel shows a problem in its display area.
// The full layout (frames, rich text, answer controls) plugs in here; until
// it does, `TPlainProblemDisplay` shows a read-only view of the problem:
// its title and meta values and the text of the steps shown so far.
//
// A display runs the problem's own flow: `Display` attaches its frames and
// feedback to the problem and calls TQMXProblem::Display (values computed,
// first step shown), `Redisplay` calls TQMXProblem::Redisplay. The panel
// drives checking and advancing through the problem and tells the display
// when the problem changed.
#pragma once

#include <memory>

class QWidget;
class TQMXProblem;

class TProblemDisplay
{
public:
    virtual ~TProblemDisplay() = default;
    // Lays the problem out in `host` (whose old children are already gone).
    virtual void Display(TQMXProblem &problem, QWidget *host) = 0;
    // Lays it out again without computing values.
    virtual void Redisplay(TQMXProblem &problem, QWidget *host) { Display(problem, host); }
    // The problem's state or content changed (a step was shown, an answer
    // checked); a display that keeps its frames live does nothing.
    virtual void ProblemChanged(TQMXProblem &problem, QWidget *host) {}
};

class TPlainProblemDisplay : public TProblemDisplay
{
public:
    void Display(TQMXProblem &problem, QWidget *host) override;
    void Redisplay(TQMXProblem &problem, QWidget *host) override;
    void ProblemChanged(TQMXProblem &problem, QWidget *host) override;

private:
    void Render(TQMXProblem &problem, QWidget *host);
};

// The real display: the problem's layout frames with rich text, placed
// answer controls, focus and feedback popups, on a page panel in the host.
class TRichProblemDisplay : public TProblemDisplay
{
public:
    void Display(TQMXProblem &problem, QWidget *host) override;
    void Redisplay(TQMXProblem &problem, QWidget *host) override;
};

// The display the panel uses unless told otherwise (the rich display).
std::unique_ptr<TProblemDisplay> CreateDefaultProblemDisplay();
