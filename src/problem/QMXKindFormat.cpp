/*
 * Checks the XML of objects and of the document against tables of known attributes and children,
 * and words the warnings for authors. Kinds register their format in a table indexed by kind; a
 * check looks the format up and walks the element tree beside it, following Base links for what a
 * format inherits. Unknown names, unreadable values and repeated unique values become warnings,
 * with a near name suggested where one is found. The check changes neither the XML nor the
 * object's answer, and a kind must be registered before its objects are checked, or they pass
 * unchecked.
 */
#include "problem/QMXKindFormat.h"

#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlaceholderObject.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

// ---- the shared tables ----

namespace {

using T = TQMXAttrType;

// A Text row makes the name known, so it raises no warning, but its value is not examined unless
// the row has a Check. The Int row does test its value: points="two" is reported.
constexpr TQMXAttrFormat kNamedAttributes[] = {
    {"name", T::Text, "the object's name: text reaches it as \"~name\", a control as `name='name'`"},
    {"comments", T::Text, "a note for authors; not shown"},
    {"common", T::Bool, "shared with the exercise problem of a guided or socratic package"},
    {"points", T::Int, "points the answer is worth (default 1)"},
};

constexpr TQMXAttrFormat kMessageAttributes[] = {
    {"cw", T::Int, "width of the feedback popup in characters (default 70)"},
    {"ch", T::Int, "height of the feedback popup in lines (0: as tall as its text)"},
};
constexpr TQMXAttrFormat kDisplayAttributes[] = {
    {"step", T::Text, "the name of a step of the problem's windows"},
};
constexpr TQMXElementFormat kDisplayFormat{"display", "shows one step of the problem's windows", kDisplayAttributes};
constexpr TQMXElementFormat kExprFormat{"expr", "the condition: an expression that is true when the message applies",
                                        {}, {}, nullptr, true};
constexpr const TQMXElementFormat *kMessageChildren[] = {&kDisplayFormat, &kExprFormat};

constexpr TQMXAttrFormat kSolutionAttributes[] = {
    {"expr", T::Expr, "the correct answer, when no <expr> child gives it"},
};
constexpr TQMXElementFormat kSolutionExprFormat{"expr", "the correct answer: an expression of the problem's values",
                                                {}, {}, nullptr, true};
constexpr const TQMXElementFormat *kSolutionChildren[] = {&kSolutionExprFormat};
constexpr TQMXElementFormat kSolutionFormat{"solution", "a correct answer, in an <expr> child (or the attribute)",
                                            kSolutionAttributes, kSolutionChildren};

} // namespace

const TQMXElementFormat kNamedObjectFormat{"named object", "the attributes every object reads", kNamedAttributes};

const TQMXElementFormat kMessageFormat{"message", "a feedback message: the steps it shows", kMessageAttributes,
                                       kMessageChildren};

namespace {

constexpr TQMXAttrFormat kAnswerAttributes[] = {
    {"maxtries", T::Int, "tries before the answer is shown and locked (0: the problem's own)"},
};
const TQMXElementFormat kMsgRightFormat{"msgright", "shown when the answer is right", kMessageAttributes,
                                        kMessageChildren};
const TQMXElementFormat kDefMsgWrongFormat{"defmsgwrong", "shown when the answer is wrong and no <msgwrong> applies",
                                           kMessageAttributes, kMessageChildren};
const TQMXElementFormat kMsgWrongFormat{"msgwrong", "shown when the answer is wrong and its <expr> condition holds",
                                        kMessageAttributes, kMessageChildren};
const TQMXElementFormat *const kAnswerChildren[] = {&kSolutionFormat, &kMsgRightFormat, &kDefMsgWrongFormat,
                                                    &kMsgWrongFormat};

} // namespace

// Lookups go through Base, so "maxtries" is found in this format's own rows and "points" one step
// further, in those of the named object.
const TQMXElementFormat kAnswerObjectFormat{"answer object",
                                            "what every answer object reads besides its own attributes",
                                            kAnswerAttributes, kAnswerChildren, &kNamedObjectFormat};

