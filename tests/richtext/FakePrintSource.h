// A problem for the print engine's tests: its frames and its answers block
// hold lines of exactly 1 inch (96 pixels at 96 pixels per inch).
#pragma once

#include "platform/richview/RVItem.h"
#include "platform/richview/RichView.h"
#include "richtext/QMXPrintSource.h"

#include <QImage>
#include <memory>
#include <vector>

namespace testsupport {

class FakePrintSource : public IQMXPrintSource
{
public:
    TQMXPrintLayout Type = TQMXPrintLayout::Full;
    std::vector<int> Lines;
    std::vector<int> Widths; // screen widths of the frames (300 when not given)
    int AnswerLines = 0;
    int SheetLines = 0; // graded objects, each a line on the answer sheet
    QString Header;     // question header
    bool Printing = false, WasPrinting = false, SheetPrinting = false;

    TQMXPrintLayout LayoutType() const override { return Type; }
    int FrameCount(bool) const override { return int(Lines.size()); }
    int FrameWidth(int i, bool) const override { return size_t(i) < Widths.size() ? Widths[size_t(i)] : 300; }
    std::shared_ptr<rv::StyleSheet> Styles() const override { return m_styles; }
    QColor BorderColor() const override { return Qt::gray; }
    QString QuestionHeader() const override { return Header; }
    void SetPrinting(bool on) override
    {
        Printing = on;
        WasPrinting = WasPrinting || on;
    }
    void StoreResponses() override {}
    void BeginPrintCopies() override {}
    void FillFrames(const QList<rv::RichView *> &views, bool) override
    {
        for (int i = 0; i < views.size(); ++i)
            for (int n = 0; n < Lines[size_t(i)]; ++n)
                views[i]->data().append(line());
    }
    TQMXAnswerBlock FillAnswers(rv::RichView &view, const TQMXAnswerBlockOptions &) override
    {
        for (int n = 0; n < AnswerLines; ++n)
            view.data().append(line());
        TQMXAnswerBlock b;
        b.HasAnswers = AnswerLines > 0;
        for (int n = 0; n < SheetLines; ++n)
            b.GradedNames << QStringLiteral("A%1").arg(n);
        return b;
    }
    // One line per graded name, as the answer sheet lists correct answers.
    void FillAnswerSheetEntry(rv::RichView &view, const QStringList &graded) override
    {
        SheetPrinting = Printing;
        for (int n = 0; n < graded.size(); ++n)
            view.data().append(line());
    }

private:
    static std::unique_ptr<rv::PictureItem> line()
    {
        QImage img(40, 94, QImage::Format_ARGB32);
        img.fill(Qt::black);
        return std::make_unique<rv::PictureItem>(rv::Picture::fromImage(img));
    }
    std::shared_ptr<rv::StyleSheet> m_styles = std::make_shared<rv::StyleSheet>();
};

} // namespace testsupport
