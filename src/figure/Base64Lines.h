// Base64 in lines, as figure pictures travel inside XML: 45 bytes a line
// (60 characters), the last line padded with "=".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The RFC 4648 text of the bytes, padded with "=" to a multiple of four.
QString EncodeLine(const char *bytes, int count);
// Characters outside the alphabet are skipped; the first "=" ends the
// line. A final group of two or three characters gives one or two bytes.
QByteArray DecodeLine(const QString &text);
// One line per 45 bytes.
QStringList EncodeStreamToLines(const QByteArray &data);
QByteArray DecodeLinesToStream(const QStringList &lines);
// Splits text at carriage returns, line feeds or both.
QStringList SplitLines(const QString &text);
