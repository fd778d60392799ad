// The text of a table as comma-separated values (RFC 4180) in UTF-8: one
// record per row ending in CR LF, fields separated by commas; a field that
// holds a comma, a double quote, a CR or an LF, or begins or ends with a
// blank, is put in double quotes with its own double quotes doubled.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

class TQMXAccountingCsv
{
public:
    static QByteArray Write(const QList<QStringList> &rows);
    static QString Field(const QString &text);
};
