// The problem's side of the expression engine: object lookup, values of
// "object.property" paths, reference expansion, models, the math server and
// number formatting with the problem's settings.
#include "problem/QMXProblemContext.h"

#include "problem/QMXKindFormat.h"

#include "equation/KXEqGlyphTables.h"
#include "expr/QMXExpression.h"
#include "expr/QMXModelManager.h"
#include "expr/QMXParsedTrees.h"
#include "expr/QMXValueKinds.h"
#include "expr/QMXEvaluator.h"
#include "problem/QMXVariable.h"
#include "platform/random/Random.h"
#include "problem/MathClient.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QSet>
#include <algorithm>

namespace {

// Expansion stops growing a text past this size: a chain of values that
// each refer to the next twice would otherwise double at every level.
constexpr qsizetype kMaxExpandedLength = 4 << 20;

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Cuts at the first dot, so "a.b.c" gives "a" and "b.c". A name without a dot, and one that merely
// ends in a dot, both come back with an empty property, which the callers take as the object
// itself.
QPair<QString, QString> splitPath(const QString &path)
{
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    return dot < 0 ? qMakePair(path, QString()) : qMakePair(path.left(dot), path.mid(dot + 1));
}

} // namespace

// qmxKeepParsedTrees here and qmxLeaveParsedTrees in the destructor are a pair keyed by this
// object's address, so a change to one needs the same change to the other.
TQMXProblemContext::TQMXProblemContext(TQMXProblem *problem) : m_problem(problem) { qmxKeepParsedTrees(this); }

TQMXProblemContext::~TQMXProblemContext() { qmxLeaveParsedTrees(this); }

// ---- lookup ----

TQMXNamedObject *TQMXProblemContext::FindObject(const QString &name) const
{
    TQMXObjectManager *manager = m_problem->ObjectManager();
    // The section managers may not exist, so a missing manager counts as "no such object" rather
    // than an error. Any property after the first dot is ignored, so "a.b" finds the object "a".
    if (!manager)
        return nullptr;
    return manager->Holder()->Find(splitPath(name).first);
}

// Looks the object up by name on every call and raises QbException when it is absent; the message
// names just the object part of the path. GetBoundValue reaches the same ObjectValue without the
// lookup.
Variant TQMXProblemContext::GetValue(const QString &name, bool raw)
{
    const auto [objectName, property] = splitPath(name);
    TQMXNamedObject *object = FindObject(objectName);
    if (!object)
        throw QbException(QStringLiteral("Variable <%1> does not exist.").arg(objectName));
    return ObjectValue(object, property, raw);
}

Variant TQMXProblemContext::ObjectValue(TQMXNamedObject *object, const QString &property, bool raw)
{
    Variant value;
    // A variable asked for without a property answers its own Variant directly; everything else
    // goes through GetPropValue and a conversion from QVariant.
    if (auto *var = qobject_cast<TQMXVariable *>(object); var && property.isEmpty())
        value = var->GetValue();
    else
        value = qmxFromQVariant(object->GetPropValue(property));
    // The test is on the object, so a math variable's result becomes equation markup, and thereby
    // a string, whenever the caller did not ask for raw. Code that needs the server's syntax has
    // to pass raw as true.
    if (!raw && object->IsMathVariable())
        value = Variant(ExprToDisplayText(value.toString()));
    return value;
}

// ---- names bound ahead ----

namespace {
enum BindingKind : int { bkObject = 1, bkVariableValue = 2 };
}

quint64 TQMXProblemContext::NameGeneration() const
{
    TQMXObjectManager *manager = m_problem->ObjectManager();
    return manager ? manager->Holder()->Generation() : 0;
}

