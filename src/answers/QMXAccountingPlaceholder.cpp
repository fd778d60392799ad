/*
 * Draws the accounting table as an HTML table in a rich-text label. Rebuild walks the slots, takes
 * each text from cellText, adds the cell's layout as attributes and sets the finished markup in
 * one go. The label holds a snapshot, so a change in the table shows only after the next Rebuild.
 */
#include "answers/QMXAccountingPlaceholder.h"

#include "answers/QMXAccountingTable.h"

TQMXAccountingPlaceholder::TQMXAccountingPlaceholder(TQMXAccountingTable *table, QWidget *parent)
    : QLabel(parent), m_table(table)
{
    setTextFormat(Qt::RichText);
    setAutoFillBackground(true);
    Rebuild();
}

QString TQMXAccountingPlaceholder::cellText(int col, int row) const
{
    TQMXAccountingCell *cell = m_table->GetCell(col, row);
    if (!cell)
        return {};
    // The object name is still empty while the constructor runs Rebuild, so a label named "output"
    // afterwards needs another Rebuild to show the correct answers.
    const bool output = objectName() == QLatin1String("output");
    try {
        switch (cell->Type) {
        case ctInputField:
            return output ? cell->GetCorrectText() : cell->TypedText();
        case ctInputList:
            return output ? cell->GetListItemText() : cell->GetResponseText();
        case ctText:
            // A number cell with blank text shows nothing and is not evaluated.
            if (cell->IsNumber)
                return cell->Text.trimmed().isEmpty() ? QString() : cell->GetCorrectText();
            return cell->GetDisplayText();
        case ctLookup:
            return cell->GetDisplayText();
        }
    } catch (const std::exception &) {
        // A failure is kept to its own cell, and the rest of the table is still drawn.
        return QStringLiteral("!!ERROR");
    }
    return {};
}

void TQMXAccountingPlaceholder::Rebuild()
{
    // The guarded pointer turns null when the table is deleted; the label then goes blank.
    if (!m_table) {
        setText(QString());
        return;
    }
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    for (int r = 0; r < m_table->GetRowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < m_table->GetColCount();) {
            TQMXAccountingCell *cell = m_table->GetCell(c, r);
            // The span is cut at the table's edge: a span of 3 at column 2 of 4 becomes 2. An
            // empty slot spans 1.
            const int span = cell ? std::min(cell->Span(), m_table->GetColCount() - c) : 1;
            QString attrs = QStringLiteral(" width=\"%1\"").arg(int(m_table->GetColumn(c)->WidthM * 8));
            if (span > 1)
                attrs += QStringLiteral(" colspan=\"%1\"").arg(span);
            if (cell && cell->Align == caRight)
                attrs += QStringLiteral(" align=\"right\"");
            else if (cell && cell->Align == caCenter)
                attrs += QStringLiteral(" align=\"center\"");
            // Escaping comes before the bold tags are added, so a "<" in the text shows as typed
            // while the tags still work.
            QString text = cellText(c, r).toHtmlEscaped();
            if (cell && cell->Bold)
                text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
            if (cell && cell->IsInput())
                attrs += QStringLiteral(" style=\"border: 1px solid #3366cc\"");
            html += QStringLiteral("<td") + attrs + QLatin1Char('>') + text + QStringLiteral("</td>");
            c += span;
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    setText(html);
    adjustSize();
}
