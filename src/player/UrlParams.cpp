/*
 * Looks up and rewrites parameters directly in the text, without parsing it into a list. Value and
 * Set both rest on the index from Find and skip the name and its "=" to reach the value.
 */
#include "player/UrlParams.h"

namespace UrlParams {

int Find(const QString &text, const QString &name)
{
    if (name.isEmpty())
        return -1;
    const QString key = name + QLatin1Char('=');
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(key, from, Qt::CaseInsensitive);
        if (at < 0)
            return -1;
        if (at == 0 || text.at(at - 1) == QLatin1Char('?') || text.at(at - 1) == QLatin1Char('&'))
            return int(at);
        // A hit inside a longer name is passed by one character and the search goes on: in
        // "a?starttime=5&time=7", "time" hits at 7 after a "t", then at 14 after "&", which is
        // returned.
        from = at + 1;
    }
}

QString Value(const QString &text, const QString &name)
{
    const int at = Find(text, name);
    if (at < 0)
        return {};
    const qsizetype start = at + name.size() + 1;
    const qsizetype end = text.indexOf(QLatin1Char('&'), start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

QString Set(const QString &url, const QString &name, const QString &value)
{
    const int at = Find(url, name);
    if (at < 0)
        return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + name + QLatin1Char('=') + value;
    const qsizetype start = at + name.size() + 1;
    qsizetype end = url.indexOf(QLatin1Char('&'), start);
    if (end < 0)
        end = url.size();
    QString out = url;
    out.replace(start, end - start, value);
    return out;
}

QString AppendServerParams(const QString &url, const QString &serverParams)
{
    if (serverParams.isEmpty())
        return url;
    return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + serverParams;
}

} // namespace UrlParams