// ---- registry ----

namespace {

std::array<const TQMXKindFormat *, ObjectKindCount> &formats()
{
    // Built at first use, so a registration that runs during static initialisation finds it ready.
    // Kinds not yet registered read as null.
    static std::array<const TQMXKindFormat *, ObjectKindCount> table{};
    return table;
}

} // namespace

QStringList AttrWords(const TQMXAttrFormat &format)
{
    // WordList, when set, takes precedence over Words. isAttrWord repeats this choice and the
    // skipping of empty words, so the two must be changed together.
    if (format.WordList)
        return format.WordList();
    return QString::fromLatin1(format.Words ? format.Words : "").split(u'|', Qt::SkipEmptyParts);
}

// Stores the address, not a copy, so the format must live as long as lookups are made. Registering
// a kind again replaces its earlier entry.
void RegisterKindFormat(const TQMXKindFormat &format) { formats()[int(format.Kind)] = &format; }

// Answers null for a kind that has no format; the callers here test for that.
const TQMXKindFormat *KindFormat(TQMXObjectKind kind) { return formats()[int(kind)]; }

QString NearestName(const QString &name, const QStringList &names)
{
    // Optimal string alignment distance: a swap of two letters counts once.
    const auto distance = [](const QString &a, const QString &b) {
        const qsizetype n = a.size(), m = b.size();
        // Cell (i, j) holds the distance between the first i letters of a and the first j letters
        // of b. The extra row and column stand for an empty beginning, where the distance is
        // simply the other length.
        std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
        for (qsizetype i = 0; i <= n; ++i)
            d[size_t(i)][0] = int(i);
        for (qsizetype j = 0; j <= m; ++j)
            d[0][size_t(j)] = int(j);
        for (qsizetype i = 1; i <= n; ++i)
            for (qsizetype j = 1; j <= m; ++j) {
                const int cost = a[i - 1].toLower() == b[j - 1].toLower() ? 0 : 1;
                // The cheapest of dropping a letter of a, adding a letter of b, and keeping or
                // replacing one, which is free when the letters agree without regard to case.
                int v = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                                  d[size_t(i - 1)][size_t(j - 1)] + cost});
                // "nmae" against "name" reaches this at i = 3, j = 3 and takes cell (1, 1) plus 1,
                // so the whole distance is 1. Without the swap it would be 2, beyond the limit of
                // 1 for a four-letter name.
                if (i > 1 && j > 1 && a[i - 1].toLower() == b[j - 2].toLower() &&
                    a[i - 2].toLower() == b[j - 1].toLower())
                    v = std::min(v, d[size_t(i - 2)][size_t(j - 2)] + 1);
                d[size_t(i)][size_t(j)] = v;
            }
        return d[size_t(n)][size_t(m)];
    };
    // The table grows with the product of both lengths, so a very long name gets no suggestion
    // rather than a costly search.
    if (name.size() > 64)
        return {};
    QString best;
    int bestDistance = 0;
    for (const QString &candidate : names) {
        const int dist = distance(name, candidate);
        // A near name, or the listed name that begins with it ("defmsg" for
        // "defmsgwrong").
        const bool prefix = name.size() >= 3 && candidate.startsWith(name, Qt::CaseInsensitive);
        // A prefix counts as one mistake however much is missing: "defmsg" is five letters short
        // of "defmsgwrong", yet scores 1.
        const int score = prefix ? 1 : dist;
        // The limit is a third of the name's length, kept between 1 and 2: five letters allow one
        // mistake, six or more allow two. Equal scores keep the name listed first, because only a
        // lower score replaces it.
        if ((prefix || dist <= std::max<qsizetype>(1, std::min<qsizetype>(2, name.size() / 3))) &&
            (best.isEmpty() || score < bestDistance)) {
            best = candidate;
            bestDistance = score;
        }
    }
    return best;
}

// ---- checking ----

