// The control of a time line: a grid without interaction. Row 0 shows the
// periods, row 1 the axis (three pixels thick, solid with a tick under a
// labelled period, dashed under an unlabelled one), rows 2 onward the data
// series. Column 0 holds the labels and is as wide as the widest of them;
// every period column is BaseWidth wide. Cell texts are equation text,
// measured once when the texts, the font or the sizes change; a text that
// is no valid equation is measured and drawn as plain text. It has no
// baseline, so in text it stands with its bottom on the baseline.
#pragma once

#include "equation/KXEqNumberSettings.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class TKXEqDocument;
class TQMXTimeline;

class TQMXTimelineControl : public QWidget
{
    Q_OBJECT
public:
    explicit TQMXTimelineControl(QWidget *parent = nullptr);
    ~TQMXTimelineControl() override;

    QPointer<TQMXTimeline> Timeline;

    void SetTexts(const QList<QStringList> &texts);
    const QList<QStringList> &Texts() const { return m_texts; }
    void SetCellFont(const FontValue &font);
    void SetNumberSettings(const TKXEqNumberSettings &settings);
    void SetBaseWidth(int width);
    void SetGap(int gap);

    int RowCount() const { return int(m_rowHeights.size()); }
    int ColCount() const { return int(m_colWidths.size()); }
    int RowHeight(int row) const { return m_rowHeights[size_t(row)]; }
    int ColWidth(int col) const { return m_colWidths[size_t(col)]; }
    QRect CellRect(int col, int row) const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    struct Cell {
        QString text;
        std::unique_ptr<TKXEqDocument> doc; // null: plain text
        QSize size;
    };
    Cell Measure(const QString &text) const;
    void Relayout();
    // The output row a grid row shows; -1 for the axis row.
    int OutputRow(int gridRow) const { return gridRow == 0 ? 0 : gridRow == 1 ? -1 : gridRow - 1; }
    void PaintCell(QPainter &painter, int col, int row);
    void PaintAxis(QPainter &painter, int col, const QRect &r);

    QList<QStringList> m_texts;
    std::vector<std::vector<Cell>> m_cells; // [output row][column]
    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
    FontValue m_font;
    TKXEqNumberSettings m_settings;
    int m_baseWidth = 60;
    int m_gap = 4;
};
