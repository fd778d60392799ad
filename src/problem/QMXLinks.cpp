/*
 * Decides from the text alone what a link is, by looking at what stands before its first colon.
 * MayOpen and WebAddress both ask Scheme, so they share one idea of when a link names a scheme.
 */
#include "problem/QMXLinks.h"

namespace QMXLinks {

QString Scheme(const QString &link)
{
    const QString text = link.trimmed();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // A colon below 1 means none or a leading one; testing it first keeps at(0) off an empty text.
    if (colon < 1 || !text.at(0).isLetter() || text.at(0).unicode() > 0x7F)
        return {};
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = text.at(i);
        const bool ascii = c.unicode() < 0x80;
        if (!ascii || !(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
            return {};
    }
    // "name:1234" or "name:1234/..." is a host and its port.
    qsizetype end = colon + 1;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    // "name:80/x" stops at "/" and has no scheme; "name:80x" stops at "x" and keeps the scheme
    // "name".
    if (end > colon + 1 && (end == text.size() || text.at(end) == u'/' || text.at(end) == u'?' || text.at(end) == u'#'))
        return {};
    return text.left(colon).toLower();
}

bool MayOpen(const QString &link)
{
    const QString scheme = Scheme(link);
    return scheme.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString WebAddress(const QString &url)
{
    if (!Scheme(url).isEmpty())
        return url;
    const QString text = url.trimmed();
    return text.isEmpty() ? text : QStringLiteral("http://") + text;
}

} // namespace QMXLinks