// Does the lookup of GetValue once, so that GetBoundValue can skip it. The binding holds a plain
// pointer to the object and does not keep it alive. On failure nothing in the binding is written,
// and `number` is written in one case alone, so callers should pass a fresh binding.
bool TQMXProblemContext::BindName(const QString &name, QMXNameBinding &binding)
{
    const auto [objectName, property] = splitPath(name);
    TQMXNamedObject *object = FindObject(objectName);
    if (!object)
        return false;
    binding.target = object;
    binding.property = property;
    auto *var = qobject_cast<TQMXVariable *>(object);
    binding.kind = var && property.isEmpty() ? bkVariableValue : bkObject;
    // A number variable's value may be read in place: while it holds a plain
    // number, asking for it would neither generate nor convert it. A math
    // variable's value is shown as equation text, so it is always asked.
    if (binding.kind == bkVariableValue && !var->IsMathVariable())
        binding.number = &var->StoredValue();
    return true;
}

// The cast relies on `target` having been filled by BindName, which stores a TQMXNamedObject
// there. The name parameter is unused, since the property was kept in the binding.
Variant TQMXProblemContext::GetBoundValue(const QMXNameBinding &binding, const QString &, bool raw)
{
    return ObjectValue(static_cast<TQMXNamedObject *>(binding.target), binding.property, raw);
}

Variant TQMXProblemContext::GetDisplayValue(const QString &name)
{
    const auto [objectName, property] = splitPath(name);
    TQMXNamedObject *object = FindObject(objectName);
    if (!object)
        throw QbException(QStringLiteral("Variable <%1> does not exist.").arg(objectName));
    // Takes the property's text form, not its value, and makes no equation markup of it; this is
    // where it differs from GetValue with raw off.
    return Variant(object->GetPropText(property));
}

QString TQMXProblemContext::GetVarText(const QString &name) { return GetValue(name, false).toString(); }

void TQMXProblemContext::GetVariables(QList<QPair<QString, TQMXNamedObject *>> &list) const
{
    GetObjectsOfClass(list, TQMXVariable::staticMetaObject);
}

void TQMXProblemContext::GetObjectsOfClass(QList<QPair<QString, TQMXNamedObject *>> &list, const QMetaObject &cls) const
{
    TQMXObjectManager *manager = m_problem->ObjectManager();
    if (!manager)
        return;
    // Matches the class itself and those derived from it. Results are appended, so entries already
    // in the caller's list stay.
    for (TQMXNamedObject *object : manager->Holder()->Objects())
        if (object->metaObject()->inherits(&cls))
            list.append(qMakePair(object->Name(), object));
}

// Answers 0 for a missing object or one that is not a field, 1 for a field whose rule is "text"
// (blanks around it and case ignored), and 2 for a field with another rule. A field without a
// rule, or whose rule cannot be read, also ends as 2, because `rule` stays empty.
int TQMXProblemContext::GetInputRefKind(const QString &name)
{
    TQMXNamedObject *object = FindObject(name);
    if (!object || object->ObjectKind() != TQMXObjectKind::Field)
        return 0;
    QString rule;
    if (object->HasProperty(QStringLiteral("rule"))) {
        try {
            rule = object->GetPropText(QStringLiteral("rule"));
        } catch (const QbException &) {
        }
    }
    return rule.trimmed().compare(QLatin1String("text"), Qt::CaseInsensitive) == 0 ? 1 : 2;
}

bool TQMXProblemContext::CheckAnswer(const QString &response, const QString &solution, const QString &rule,
                                     bool allowOrderedPairs)
{
    return QMXCheckAnswer(this, response, solution, rule, allowOrderedPairs);
}

// ---- reference expansion ----

struct TQMXProblemContext::Expansion {
    TQMXProblemContext *ctx;
    int flags;
    // Shared by all nested run calls of one expansion; it stops values that refer to each other
    // from recursing without end.
    QSet<QString> active; // case-folded names being expanded

    struct Ref {
        TQMXNamedObject *object = nullptr;
        bool bracket = false;
        qsizetype end = 0; // just after the name (bracket form: at its terminator)
    };

    // Dereferences the manager without a test; ExpandReferencesEx returns early when there is
    // none, so an Expansion must not be started elsewhere without that check.
    TQMXObjectHolder *holder() const { return ctx->m_problem->ObjectManager()->Holder(); }

