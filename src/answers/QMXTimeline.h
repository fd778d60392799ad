// A time line ("Timeline"): a display object that shows periods above a
// horizontal axis, with a tick under every labelled period, and below the
// axis one row per data series (a label and one value per period): the
// form in which finance problems show cash flows over time. Every cell is
// equation text with "~" references and expressions; a cell whose value is
// a list spreads over as many period columns as the list has items.
#pragma once

#include "problem/QMXNamedObject.h"

#include <QList>
#include <QStringList>

// Rows of cells; in every row cell 0 is the label.
using TStringArray2D = QList<QStringList>;

class TQMXTimeline : public TQMXNamedObject
{
    Q_OBJECT
public:
    explicit TQMXTimeline(TQMXObjectHolder *holder);

    // Row 0: the periods; rows 1 onward: one data series each.
    TStringArray2D Data;
    int BaseWidth = 60; // "basewidth": width of every period column
    int Gap = 4;        // "gap": added to every row's height; the axis margin
    int DataRows = 3;   // "datarows", "datacols": the size the data starts
    int DataCols = 5;   // with before the rows are read

    void Clear() override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    // Names a cell whose equation text cannot be read.
    void CheckReferences() override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    bool IsDisplayObject() const override { return true; }

    // The shown texts: each cell evaluated; a list fills one column per
    // item (NaN items empty), anything else shows the cell's text with its
    // references expanded (the text itself when expansion fails).
    TStringArray2D ComputeTexts();

private:
    void ReadRow(const xml::XmlElement &element, int row);
    void EnsureSize(int rows, int cols);
    void AppendCellTexts(const QString &cell, QStringList &out);
};
