// The popup that itemises a Socratic problem's points: "Points Possible"
// at the top, one row per hint taken with its cost ("-N"), a separator and
// "Points Remaining" at the bottom. The panel shows it while the mouse is
// over the points in its top bar; losing the activation hides it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class TQMXProblem;

class TfrmPointDetails : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 230;
    static constexpr int kTopMargin = 10, kSideMargin = 5;
    static constexpr int kNumberColumn = 50;
    static constexpr int kSeparatorHeight = 8;

    explicit TfrmPointDetails(QWidget *owner);

    void SetProblem(TQMXProblem *problem) { m_problem = problem; }
    TQMXProblem *Problem() const { return m_problem; }
    // Clears the problem's points taken and marks the popup for rebuilding.
    void Reset();
    void MarkForRebuild() { m_rebuild = true; }
    // Rebuilds when marked, then shows the popup at a global position.
    void ShowAt(QPoint global);

    // One row of the table as drawn: the name (word-wrapped) and the number.
    struct TRow {
        QString Name;
        QString Number;
        int Height = 0;
        bool Separator = false;
    };
    const std::vector<TRow> &Rows() const { return m_rows; }
    // The rows as text, "name<TAB>number" per line (the separator empty).
    QString TableText() const;
    // Builds the rows from the problem and sizes the popup to them.
    void Rebuild();

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;

private:
    int NameWidth() const;
    int MeasureName(const QString &text) const;

    QPointer<QWidget> m_owner;
    TQMXProblem *m_problem = nullptr;
    bool m_rebuild = true;
    std::vector<TRow> m_rows;
};