    // Reads a name that starts at `pos` (right after "~").
    Ref readName(const QString &text, qsizetype pos) const
    {
        Ref ref;
        const qsizetype len = text.size();
        if (pos < len && text[pos] == QLatin1Char('[')) {
            qsizetype k = pos + 1;
            while (k < len && text[k] != QLatin1Char('.') && text[k] != QLatin1Char('\\') && text[k] != QLatin1Char(']'))
                ++k;
            // The bracket form must name an object in full: an empty or unknown name yields no
            // object, and no shorter name is tried.
            if (k > pos + 1)
                if (TQMXNamedObject *o = holder()->Find(text.mid(pos + 1, k - pos - 1))) {
                    ref.object = o;
                    ref.bracket = true;
                    ref.end = k;
                }
            return ref;
        }
        // The longest run of name characters that names an object.
        for (qsizetype j = pos; j < len && isNameChar(text[j]); ++j)
            if (TQMXNamedObject *o = holder()->Find(text.mid(pos, j + 1 - pos))) {
                // A later match overwrites an earlier one, so the longest wins. With objects "a"
                // and "ab", "~abc" refers to "ab" and the "c" stays as text.
                ref.object = o;
                ref.end = j + 1;
            }
        return ref;
    }

    // Skips at most one terminator, so a second "]" remains in the text or closes an outer
    // bracket.
    static qsizetype consumeClose(const QString &text, qsizetype i)
    {
        if (i < text.size() && (text[i] == QLatin1Char(']') || text[i] == QLatin1Char('\\')))
            ++i;
        return i;
    }

    // Copies text up to a "~", replaces the reference by its value, itself expanded by a nested
    // run, and goes on behind the reference in the source. Inserted text is therefore not scanned
    // again at this level.
    QString run(const QString &text)
    {
        QString out;
        const qsizetype len = text.size();
        qsizetype i = 0;
        while (i < len) {
            if (out.size() > kMaxExpandedLength)
                throw QbException(QStringLiteral("Text is too long after its references are expanded"));
            const QChar c = text[i];
            if (c != QLatin1Char('~')) {
                out += c;
                ++i;
                continue;
            }
            const Ref ref = readName(text, i + 1);
            const QString key = ref.object ? ref.object->Name().toCaseFolded() : QString();
            // Just the "~" is copied; the name follows as ordinary characters on the next turns.
            // If a holds "~b" and b holds "~a", then "~a" expands through b back to a, which is
            // active, and the result is the text "~a".
            if (!ref.object || active.contains(key)) {
                out += c;
                ++i;
                continue;
            }
            active.insert(key);
            // Takes the name out again however the turn ends, so "~a+~a" expands both times; a
            // name is blocked solely while its own value is being expanded.
            struct Leave {
                QSet<QString> &set;
                QString key;
                ~Leave() { set.remove(key); }
            } leave{active, key};

            TQMXNamedObject *object = ref.object;
            const qsizetype p = ref.end;
            if (p < len && text[p] == QLatin1Char('.')) {
                QString property;
                qsizetype propEnd = -1;
                if (object->ObjectKind() == TQMXObjectKind::Array && p + 1 < len && text[p + 1] == QLatin1Char('~')) {
                    const Ref index = readName(text, p + 2);
                    if (index.object) {
                        // The index is handed to the array as "~" plus the object's name, not as
                        // its value. In "~[A.~[i]]" the first "]" closes the index here and the
                        // second is consumed further down with the outer reference.
                        property = QLatin1Char('~') + index.object->Name();
                        propEnd = index.bracket ? consumeClose(text, index.end) : index.end;
                    }
                } else if (ref.bracket) {
                    // In brackets the property is the whole stretch up to the terminator and must
                    // exist as written, whereas the plain form below takes the longest run of name
                    // characters that is a property.
                    qsizetype k = p + 1;
                    while (k < len && text[k] != QLatin1Char('\\') && text[k] != QLatin1Char(']'))
                        ++k;
                    const QString candidate = text.mid(p + 1, k - p - 1);
                    if (!candidate.isEmpty() && object->HasProperty(candidate)) {
                        property = candidate;
                        propEnd = k;
                    }
                } else {
                    for (qsizetype k = p + 1; k < len && isNameChar(text[k]); ++k)
                        if (object->HasProperty(text.mid(p + 1, k + 1 - p - 1))) {
                            property = text.mid(p + 1, k + 1 - p - 1);
                            propEnd = k + 1;
                        }
                }
                if (propEnd >= 0) {
                    out += run(ctx->ReferenceValue(object, object->Name(), property, true, flags));
                    i = ref.bracket ? consumeClose(text, propEnd) : propEnd;
                } else if (ref.bracket) {
                    // The object exists but the property does not: the reference is written back,
                    // with the object's own spelling of its name, and the rest is copied as text.
                    out += QStringLiteral("~[") + object->Name() + QLatin1Char('.');
                    i = p + 1;
                } else {
                    // Without brackets the dot is taken as punctuation: with x holding 5, "~x.
                    // Next" becomes "5. Next".
                    out += run(ctx->ReferenceValue(object, object->Name(), QString(), false, flags)) + QLatin1Char('.');
                    i = p + 1;
                }
            } else {
                out += run(ctx->ReferenceValue(object, object->Name(), QString(), false, flags));
                // Dropping the terminator lets a value touch the following letters: with a holding
                // 5, "~[a]b" becomes "5b".
                i = ref.bracket ? consumeClose(text, p) : p;
            }
        }
        return out;
    }
};

