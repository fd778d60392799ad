#include "qbhost/HostPage.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QString decodeEntities(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    static const QHash<QString, QString> named{{QStringLiteral("amp"), QStringLiteral("&")},
                                               {QStringLiteral("lt"), QStringLiteral("<")},
                                               {QStringLiteral("gt"), QStringLiteral(">")},
                                               {QStringLiteral("quot"), QStringLiteral("\"")},
                                               {QStringLiteral("apos"), QStringLiteral("'")},
                                               {QStringLiteral("nbsp"), QString(QChar(0xA0))}};
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        const QString e = m.captured(1);
        QString rep = m.captured(0);
        bool ok = false;
        if (e.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)) {
            const uint c = e.mid(2).toUInt(&ok, 16);
            if (ok && c > 0 && c <= 0x10FFFF)
                rep = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        } else if (e.startsWith(QLatin1Char('#'))) {
            const uint c = e.mid(1).toUInt(&ok, 10);
            if (ok && c > 0 && c <= 0x10FFFF)
                rep = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        } else if (named.contains(e.toLower())) {
            rep = named.value(e.toLower());
        }
        out += rep;
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return out;
}

QHash<QString, QString> attributes(const QString &tag)
{
    static const QRegularExpression re(
        QStringLiteral("([A-Za-z_:][-A-Za-z0-9_:.]*)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"));
    QHash<QString, QString> out;
    auto it = re.globalMatch(tag);
    while (it.hasNext()) {
        const auto m = it.next();
        QString v = m.captured(2);
        if (m.capturedStart(3) >= 0)
            v = m.captured(3);
        else if (m.capturedStart(4) >= 0)
            v = m.captured(4);
        const QString name = m.captured(1).toLower();
        if (!out.contains(name))
            out.insert(name, decodeEntities(v));
    }
    return out;
}

} // namespace

HostPage parseHostPage(const QString &html, QString *error)
{
    HostPage page;
    // Comments may hold example markup; they are not part of the page.
    QString text = html;
    static const QRegularExpression comments(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption);
    text.remove(comments);

    static const QRegularExpression objectRe(QStringLiteral("<object\\b([^>]*)>(.*?)</object\\s*>"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    const auto m = objectRe.match(text);
    if (!m.hasMatch()) {
        if (error)
            *error = QStringLiteral("the page has no <object> element");
        return page;
    }
    const QString classId = attributes(m.captured(1)).value(QStringLiteral("classid"));
    page.classId = classId.startsWith(QLatin1String("clsid:"), Qt::CaseInsensitive) ? classId.mid(6) : classId;

    static const QRegularExpression paramRe(QStringLiteral("<param\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    auto it = paramRe.globalMatch(m.captured(2));
    while (it.hasNext()) {
        const auto a = attributes(it.next().captured(1));
        const QString name = a.value(QStringLiteral("name"));
        if (!name.isEmpty())
            page.params.append({name, a.value(QStringLiteral("value"))});
    }
    return page;
}
