// The authoring reference printed from the format tables: the document's
// own elements, then every object kind.
#include "problem/QMXKindFormat.h"

#include "equation/KXEqCommandHelp.h"
#include "equation/KXEqParser.h"
#include "equation/KXEqRegistry.h"
#include "expr/QMXModelHelp.h"
#include "expr/QMXModelManager.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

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
using Seen = QList<QPair<const TQMXElementFormat *, QString>>;

bool readsAlike(const TQMXElementFormat &a, const TQMXElementFormat &b)
{
    return a.Attributes.data() == b.Attributes.data() && a.Children.data() == b.Children.data() && a.Base == b.Base;
}

// A base with a heading of its own ("Every named object", "Every answer
// object") is named; any other base is listed in place, as if its rows were
// the element's own.
bool hasOwnHeading(const TQMXElementFormat *base)
{
    return base == &kNamedObjectFormat || base == &kAnswerObjectFormat;
}

void writeElement(QString &out, const TQMXElementFormat &format, const QString &heading, int level, Seen &seen)
{
    QList<const TQMXAttrFormat *> attributes;
    QList<const TQMXElementFormat *> children;
    const TQMXElementFormat *named = nullptr;
    for (const TQMXElementFormat *f = &format; f; f = f->Base) {
        if (f != &format && hasOwnHeading(f)) {
            named = f;
            break;
        }
        for (const TQMXAttrFormat &a : f->Attributes)
            attributes << &a;
        for (const TQMXElementFormat *c : f->Children)
            children << c;
    }
    out += QString(level, u'#') + QLatin1Char(' ') + heading + QStringLiteral("\n\n");
    out += sentence(format.Meaning) + QStringLiteral("\n\n");
    if (!attributes.isEmpty()) {
        out += QStringLiteral("| attribute | value | meaning |\n|---|---|---|\n");
        for (const TQMXAttrFormat *a : std::as_const(attributes))
            out += QStringLiteral("| `%1` | %2 | %3 |\n").arg(QString::fromLatin1(a->Name), typeText(*a), cell(a->Meaning));
        out += u'\n';
    }
    if (named)
        out += QStringLiteral("Also what \"Every %1\" lists.\n\n").arg(QString::fromLatin1(named->Tag));
    if (!children.isEmpty()) {
        out += QStringLiteral("Child elements:\n\n");
        for (const TQMXElementFormat *child : std::as_const(children))
            out += QStringLiteral("- `<%1>`: %2\n").arg(QString::fromLatin1(child->Tag), cell(child->Meaning));
        out += u'\n';
    }
    if (format.Partial)
        out += QStringLiteral("(Only the parts listed here are described; the element reads more.)\n\n");
    for (const TQMXElementFormat *child : std::as_const(children)) {
        if (child->Open || (child->Attributes.empty() && child->Children.empty() && !child->Base))
            continue;
        const QString childHeading = heading + QStringLiteral(" `<%1>`").arg(QString::fromLatin1(child->Tag));
        auto it = std::find_if(seen.begin(), seen.end(), [child](const auto &p) { return readsAlike(*p.first, *child); });
        if (it != seen.end()) {
            out += QStringLiteral("`<%1>` reads as described under \"%2\".\n\n")
                       .arg(QString::fromLatin1(child->Tag), it->second);
            continue;
        }
        seen.append({child, childHeading});
        writeElement(out, *child, childHeading, std::min(level + 1, 5), seen);
    }
}

QString argumentCount(int count)
{
    if (count < 0)
        return QStringLiteral("%1 or more").arg(-count);
    return QString::number(count);
}

// The model library, in registration order: what "$Name(...)" may call.
void writeModels(QString &out)
{
    out += QStringLiteral("### The model library\n\n"
                          "An expression calls a model as `$Name(arguments)` (the name in any case). A call of a "
                          "name no model has is named by the load where the expression is an attribute or a "
                          "field's solution.\n\n"
                          "| model | arguments | what it answers |\n|---|---|---|\n");
    const TQMXModelManager models;
    for (int i = 0; i < models.Count(); ++i) {
        const TQMXModelDef *model = models.Model(i);
        out += QStringLiteral("| `%1` | %2 | %3 |\n")
                   .arg(model->GetSignature(), argumentCount(model->ArgCount), ModelMeaning(model->Name));
    }
    out += u'\n';
}

// The commands of the equation markup, by name: what "@NAME{...}" may be.
void writeEquationCommands(QString &out)
{
    out += QStringLiteral("### The equation markup's commands\n\n"
                          "A command is `@` and its name (in any case), its arguments in braces separated by `;`. "
                          "A name the markup lacks is named by the load in a formula's equation and in a `<qmxsym>` "
                          "of the text.\n\n"
                          "| command | meaning |\n|---|---|\n");
    QStringList commands = TKXEqParser::CommandSet(TKXEqRegistry::Instance()).values();
    commands.sort();
    for (const QString &command : std::as_const(commands))
        out += QStringLiteral("| `%1` | %2 |\n").arg(EqCommandForm(command), EqCommandMeaning(command));
    out += u'\n';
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
    writeModels(out);
    writeEquationCommands(out);
    return out;
}