QString TQMXProblemContext::ReferenceValue(TQMXNamedObject *object, const QString &name, QString property,
                                           bool hasProperty, int flags)
{
    if (!object)
        return QLatin1Char('~') + name + (hasProperty ? QLatin1Char('.') + property : QString());
    // An array without an index has no text of its own, so its reference is given back. The nested
    // run in Expansion leaves it alone because the array's name is active at that moment.
    if (object->ObjectKind() == TQMXObjectKind::Array)
        return hasProperty ? object->GetPropText(property) : QLatin1Char('~') + object->Name();
    auto *var = qobject_cast<TQMXVariable *>(object);
    // Picks the property a bare reference stands for. A field gives its response or its output by
    // flag; a symbolic variable gives "eq" when asked for, unless parentheses are wanted or the
    // document is below version 4. Otherwise the property stays empty.
    if (!hasProperty) {
        if (object->ObjectKind() == TQMXObjectKind::Field)
            property = (flags & erResponse) ? QStringLiteral("response") : QStringLiteral("output");
        else if (var && var->VarType == vtSymbolic && (flags & erSymbolicEq) && !(flags & erParenthesize) &&
                 m_problem->AtLeastVersion4)
            property = QStringLiteral("eq");
    }
    QString value = object->GetPropText(property);
    if (var) {
        if ((flags & erFormattedText) && !hasProperty && (var->VarType == vtInt || var->VarType == vtReal)) {
            const Variant v = var->GetValue();
            // An empty value keeps the text from GetPropText.
            if (!var->IsEmptyValue(v))
                value = v.toString();
        } else if ((flags & erPlainCNum) && value.contains(QLatin1String("@CNUM"))) {
            const Variant v = var->GetValue();
            const TQMXData *data = VarQMXDataPayload(v);
            value = data ? qmxGeneralText(data->Number) : v.toString();
        }
        if (var->VarType == vtMath) {
            if (!(flags & erRawMath))
                value = ExprToDisplayText(value);
        } else if (flags & erParenthesize) {
            // The parentheses go on before the caller expands the value, so inner references get
            // their own: with x holding "~y+1" and y holding "3", both symbolic, "~x" becomes
            // "((3)+1)". Math variables are left without them.
            value = QLatin1Char('(') + value + QLatin1Char(')');
        }
    }
    return value;
}