QString NotYesOrNo(const QString &said, const char *otherwise)
{
    // The arg call applies to the literal alone, not to the joined string, so a percent sign in
    // the author's value is not taken for a placeholder.
    return said + QStringLiteral(" is not 1 or 0 (or yes/no, true/false, on/off); %1.")
                      .arg(otherwise ? QString::fromUtf8(otherwise) : QStringLiteral("it reads as 0"));
}

namespace {

// Whether `text` is one of AttrWords(format), compared without case, read
// from the format's list in place.
bool isAttrWord(const TQMXAttrFormat &format, QStringView text)
{
    if (format.WordList)
        return format.WordList().contains(text, Qt::CaseInsensitive);
    // A missing list is treated as an empty one, which matches nothing.
    for (const char *p = format.Words ? format.Words : ""; *p;) {
        const char *end = p;
        while (*end && *end != '|')
            ++end;
        if (end != p && QLatin1StringView(p, end - p).compare(text, Qt::CaseInsensitive) == 0)
            return true;
        // Steps over the separator, or stays on the closing zero so that the loop ends.
        p = *end ? end + 1 : end;
    }
    return false;
}

// An element being checked and the path of those around it, made into the
// text the warnings use ("<b> in <a>") only when one is given.
struct ElementPath
{
    // Links live on the stack of the nested check calls and point outwards, so a path is valid
    // only while those calls run and must not be stored.
    const xml::XmlElement *element;
    const ElementPath *parent;

    static QString text(const ElementPath *path)
    {
        QString text;
        // Starts at the innermost element, so the text begins with the one the warning is about;
        // checkUnique relies on that order.
        for (; path; path = path->parent) {
            if (!text.isEmpty())
                text += QStringLiteral(" in ");
            text += QLatin1Char('<') + path->element->tagName() + QLatin1Char('>');
        }
        return text;
    }
};

// The listed attribute of a format (or of its bases) that the attribute is.
const TQMXAttrFormat *listedAttribute(const TQMXElementFormat &format, const xml::XmlAttributeNode &attribute)
{
    // The format's own rows come before those of its bases, so a format can list an inherited
    // attribute again with another type and have its own row apply.
    for (const TQMXElementFormat *f = &format; f; f = f->Base)
        for (const TQMXAttrFormat &a : f->Attributes)
            if (attribute.hasName(a.Name))
                return &a;
    return nullptr;
}

// The listed child of a format (or of its bases) that the element is.
const TQMXElementFormat *listedChild(const TQMXElementFormat &format, const xml::XmlElement &child)
{
    for (const TQMXElementFormat *f = &format; f; f = f->Base)
        for (const TQMXElementFormat *c : f->Children)
            if (child.hasTag(c->Tag))
                return c;
    return nullptr;
}

// " of <b> in <a>" after an attribute's name, or nothing at the top.
QString of(const ElementPath *path)
{
    // The element a check starts from has no path; the prefix of the warning already says which
    // object or document is meant.
    return path ? QStringLiteral(" of ") + ElementPath::text(path) : QString();
}

// The names a format lists, with those of its bases, for a suggestion.
QStringList attributeNames(const TQMXElementFormat &format)
{
    QStringList names;
    for (const TQMXElementFormat *f = &format; f; f = f->Base)
        for (const TQMXAttrFormat &a : f->Attributes)
            names << QString::fromLatin1(a.Name);
    return names;
}
QStringList childNames(const TQMXElementFormat &format)
{
    QStringList names;
    for (const TQMXElementFormat *f = &format; f; f = f->Base)
        for (const TQMXElementFormat *c : f->Children)
            names << QString::fromLatin1(c->Tag);
    return names;
}

QString didYouMean(const QString &name, const QStringList &names, bool element)
{
    // No near name gives an empty string, so callers can append the result without a test.
    const QString near = NearestName(name, names);
    if (near.isEmpty())
        return {};
    return element ? QStringLiteral(" (did you mean <%1>?)").arg(near)
                   : QStringLiteral(" (did you mean \"%1\"?)").arg(near);
}

// `name="value" of path`, the start of a warning about a value.
QString said(const TQMXAttrFormat &a, const QString &value, const ElementPath *path)
{
    // The three values are filled in by one arg call, so a value that itself contains "%3" is
    // printed as written. Chained calls would replace it.
    return QStringLiteral("%1=\"%2\"%3").arg(QString::fromLatin1(a.Name), value, of(path));
}

// The check finds what is wrong without making any text: each warning's
// text, and the lists of names it suggests from, are made only when there
// is something to say.
class FormatChecker
{
public:
    // Checks an object's element: warnings go through the object and name it.
    FormatChecker(TQMXNamedObject &object, const char *title)
        : m_object(&object), m_problem(object.Problem()), m_title(title)
    {
    }
    // Checks the document's own elements: warnings go to the problem.
    FormatChecker(TQMXProblem &problem, const QString &prefix) : m_problem(&problem), m_prefix(prefix) {}

