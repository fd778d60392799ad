// The authoring reference printed from the format tables: the document's
// own elements, then every object kind.
#include "problem/QMXKindFormat.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <algorithm>

namespace {

QString typeText(const TQMXAttrFormat &a)
{
    switch (a.Type) {
    case TQMXAttrType::Text:
        return QStringLiteral("text");
    case TQMXAttrType::Bool:
        return QStringLiteral("1 or 0");
    case TQMXAttrType::Int:
        return QStringLiteral("whole number");
    case TQMXAttrType::Real:
        return QStringLiteral("number");
    case TQMXAttrType::Expr:
        return QStringLiteral("expression");
    case TQMXAttrType::Color:
        return QStringLiteral("colour");
    case TQMXAttrType::Word: {
        QStringList words = AttrWords(a);
        const QString first = words.value(0);
        for (QString &w : words)
            w = QLatin1Char('`') + w + QLatin1Char('`');
        return words.join(QStringLiteral(", ")) + QStringLiteral(" (default `") + first + QStringLiteral("`)");
    }
    case TQMXAttrType::Name:
        return a.Words ? QStringLiteral("object name (`<%1>`)").arg(QString::fromLatin1(a.Words).replace(
                                                                  QLatin1String("|"), QLatin1String(">` or `<")))
                       : QStringLiteral("object name");
    }
    return {};
}

// A meaning as Markdown: element names in it as code (a bare "<expr>"
// would read as markup), "|" escaped for tables.
QString cell(const char *text)
{
    static const QRegularExpression tag(QStringLiteral("<([a-zA-Z]+)>"));
    QString t = QString::fromUtf8(text);
    t.replace(tag, QStringLiteral("`<\\1>`"));
    t.replace(QLatin1Char('|'), QLatin1String("\\|"));
    return t;
}

QString sentence(const char *text)
{
    QString t = cell(text);
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t + QLatin1Char('.');
}

// Elements that read alike (the three feedback messages) are described
// once: the first heading that showed a content stands for the others.
using Seen = QList<QPair<const void *, QString>>;

void writeElement(QString &out, const TQMXElementFormat &format, const QString &heading, int level, Seen &seen)
{
    out += QString(level, u'#') + QLatin1Char(' ') + heading + QStringLiteral("\n\n");
    out += sentence(format.Meaning) + QStringLiteral("\n\n");
    if (!format.Attributes.empty()) {
        out += QStringLiteral("| attribute | value | meaning |\n|---|---|---|\n");
        for (const TQMXAttrFormat &a : format.Attributes)
            out += QStringLiteral("| `%1` | %2 | %3 |\n").arg(QString::fromLatin1(a.Name), typeText(a), cell(a.Meaning));
        out += u'\n';
    }
    if (format.Base)
        out += QStringLiteral("Also what \"Every %1\" lists.\n\n").arg(QString::fromLatin1(format.Base->Tag));
    if (!format.Children.empty()) {
        out += QStringLiteral("Child elements:\n\n");
        for (const TQMXElementFormat *child : format.Children)
            out += QStringLiteral("- `<%1>`: %2\n").arg(QString::fromLatin1(child->Tag), cell(child->Meaning));
        out += u'\n';
    }
    if (format.Partial)
        out += QStringLiteral("(Only the parts listed here are described; the element reads more.)\n\n");
    for (const TQMXElementFormat *child : format.Children) {
        if (child->Open || (child->Attributes.empty() && child->Children.empty()))
            continue;
        const void *content = child->Attributes.empty() ? static_cast<const void *>(child->Children.data())
                                                        : static_cast<const void *>(child->Attributes.data());
        const QString childHeading = heading + QStringLiteral(" `<%1>`").arg(QString::fromLatin1(child->Tag));
        auto it = std::find_if(seen.begin(), seen.end(), [content](const auto &p) { return p.first == content; });
        if (it != seen.end()) {
            out += QStringLiteral("`<%1>` reads as described under \"%2\".\n\n")
                       .arg(QString::fromLatin1(child->Tag), it->second);
            continue;
        }
        seen.append({content, childHeading});
        writeElement(out, *child, childHeading, std::min(level + 1, 5), seen);
    }
}

} // namespace

QString KindFormatReference()
{
    QString out;
    Seen seen;
    out += QStringLiteral("### The document\n\n");
    writeElement(out, kDocumentFormat, QStringLiteral("Document: `<qmx>`"), 4, seen);
    out += QStringLiteral("### Shared by every object\n\n");
    writeElement(out, kNamedObjectFormat, QStringLiteral("Every named object"), 4, seen);
    writeElement(out, kAnswerObjectFormat, QStringLiteral("Every answer object"), 4, seen);
    for (int k = 0; k < ObjectKindCount; ++k) {
        const TQMXKindFormat *format = KindFormat(TQMXObjectKind(k));
        if (!format)
            continue;
        writeElement(out, *format->Element,
                     QStringLiteral("%1: `<%2>`").arg(QString::fromLatin1(format->Title),
                                                      QString::fromLatin1(format->Element->Tag)),
                     3, seen);
    }
    return out;
}
