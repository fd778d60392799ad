/*
 * Cuts a cookie text into items, builds a Cookie header value from those that have a name, and
 * tells whether an address has a listed host. cookieHeaderValue knows nothing of the address, so
 * hostAllowed has to be asked separately.
 */
#include "platform/net/CookieString.h"

#include <QUrl>

namespace net {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char(';') || c == QLatin1Char(' ') || c.unicode() < 0x20 || c.unicode() == 0x7F;
}

} // namespace

// Separators inside double quotes do not split: a=1; b="x y" gives a=1 and b="x y". Quotes are
// removed only when they enclose the whole item, and a quote left open runs to the end of the
// text.
QStringList splitCookieString(const QString &cookies)
{
    QStringList items;
    QString item;
    bool inQuote = false;
    auto flush = [&] {
        QString t = item;
        if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
            t = t.mid(1, t.size() - 2);
        if (!t.isEmpty())
            items << t;
        item.clear();
    };
    for (QChar c : cookies) {
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            item += c;
        } else if (!inQuote && isSeparator(c)) {
            flush();
        } else {
            item += c;
        }
    }
    flush();
    return items;
}

QByteArray cookieHeaderValue(const QString &cookies)
{
    QByteArray out;
    for (const QString &item : splitCookieString(cookies)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        // Drops items with no equals sign or nothing before it, such as flag or =1.
        if (eq <= 0)
            continue;
        QByteArray bytes = item.toUtf8();
        // Quoted items can still hold line breaks, which would end the header line early.
        bytes.replace('\r', "").replace('\n', "").replace('\0', "");
        if (!out.isEmpty())
            out += "; ";
        out += bytes;
    }
    return out;
}

// Hosts are compared whole and without regard to case, so an entry does not cover its subdomains.
bool hostAllowed(const QString &url, const QStringList &hosts)
{
    const QString host = QUrl(url).host();
    if (host.isEmpty())
        return false;
    for (const QString &h : hosts) {
        // A configured entry may be a whole address or a bare host name.
        QString candidate = h.trimmed();
        if (candidate.contains(QLatin1String("://")))
            candidate = QUrl(candidate).host();
        if (!candidate.isEmpty() && candidate.compare(host, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace net
