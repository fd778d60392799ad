/*
 * Works out what one cell shows on one grid. Of sends number cells to numericCell, drop-down cells
 * to listCell, and takes the display text of the rest. numericCell leaves either a finished text
 * or a raw number marked by HasValue, and only such a number goes on to formatValue. The table's
 * lock and the grid kind decide between the student's entry and the defined answer.
 */
#include "answers/QMXAccountingShownCell.h"

#include "answers/QMXAccountingTable.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "utils/KXStrUtils.h"

namespace {

constexpr char16_t kEnDash = 0x2013;

// The text, or the value to format, of a numeric cell.
void numericCell(TQMXAccountingCell &cell, TQMXAccountingGridKind kind, bool locked, TQMXAccountingShownCell &shown)
{
    // Two cells are in play for a grouped cell: the defined answer is read from source, the
    // student's entry and its mark from the cell itself.
    TQMXAccountingCell *source = cell.AnswerSource();
    const bool defined = !source->Text.trimmed().isEmpty();
    auto setValue = [&shown](double value) {
        shown.Value = value;
        shown.HasValue = true;
    };
    if (cell.Type != ctInputField) {
        // A text cell holding an expression.
        if (defined)
            setValue(source->GetCorrectValue().toDouble());
        else
            shown.Text = QStringLiteral(" ");
        return;
    }
    if (!locked || kind.IsCopy()) {
        if (kind.Output) {
            if (defined)
                setValue(source->GetCorrectValue().toDouble());
            else
                shown.Text = QStringLiteral(" ");
        } else {
            // The entry is shown as typed: HasValue stays false, so no number format is applied to
            // it.
            shown.Text = cell.TypedText();
            if (shown.Text.isEmpty())
                shown.Text = kind.Response ? QStringLiteral("nothing") : QStringLiteral(" ");
        }
        return;
    }
    // The main grid of a locked table: right entries as typed, the correct
    // value in place of a wrong one.
    if (!defined)
        shown.Text = QStringLiteral(" ");
    else if (cell.IsCorrect())
        setValue(cell.GetResponseValue());
    else
        setValue(source->GetCorrectValue().toDouble());
}

QString listCell(TQMXAccountingCell &cell, TQMXAccountingGridKind kind, bool locked)
{
    const TQMXAccountingCell *source = cell.AnswerSource();
    if (!locked || kind.IsCopy()) {
        if (kind.Output)
            return source->GetListItemText();
        const QString response = cell.GetResponseText();
        // On the unlocked main grid a blank choice stays an empty string.
        return kind.Response && response.isEmpty() ? QStringLiteral("nothing") : response;
    }
    return cell.IsCorrect() ? cell.GetResponseText() : source->GetListItemText();
}

void formatValue(TQMXAccountingCell &cell, TQMXAccountingGridKind kind, bool locked, TQMXAccountingShownCell &shown)
{
    TQMXAccountingTable *table = cell.Table();
    TQMXProblem *problem = table ? table->Problem() : nullptr;
    // The mask is parsed into a local value, so switching its currency off below affects this one
    // formatting only.
    TNumberMaskInfo info = ParseNumberMask(cell.GetFormat());
    // The sign is drawn at the cell's left edge, apart from the number.
    if (info.Currency) {
        shown.Currency = true;
        info.Currency = false;
    }
    double value = shown.Value;
    // With a parentheses mask, a right-aligned 1200 reserves the room, but -1200 does not because
    // its own ")" fills it. Without such a mask a negative number reserves it at any alignment.
    shown.ReserveParen = (cell.Align == caRight && value >= 0) || (value < 0 && !info.Parens);
    // A right answer whose sign did not count is shown with the correct sign.
    if (cell.IgnoresNegative() && cell.IsCorrect() && locked && !kind.Output) {
        // A typed 500 against a defined -500 differs and is shown as -500; equal values keep their
        // sign. The output copy is left out because it already holds the defined value.
        const double correct = cell.AnswerSource()->GetCorrectValue().toDouble();
        if (correct != value)
            value = -value;
    }
    shown.Value = value;
    // Without a problem there is no context to format with, so the mask is applied with the dollar
    // as the currency.
    shown.Text = problem ? problem->ExprContext()->FormatNumberInfo(info, value)
                         : FormatNumberWithMaskInfo(info, currDollar, value);
}

} // namespace

TQMXAccountingShownCell TQMXAccountingShownCell::Of(TQMXAccountingCell &cell, TQMXAccountingGridKind kind)
{
    TQMXAccountingShownCell shown;
    const TQMXAccountingTable *table = cell.Table();
    const bool locked = table && table->Locked;
    try {
        if (cell.IsNumeric())
            numericCell(cell, kind, locked, shown);
        else if (cell.Type == ctInputList)
            shown.Text = listCell(cell, kind, locked);
        else
            shown.Text = cell.GetDisplayText();
        if (shown.HasValue)
            formatValue(cell, kind, locked, shown);
    } catch (const std::exception &e) {
        // The whole result is reset, so a value or currency flag set before the failure does not
        // remain beside the error text.
        shown = TQMXAccountingShownCell();
        shown.Text = QStringLiteral("!!ERROR");
        shown.Error = QString::fromUtf8(e.what());
    }
    return shown;
}

QChar TQMXAccountingShownCell::CurrencySign(int currency)
{
    switch (currency) {
    case currPound: return QChar(0x00A3);
    case currEuro: return QChar(0x20AC);
    case currYen: return QChar(0x00A5);
    // A currency code not listed above gets the dollar sign.
    default: return QLatin1Char('$');
    }
}

QString TQMXAccountingShownCell::ToDashes(QString text)
{
    return text.replace(QLatin1Char('-'), QChar(kEnDash));
}

QString TQMXAccountingShownCell::FromDashes(QString text)
{
    // An en dash that was in the text before ToDashes also comes back as a hyphen, so the round
    // trip restores only texts that had none.
    return text.replace(QChar(kEnDash), QLatin1Char('-'));
}
