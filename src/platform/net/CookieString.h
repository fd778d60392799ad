// The page hands the control its cookies as one header-like string
// ("a=1; b=2"). These helpers split it into items and turn the items into the
// value of a Cookie request header.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace net {

// Items are separated by semicolons, blanks and control characters; a double
// quoted stretch keeps its separators ("a=\"x y\"" is one item). An item that
// is wholly quoted loses its outer quotes. Empty items are dropped.
QStringList splitCookieString(const QString &cookies);

// "name=value; name2=value2" for the items that have the form name=value
// (an item without "=" names no cookie and is skipped). Characters that a
// header cannot carry (CR, LF, NUL) never reach the result.
QByteArray cookieHeaderValue(const QString &cookies);

// True when url's host is one of hosts (compared without regard to case).
// The page's cookies go only to such hosts.
bool hostAllowed(const QString &url, const QStringList &hosts);

} // namespace net