    void check(const TQMXElementFormat &format, const xml::XmlElement &element, const ElementPath *path)
    {
        // Set only when a unique attribute is actually present, which spares other elements the
        // search through their siblings.
        bool unique = false; // a listed attribute is one that siblings may not share
        for (xml::XmlAttributeNode attribute = element.firstAttribute(); attribute; attribute = attribute.next()) {
            const TQMXAttrFormat *listed = listedAttribute(format, attribute);
            if (!listed) {
                // A Partial format does not claim to list everything, so an unlisted name passes
                // in silence.
                if (!format.Partial)
                    warnUnknownAttribute(format, attribute, path);
                continue;
            }
            unique = unique || listed->Unique;
            // Any text, with no check of the kind's own, needs no reading.
            if (listed->Type != T::Text || listed->Check)
                checkValue(*listed, attribute.value(), path);
        }
        if (unique)
            checkUnique(format, element, path);
        for (xml::XmlElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const TQMXElementFormat *listed = listedChild(format, child);
            if (!listed) {
                if (!format.Partial && !format.ChildrenNamedByReader)
                    warnUnknownChild(format, child, path);
                // An unlisted child is not entered, so nothing inside it is reported on its own.
                continue;
            }
            // For an Open element the tag alone is checked, not its attributes or content. Others
            // are checked by recursion, with a path link that lasts for that call.
            if (!listed->Open) {
                const ElementPath childPath{&child, path};
                check(*listed, child, &childPath);
            }
        }
    }

private:
    // The warnings' texts, made out of the walk's way.
    [[gnu::noinline]] void warnUnknownAttribute(const TQMXElementFormat &format,
                                                const xml::XmlAttributeNode &attribute, const ElementPath *path)
    {
        // On an object's own element, "maxtrys" gives: unknown attribute "maxtrys" is ignored (did
        // you mean "maxtries"?). The two names are 2 apart, which a name of seven letters allows.
        const QString name = attribute.name();
        warn(QStringLiteral("unknown attribute \"%1\"%2 is ignored%3.")
                 .arg(name, of(path), didYouMean(name, attributeNames(format), false)));
    }
    [[gnu::noinline]] void warnUnknownChild(const TQMXElementFormat &format, const xml::XmlElement &child,
                                            const ElementPath *path)
    {
        const QString in = ElementPath::text(path);
        warn(QStringLiteral("the element %1%2 is not read here and is ignored%3.")
                 .arg(QLatin1Char('<') + child.tagName() + QLatin1Char('>'),
                      in.isEmpty() ? QString() : QStringLiteral(" in ") + in,
                      didYouMean(child.tagName(), childNames(format), true)));
    }

    void warn(const QString &text)
    {
        // The object comes first although its problem is known too, since an object check sets
        // both. With neither, the text is dropped.
        if (m_object) {
            if (m_prefix.isEmpty())
                m_prefix = QStringLiteral("%1 <%2>: ").arg(QString::fromLatin1(m_title), m_object->Name());
            m_object->Warn(m_prefix + text);
        } else if (m_problem) {
            m_problem->AddWarning(m_prefix + text);
        }
    }

