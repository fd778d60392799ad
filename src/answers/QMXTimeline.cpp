#include "answers/QMXTimeline.h"

#include "answers/QMXTimelineControl.h"
#include "expr/QMXExpression.h"
#include "problem/AttrParsers.h"
#include "problem/QMXKindFormat.h"
#include "problem/QMXMarkupChecks.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/ViewTextFont.h"

#include <cmath>

namespace {

// Reading stops growing a time line past these sizes.
constexpr int kMaxRows = 200;
constexpr int kMaxCols = 500;

} // namespace

TQMXTimeline::TQMXTimeline(TQMXObjectHolder *holder) : TQMXNamedObject(holder)
{
    Tag = QStringLiteral("Timeline");
    Clear();
}

void TQMXTimeline::Clear()
{
    TQMXNamedObject::Clear();
    DataRows = 3;
    DataCols = 5;
    Data.clear();
    EnsureSize(DataRows, DataCols);
}

void TQMXTimeline::EnsureSize(int rows, int cols)
{
    rows = std::clamp(rows, 0, kMaxRows);
    cols = std::clamp(cols, 0, kMaxCols);
    while (Data.size() < rows)
        Data.append(QStringList());
    for (QStringList &row : Data)
        while (row.size() < cols)
            row.append(QString());
}

void TQMXTimeline::ReadRow(const xml::XmlElement &element, int row)
{
    if (row >= kMaxRows)
        return;
    EnsureSize(row + 1, 0);
    QStringList &cells = Data[row];
    if (cells.isEmpty())
        cells.append(QString());
    cells[0] = element.attribute("label");
    int col = 1;
    for (const xml::XmlElement &data : element.childElements("data")) {
        if (col >= kMaxCols)
            break;
        while (cells.size() <= col)
            cells.append(QString());
        cells[col++] = data.attribute("value");
    }
}

void TQMXTimeline::ReadXml(const xml::XmlElement &element)
{
    TQMXNamedObject::ReadXml(element);
    BaseWidth = AttrToInt(element.attribute("basewidth"), 60);
    Gap = AttrToInt(element.attribute("gap"), 4);
    DataRows = AttrToInt(element.attribute("datarows"), 3);
    DataCols = AttrToInt(element.attribute("datacols"), 5);
    Data.clear();
    EnsureSize(DataRows, DataCols);
    int series = 1;
    for (const xml::XmlElement &child : element.childElements()) {
        if (child.hasTag("periods"))
            ReadRow(child, 0);
        else if (child.hasTag("dataseries"))
            ReadRow(child, series++);
    }
}

void TQMXTimeline::WriteXml(xml::XmlElement &element)
{
    TQMXNamedObject::WriteXml(element);
    element.setAttribute("basewidth", QString::number(BaseWidth));
    element.setAttribute("gap", QString::number(Gap));
    element.setAttribute("datarows", QString::number(DataRows));
    element.setAttribute("datacols", QString::number(DataCols));
    for (int r = 0; r < Data.size(); ++r) {
        const QStringList &cells = Data[r];
        xml::XmlElement row = element.appendElement(r == 0 ? QStringLiteral("periods") : QStringLiteral("dataseries"));
        row.setAttribute("label", cells.value(0));
        for (int c = 1; c < cells.size(); ++c)
            row.appendElement(QStringLiteral("data")).setAttribute("value", cells[c]);
    }
}

void TQMXTimeline::AppendCellTexts(const QString &cell, QStringList &out)
{
    TQMXProblemContext *context = Problem() ? Problem()->ExprContext() : nullptr;
    if (!cell.trimmed().isEmpty() && context) {
        try {
            TQMXExpression expression(context);
            expression.SetText(cell);
            const Variant value = expression.Evaluate();
            if (value.isArray()) {
                if (value.items().empty())
                    out.append(QString());
                for (const Variant &item : value.items()) {
                    if (item.type() == VarType::Double && std::isnan(item.toDouble()))
                        out.append(QString());
                    else
                        out.append(item.toString());
                }
                return;
            }
        } catch (const std::exception &) {
            // Not a value: the text is shown with its references expanded.
        }
    }
    QString text = cell;
    if (context) {
        try {
            text = context->ExpandReferences(cell);
        } catch (const std::exception &) {
            text = cell;
        }
    }
    out.append(text);
}

// A cell is shown as an equation; one the equation reader cannot read
// shows as plain text, wider than its column. A cell that names no value
// shows as it is written, and is named to the author now (one that does is
// known only once the values are drawn).
void TQMXTimeline::CheckReferences()
{
    QSet<QString> seen;
    const QString head = ObjectWarningHead(*this);
    for (const QStringList &row : Data)
        for (const QString &cell : row)
            if (!cell.contains(u'~'))
                WarnEquationText(*this, head, "the cell \"%1\"", cell, "plain text", seen);
}

TStringArray2D TQMXTimeline::ComputeTexts()
{
    TStringArray2D texts;
    for (const QStringList &row : Data) {
        QStringList out;
        for (const QString &cell : row)
            AppendCellTexts(cell, out);
        texts.append(out);
    }
    return texts;
}

QWidget *TQMXTimeline::CreateControl(QWidget *view, const QStringList &, const QString &)
{
    auto *control = new TQMXTimelineControl;
    control->setEnabled(false);
    control->Timeline = this;
    if (FontValue font; ViewTextFont(view, font))
        control->SetCellFont(font);
    return control;
}

void TQMXTimeline::PrepareControl(QWidget *, QWidget *control, int &)
{
    auto *timeline = qobject_cast<TQMXTimelineControl *>(control);
    if (!timeline)
        return;
    timeline->Timeline = this;
    TKXEqNumberSettings settings;
    if (TQMXProblem *p = Problem())
        settings.Style = p->Numbers;
    timeline->SetNumberSettings(settings);
    timeline->SetBaseWidth(BaseWidth);
    timeline->SetGap(Gap);
    timeline->SetTexts(ComputeTexts());
}
