// Reads the <object> element of a host page: its class id and the name and
// value of each <param>, in page order. Pages are HTML, not XML, so the
// reader is tolerant: attributes may be quoted either way or not at all,
// and the usual character references are decoded.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct HostPage {
    QString classId; // the "clsid:" value, without the prefix
    QList<QPair<QString, QString>> params;
};

// Parses page text; `error` is set when there is no <object> element.
HostPage parseHostPage(const QString &html, QString *error);