    void checkValue(const TQMXAttrFormat &a, const QString &value, const ElementPath *path)
    {
        const QStringView trimmed = QStringView(value).trimmed();
        // This return also skips the row's own Check, which therefore never sees a blank value.
        if (trimmed.isEmpty())
            return; // an empty value reads as the default
        // The row's Otherwise text, when given, replaces the usual account of what happens. For
        // points="two" without one, the text is: points="two" is not a whole number; it is
        // ignored.
        const auto bad = [&](const QString &what, const QString &usual, const QString &hint = {}) {
            warn(QStringLiteral("%1 is not %2%3; %4.")
                     .arg(said(a, value, path), what, hint, a.Otherwise ? QString::fromUtf8(a.Otherwise) : usual));
        };
        switch (a.Type) {
        case T::Text:
            break;
        case T::Bool:
            if (!IsAttrBoolWord(trimmed))
                warn(NotYesOrNo(said(a, value, path), a.Otherwise));
            break;
        case T::Int:
            if (!ParseAttrInteger(value))
                bad(QStringLiteral("a whole number"), QStringLiteral("it is ignored"));
            break;
        case T::Real:
            if (!ParseAttrFloat(value))
                bad(QStringLiteral("a number"), QStringLiteral("it is ignored"));
            break;
        case T::Color:
            if (!ParseAttrColor(value))
                bad(QStringLiteral("a colour (a name such as \"clRed\", or \"$00BBGGRR\")"),
                    QStringLiteral("the default is used"));
            break;
        case T::Word:
            if (!isAttrWord(a, trimmed)) {
                // Without an Otherwise text the warning says that the first word is used, so a
                // list must begin with its default. An empty list yields an empty string here, not
                // an access out of range.
                const QStringList words = AttrWords(a);
                bad(QStringLiteral("one of ") + words.join(QStringLiteral(", ")),
                    QStringLiteral("\"%1\" is used").arg(words.value(0)),
                    didYouMean(trimmed.toString(), words, false));
            }
            break;
        case T::Expr:
            if (TQMXProblem *problem = m_problem) {
                // One value can bring several warnings: one for each unknown name, then one for
                // each doubtful model call.
                for (const QString &name : problem->ExprContext()->UnknownReferences(value))
                    warn(said(a, value, path) +
                         QStringLiteral(" names <%1>, which is not an object of the problem%2.")
                             .arg(name, a.Otherwise ? QStringLiteral("; ") + QString::fromUtf8(a.Otherwise)
                                                    : QString()));
                for (const QString &why : problem->ExprContext()->UnknownModelCalls(value))
                    warn(said(a, value, path) + QLatin1Char(' ') + why + QLatin1Char('.'));
            }
            break;
        case T::Name:
            // The trimmed name is looked up, while the value as written is what the warning
            // quotes.
            checkName(a, trimmed.toString(), value, path);
            break;
        }
        // Runs after the test by type, so one value can be reported twice. It needs an object, so
        // it is skipped in a document check. The text it returns ends the sentence and must bring
        // its own full stop, as none is added.
        if (a.Check && m_object) {
            const QString why = a.Check(*m_object, value);
            if (!why.isEmpty())
                warn(said(a, value, path) + QLatin1Char(' ') + why);
        }
    }

    // Sibling elements of one tag whose unique attribute has one value: the
    // first is checked when the element is; later ones are named.
    void checkUnique(const TQMXElementFormat &format, const xml::XmlElement &element, const ElementPath *path)
    {
        for (const TQMXElementFormat *f = &format; f; f = f->Base)
            for (const TQMXAttrFormat &a : f->Attributes) {
                if (!a.Unique)
                    continue;
                const QString value = element.attribute(a.Name).trimmed();
                if (value.isEmpty())
                    continue;
                const QString tag = element.tagName();
                // Only later siblings are searched, and the search stops at the first match, so a
                // pair is reported once, by its earlier member. Three equal elements give two
                // warnings, as the second also finds the third.
                for (xml::XmlElement e = element.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement())
                    if (e.tagName() == tag && e.attribute(a.Name).trimmed().compare(value, Qt::CaseInsensitive) == 0) {
                        // The first section of "<b> in <a>" is "<b>", the element itself.
                        warn(QStringLiteral("two %1 elements have %2=\"%3\"; only the first can be referred to.")
                                 .arg(ElementPath::text(path).section(QLatin1Char(' '), 0, 0),
                                      QString::fromLatin1(a.Name), value));
                        break;
                    }
            }
    }

