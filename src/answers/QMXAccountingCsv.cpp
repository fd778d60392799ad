/*
 * Turns rows of texts into CSV bytes: Write passes each text through Field, which quotes it where
 * needed, then joins and encodes the result.
 */
#include "answers/QMXAccountingCsv.h"

QString TQMXAccountingCsv::Field(const QString &text)
{
    // front() and back() need a non-empty string, hence the test before them.
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
                        (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quoted)
        return text;
    QString field = text;
    // Doubled before the outer quotes go on, which must stay single: a"b becomes "a""b".
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QByteArray TQMXAccountingCsv::Write(const QList<QStringList> &rows)
{
    QString out;
    for (const QStringList &row : rows) {
        QStringList fields;
        fields.reserve(row.size());
        for (const QString &text : row)
            fields << Field(text);
        out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}