QStringList TQMXProblemContext::UnknownReferences(const QString &text) const
{
    QStringList unknown;
    TQMXObjectManager *manager = m_problem->ObjectManager();
    if (!manager)
        return unknown;
    const qsizetype len = text.size();
    for (qsizetype i = text.indexOf(QLatin1Char('~')); i >= 0 && i < len; i = text.indexOf(QLatin1Char('~'), i + 1)) {
        qsizetype start = i + 1, end = start;
        if (start < len && text[start] == QLatin1Char('[')) {
            end = ++start;
            while (end < len && text[end] != QLatin1Char('.') && text[end] != QLatin1Char('\\') &&
                   text[end] != QLatin1Char(']'))
                ++end;
        } else {
            // A plain "~" must be followed by a letter to count as a reference here, so "~5" is
            // not reported. The whole run of name characters is then looked up, with no shorter
            // name tried.
            if (start >= len || !text[start].isLetter())
                continue;
            while (end < len && isNameChar(text[end]))
                ++end;
        }
        const QString name = text.mid(start, end - start);
        if (!name.isEmpty() && !manager->Holder()->Find(name) && !unknown.contains(name))
            unknown << name;
    }
    return unknown;
}

QString TQMXProblemContext::ExpandReferencesEx(const QString &text, int flags)
{
    if (!text.contains(QLatin1Char('~')) || !m_problem->ObjectManager())
        return text;
    // Starts with no active names; one Expansion serves one call.
    Expansion expansion{this, flags, {}};
    return expansion.run(text);
}

// ---- math server answers ----

QString TQMXProblemContext::ExprToDisplayText(const QString &mathText)
{
    QString text = TMathClient::StripHoldForm(mathText);

    // Powers of function calls: "f[x]^2" becomes "(f[x])^2".
    text = TMathClient::ParenthesizeFunctionPowers(text);

    // Named characters "\[Name]" as entities the equation language knows.
    // The next "]" is looked up once for every run of openings before it,
    // and only names as long as the longest known one are looked up, so a
    // long reply costs its length, not its square.
    static const qsizetype longestName = [] {
        qsizetype longest = 0;
        for (int k = 0; k < kEqSymbolCount; ++k)
            longest = std::max<qsizetype>(longest, qsizetype(qstrlen(EqSymbolEntry(k).longName)));
        return longest;
    }();
    QString named;
    named.reserve(text.size());
    // Holds the position of the next "]": -1 before the first search, the text's size once none is
    // left, which also stops further searches.
    qsizetype nextClose = -1;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            if (nextClose != text.size() && nextClose < i + 2) {
                nextClose = text.indexOf(QLatin1Char(']'), i + 2);
                if (nextClose < 0)
                    nextClose = text.size();
            }
            const qsizetype close = nextClose < text.size() ? nextClose : -1;
            int index = 0;
            // The first test rejects the empty name "\[]". For "\[Alpha]" at i = 0, close is 7 and
            // the name is the 5 characters from index 2. A name not in the table is copied
            // character by character.
            if (close > i + 2 && close - i - 2 <= longestName
                && FindEqSymbolLongName(text.mid(i + 2, close - i - 2), index)) {
                named += QLatin1Char('&') + QLatin1String(EqSymbolEntry(index).entity) + QLatin1Char(';');
                i = close + 1;
                continue;
            }
        }
        named += text[i++];
    }
    text = named;
    // Must come after the named characters, whose "\[" and "]" would otherwise be gone. By now
    // "f[x]^2" is "(f[x])^2" and becomes "(f(x))^2".
    text.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char(']'), QLatin1Char(')'));

    TQMXExpression expression(this);
    expression.FunctionPowers = true;
    expression.SetText(text);
    QString markup = expression.GetMarkup();
    markup.replace(QLatin1String("<="), QLatin1String("&le;"))
        .replace(QLatin1String(">="), QLatin1String("&ge;"))
        .replace(QLatin1String("<>"), QLatin1String("&ne;"));
    return markup;
}

// ---- models ----

