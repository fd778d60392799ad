// The summary page of a submitted test, shown in the panel's display area
// in place of a question: the title "Test Summary" over two pages, the
// figures (score, counts, date, time spent) or the notice that the test
// was already handed in.
#pragma once

#include <QWidget>

class QLabel;
class QStackedWidget;
class QGridLayout;
struct TQMXReviewSummary;

class TfrmTestSummary : public QWidget
{
    Q_OBJECT
public:
    static const char *const kHandedInTitle;
    static const char *const kHandedInText;
    static const char *const kEssayNote;

    explicit TfrmTestSummary(QWidget *parent);

    // Fills the figures page and shows it.
    void ShowFigures(const TQMXReviewSummary &summary);
    void ShowHandedIn();
    bool HandedInShown() const;
    // The value beside a caption ("Score:"), or empty when the row is hidden.
    QString Value(const QString &caption) const;

private:
    QLabel *addRow(const char *caption);

    QStackedWidget *m_pages = nullptr;
    QWidget *m_figures = nullptr;
    QWidget *m_handedIn = nullptr;
    QGridLayout *m_grid = nullptr;
    QLabel *m_essayNote = nullptr;
    int m_rows = 0;
};