    // A name attribute must name an object of one of the listed kinds.
    void checkName(const TQMXAttrFormat &a, const QString &name, const QString &value, const ElementPath *path)
    {
        TQMXProblem *problem = m_problem;
        TQMXObjectManager *manager = problem ? problem->ObjectManager() : nullptr;
        // Without a manager there is nothing to look names up in, so the name goes unreported.
        if (!manager)
            return;
        const TQMXNamedObject *target = manager->FindObject(name);
        bool fits = target != nullptr;
        // An empty word list accepts an object of whatever kind. Otherwise the tag of the target's
        // kind must be listed, and a target without a kind does not fit.
        if (target && !AttrWords(a).isEmpty()) {
            const std::optional<TQMXObjectKind> kind = target->ObjectKind();
            fits = kind && isAttrWord(a, QString::fromLatin1(ObjectKindInfo(*kind).ReadTag));
        }
        if (fits)
            return;
        const QStringList tags = AttrWords(a);
        QStringList kinds;
        for (const QString &tag : tags) {
            const std::optional<TQMXObjectKind> kind = ObjectKindOfTag(tag);
            const TQMXKindFormat *format = kind ? KindFormat(*kind) : nullptr;
            // A tag whose kind has no registered format is shown as the tag itself, so the
            // sentence still names what was expected.
            QString title = format ? QString::fromLatin1(format->Title) : tag;
            if (tag.compare(QLatin1String("var"), Qt::CaseInsensitive) == 0)
                title = QStringLiteral("variable");
            // "Number line" reads "number line" in the sentence, "XY graph" stays.
            if (title.size() > 1 && title[1].isLower())
                title[0] = title[0].toLower();
            kinds << title;
        }
        const QString what = kinds.isEmpty() ? QStringLiteral("object") : kinds.join(QStringLiteral(" or "));
        warn(said(a, value, path) +
             QStringLiteral(" names no %1 of the problem%2.")
                 .arg(what, a.Otherwise ? QStringLiteral("; ") + QString::fromUtf8(a.Otherwise) : QString()));
    }

    TQMXNamedObject *m_object = nullptr;
    TQMXProblem *m_problem = nullptr;
    const char *m_title = nullptr;
    QString m_prefix; // made at the first warning of an object
};

} // namespace

void CheckKindFormat(TQMXNamedObject &object, const xml::XmlElement &element)
{
    // A placeholder keeps its element as written and reads none of it.
    if (qobject_cast<const TQMXPlaceholderObject *>(&object))
        return;
    const std::optional<TQMXObjectKind> kind = object.ObjectKind();
    const TQMXKindFormat *format = kind ? KindFormat(*kind) : nullptr;
    // Kinds without a registered format are left unchecked. A registered one must have its Element
    // set, since it is dereferenced below.
    if (!format || element.isNull())
        return;
    FormatChecker(object, format->Title).check(*format->Element, element, nullptr);
}

QString ObjectWarningHead(const TQMXNamedObject &object)
{
    // Builds the same head as the checker's own warnings, so both read alike. A kind without a
    // format is named by the object's tag instead.
    const std::optional<TQMXObjectKind> kind = object.ObjectKind();
    const TQMXKindFormat *format = kind ? KindFormat(*kind) : nullptr;
    return QStringLiteral("%1 <%2>: ").arg(format ? QString::fromLatin1(format->Title) : object.Tag, object.Name());
}

void CheckDocumentFormat(TQMXProblem &problem, const xml::XmlElement &root)
{
    if (root.isNull())
        return;
    // This checker has a problem but no object, so warnings go to the problem's list under this
    // fixed prefix.
    FormatChecker(problem, QStringLiteral("The document: ")).check(kDocumentFormat, root, nullptr);
}
