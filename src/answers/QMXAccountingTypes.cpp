/*
 * Supplies the content words of the cell enums and converts between cell positions and addresses.
 * Each word list follows the numeric order of its enum, so a word's index is the enum value and
 * the two must change together.
 */
#include "answers/QMXAccountingTypes.h"

#include "platform/core/Exception.h"

const QStringList &CellTypeWords()
{
    static const QStringList words{"text", "lookup", "inputfield", "inputlist"};
    return words;
}

const QStringList &CellUnderlineWords()
{
    static const QStringList words{"none", "single", "double"};
    return words;
}

const QStringList &CellAlignWords()
{
    static const QStringList words{"Left", "Right", "Center"};
    return words;
}

// Column 0 gives "A" and column 25 gives "Z"; a column past 25 has no letter in this form.
QString CellAddressToText(int col, int row) { return QChar(char16_t(65 + col)) + QString::number(row + 1); }

bool ParseCellAddress(const QString &text, int &col, int &row)
{
    if (text.size() < 2)
        return false;
    const QChar letter = text.at(0).toUpper();
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
        throw QbException(QStringLiteral("First character of cell address must be A-Z"));
    // Digits only: no sign, no blanks, so "B+3" or "B 3" is no address.
    const QString digits = text.mid(1);
    bool ok = !digits.isEmpty();
    for (QChar c : digits)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // A number too large for int also clears ok, so it raises like a non-digit does.
    const int number = ok ? digits.toInt(&ok) : 0;
    if (!ok)
        throw QbException(QStringLiteral("Invalid cell row number"));
    col = letter.unicode() - u'A';
    // "B0" is accepted and gives row -1, so callers have to check the range.
    row = number - 1;
    return true;
}
