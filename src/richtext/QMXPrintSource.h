// What the print engine needs of the problem it lays out. The engine lives
// below the problem model, so the problem side implements this interface
// (see problem/QMXProblemPrintSource.h) and the engine only sees frames,
// widths, views to fill and the answers block.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>

namespace rv {
class RichView;
class StyleSheet;
}

// Arrangements of a problem's frames, in the order of the layout section's words.
enum class TQMXPrintLayout { Full, TopBottom, LeftRight, SplitTop, SplitLeft, SplitRight, SplitBottom };

// How the answers block is filled.
struct TQMXAnswerBlockOptions {
    bool ListMode = false;
    bool QuestionAnswers = false; // correct answers in place of the student's
    bool AnswerSheet = false;     // the correlation line goes to the answer sheet
};

// What filling the answers block found.
struct TQMXAnswerBlock {
    bool HasAnswers = false;
    bool HasPopupSteps = false;
    QStringList GradedNames;
};

class IQMXPrintSource
{
public:
    virtual ~IQMXPrintSource() = default;

    virtual TQMXPrintLayout LayoutType() const = 0;
    // Frames printed: the layout's frame count (0 when the problem is not
    // printable in a list).
    virtual int FrameCount(bool listMode) const = 0;
    // Text width of frame i in screen pixels: the preferred width in a list,
    // the on-screen width otherwise.
    virtual int FrameWidth(int frame, bool listMode) const = 0;
    // The problem's text styles (shared by every view the engine fills).
    virtual std::shared_ptr<rv::StyleSheet> Styles() const = 0;
    // Colour of the frame borders on paper.
    virtual QColor BorderColor() const = 0;
    virtual QString QuestionHeader() const = 0;

    // Marks the problem as being printed (answer objects make print
    // controls while it is set) or no longer.
    virtual void SetPrinting(bool on) = 0;
    // Makes every graded control's response current (single printing).
    virtual void StoreResponses() = 0;
    // Loads the shown steps into one view per frame. May raise.
    virtual void FillFrames(const QList<rv::RichView *> &views, bool listMode) = 0;
    // Marks the controls placed from now on as the printed copies.
    virtual void BeginPrintCopies() = 0;
    // Appends the printable popup steps and the answers table to the view
    // (and, in a list without an answer sheet, the correlation line).
    virtual TQMXAnswerBlock FillAnswers(rv::RichView &view, const TQMXAnswerBlockOptions &options) = 0;
    // The problem's entry on the answer sheet of a list: the correct answers
    // of the graded objects found while its pages were built (or "N/A" for a
    // problem that is not part of tests), then its correlation line.
    virtual void FillAnswerSheetEntry(rv::RichView &view, const QStringList &gradedNames) = 0;
};
