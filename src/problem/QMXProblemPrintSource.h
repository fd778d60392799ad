// The problem as the print engine sees it: its layout and frame widths, its
// text styles, the shown steps loaded into the engine's views, and the
// answers table that lists the student's (or the correct) answers under the
// frames.
#pragma once

#include "richtext/QMXPrintSource.h"

class TQMXProblem;

class TQMXProblemPrintSource : public IQMXPrintSource
{
public:
    explicit TQMXProblemPrintSource(TQMXProblem &problem) : m_problem(problem) {}

    TQMXPrintLayout LayoutType() const override;
    int FrameCount(bool listMode) const override;
    int FrameWidth(int frame, bool listMode) const override;
    std::shared_ptr<rv::StyleSheet> Styles() const override;
    QColor BorderColor() const override;
    QString QuestionHeader() const override { return PrintQuestionHeader; }

    void SetPrinting(bool on) override;
    void StoreResponses() override;
    void FillFrames(const QList<rv::RichView *> &views, bool listMode) override;
    void BeginPrintCopies() override;
    TQMXAnswerBlock FillAnswers(rv::RichView &view, const TQMXAnswerBlockOptions &options) override;
    void FillAnswerSheetEntry(rv::RichView &view, const QStringList &gradedNames) override;

    // The header printed above the problem in a list (set by the caller).
    QString PrintQuestionHeader;

    // Width of a frame on paper when nothing better is known (screen pixels).
    static constexpr int DefaultFrameWidth = 745;

private:
    // Adds the steps of the printable popup steps among the printed copies,
    // each headed by its title and a grey line; true when one was added.
    bool AddPopupSteps(rv::RichView &view);
    // The trimmed correlation line, or empty.
    QString CorrelationLine() const;

    TQMXProblem &m_problem;
    int m_firstCopy = 0; // controls from here on are the printed copies
};
