// The small window that shows the hint of the plot or shape under the
// pointer: pale yellow, the text centred and word-wrapped, shown without
// taking the focus.
#pragma once

#include <QWidget>

class TKXGraphHintWindow : public QWidget
{
    Q_OBJECT
public:
    TKXGraphHintWindow();

    const QString &Text() const { return m_text; }
    // Sizes the window for the text and shows it with its horizontal centre
    // at `pointer` and its bottom 5 pixels above it (screen coordinates).
    void ShowHint(const QString &text, QPoint pointer);
    // The widest line of the text (lines end at CR, LF or CR LF); 0 for none.
    int MaxLineWidth(const QString &text) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