QStringList TQMXProblemContext::UnknownModelCalls(const QString &text)
{
    QStringList said;
    // Leaves before Models() is called, so a text without "$" does not cause the model manager to
    // be made.
    if (!text.contains(u'$'))
        return said;
    TQMXModelManager &models = Models();
    for (const QString &name : models.UnknownCalls(text)) {
        const QString near = NearestName(name, models.Names());
        said << QStringLiteral("calls $%1, which is no model of the model library%2")
                    .arg(name, near.isEmpty() ? QString() : QStringLiteral(" (did you mean $%1?)").arg(near));
    }
    return said;
}

TQMXModelManager &TQMXProblemContext::Models()
{
    // Made on first use. The log callback captures this context, which owns the manager, so the
    // manager must not be handed to an owner that outlives it.
    if (!m_models)
        m_models = std::make_unique<TQMXModelManager>([this](const QString &message) { m_problem->LogMessage(message); });
    return *m_models;
}

Variant TQMXProblemContext::CallModel(const QString &name, const Variant &arguments)
{
    return Models().CallModel(name, arguments);
}

int TQMXProblemContext::GetModelArity(const QString &name) { return Models().GetArgCount(name); }

void TQMXProblemContext::LogMessage(const QString &message) { m_problem->LogMessage(message); }

// ---- numbers ----

TNumberMaskInfo TQMXProblemContext::MaskInfo(const QString &mask) const
{
    TNumberMaskInfo info = ParseNumberMask(mask);
    info.Numbers = m_problem->Numbers;
    return info;
}

QString TQMXProblemContext::FormatNumberInfo(const TNumberMaskInfo &info, double value) const
{
    TNumberMaskInfo withSettings = info;
    // Overwrites the separators in the given info with the problem's present ones, so a mask
    // parsed earlier still follows a setting changed since.
    withSettings.Numbers = m_problem->Numbers;
    return FormatNumberWithMaskInfo(withSettings, m_problem->Currency, value);
}

QString TQMXProblemContext::FormatNumber(double value, const QString &mask) { return FormatNumberInfo(MaskInfo(mask), value); }

double TQMXProblemContext::ParseNumber(const QString &text) const
{
    const TKXNumberStyle &numbers = m_problem->Numbers;
    return ParseFormattedNumber(text, m_problem->Currency, numbers.SICommaDecimal, numbers.ThousandsSeparator());
}

bool TQMXProblemContext::TryParseNumber(const QString &text, double &value) const
{
    try {
        value = ParseNumber(text);
        // The assignment happens after parsing succeeds, so on failure `value` keeps what the
        // caller had in it. Exceptions other than QbException pass through.
        return true;
    } catch (const QbException &) {
        return false;
    }
}

QChar TQMXProblemContext::GetThousandsSeparator() { return m_problem->Numbers.ThousandsSeparator(); }

bool TQMXProblemContext::SICommaDecimal() { return m_problem->Numbers.SICommaDecimal; }

// The "::" is needed: inside the class the bare name finds this method, which takes no currency.
QChar TQMXProblemContext::CurrencySymbol() { return ::CurrencySymbol(m_problem->Currency); }

// ---- math server ----

QString TQMXProblemContext::MathRequestEx(const QString &text, bool evaluate, bool &textError)
{
    // Each request gets its own client, so no setting or error carries over. An empty URL or an
    // unset HostControl leaves the client's own default in place.
    TMathClient client;
    if (!m_problem->Host.MathServerURL.isEmpty())
        client.SetServerURL(m_problem->Host.MathServerURL);
    if (m_problem->Host.HostControl)
        client.HostControl = m_problem->Host.HostControl;
    client.SrcId = m_problem->GetSourceTag();
    client.SetEvaluate(evaluate);
    const QString reply = client.RequestText(text);
    // Read after RequestText, since it reports on that request; the caller's flag is overwritten
    // either way.
    textError = client.TextError();
    return reply;
}

QString TQMXProblemContext::MathRequest(const QString &text, bool evaluate)
{
    bool textError = false;
    return MathRequestEx(text, evaluate, textError);
}

// Without an override the draws come from the global generator, shared with other users of it. The
// reference is to an object this context does not create here, so an override must outlive its
// use.
Random &TQMXProblemContext::RandomSource() { return RandomOverride ? *RandomOverride : Random::global(); }
