/*
 * Reads, writes, stores and shows the variables of a problem, together with the constraints and
 * initial values that rule how they are drawn. ReadXml takes the type first, then the format that
 * depends on it, then the child elements, whose texts become expressions bound to the problem's
 * context. Reads of the value go through GeneratedValue, which calls GenerateValue before it
 * answers the stored m_value. Loading state or importing from an exercise stores a value and sets
 * ValueFixed, and such a value survives ResetValue but not Regenerate. Moving a variable to
 * another problem must go through SetProblem, because each expression holds its own context
 * pointer.
 */
#include "problem/QMXVariable.h"

#include "expr/QMXValueKinds.h"
#include "platform/text/AsciiCase.h"
#include "problem/AttrParsers.h"
#include "problem/QMXKindFormat.h"
#include "problem/QMXObjectKinds.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <algorithm>

// ---- tables ----

const QStringList &VariableTypeWords()
{
    // The order is that of TQMXVariableType: ReadXml casts the index found here to the enum, and
    // WriteXml indexes the list with VarType.
    static const QStringList w{"int", "real", "text", "symbolic", "math"};
    return w;
}
const QStringList &LimitTypeWords()
{
    // Same order as TQMXLimitType and LimitTypeSigns; a limit stores only the index, so a change
    // of order must be made in all three.
    static const QStringList w{"gt", "ge", "lt", "le"};
    return w;
}
const QStringList &LimitTypeSigns()
{
    static const QStringList w{">", ">=", "<", "<="};
    return w;
}
const QStringList &ConstraintValueWords()
{
    // Same order as TQMXConstraintValueType, whose constants are the cases of the "cvalue" switch
    // in TQMXConstraint::ReadXml. It differs from the limit order: "ge" is 6 here but 1 among the
    // limit types.
    static const QStringList w{"cond", "eq", "ne", "lt", "le", "gt", "ge"};
    return w;
}
const QStringList &ConstraintValueNames()
{
    static const QStringList w{"When", "Equal to", "Not equal to", "Less than", "Less than or equal to", "Greater than",
                               "Greater than or equal to"};
    return w;
}
const QStringList &ConstraintValueSigns()
{
    static const QStringList w{"?", "=", "<>", "<", "<=", ">", ">="};
    return w;
}

// ---- QVariant bridge ----

namespace {
void registerVariantConverters()
{
    // The static initialiser runs the registration once per process, even when several threads
    // arrive together; Qt refuses a second converter for the same pair of types.
    static const bool done = [] {
        QMetaType::registerConverter<Variant, QString>([](const Variant &v) { return v.toString(); });
        // A kind that has no number value reads as 0 here, so the exception does not escape
        // through QVariant's conversion.
        QMetaType::registerConverter<Variant, double>([](const Variant &v) {
            try {
                return v.toDouble();
            } catch (const QbException &) {
                return 0.0;
            }
        });
        return true;
    }();
    (void)done;
}

// The index of an ASCII word among the words (lower-case ASCII), its
// letters folded; `at(k)` reads its k-th unit.
template <class At> int indexOfAsciiWord(const QStringList &words, qsizetype size, At at)
{
    for (int i = 0; i < words.size(); ++i) {
        const QString &w = words[i];
        // The equal length is what keeps w[k] in range in the loop below, and it also stops a
        // prefix such as "in" from matching "int".
        if (w.size() != size)
            continue;
        qsizetype k = 0;
        while (k < size && ascii::lower(at(k)) == w[k].unicode())
            ++k;
        if (k == size)
            return i;
    }
    return -1;
}

// The words are lower-case ASCII. A word of ASCII text is compared in place
// with its letters folded; other text takes the general comparison, which
// folds letters outside ASCII as well.
int indexOfWord(const QStringList &words, const QString &text)
{
    const QStringView word = QStringView(text).trimmed();
    // Blank text passes this test too, as a word of size 0; it then matches no entry and gives -1.
    if (std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return indexOfAsciiWord(words, word.size(), [&word](qsizetype k) { return word[k].unicode(); });
    for (int i = 0; i < words.size(); ++i)
        if (QStringView(words[i]).compare(word, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The word of an attribute, read in place when its value is plain ASCII
// text (blanks around it dropped as trimming drops them); any other value
// takes the general look-up. `value` answers the value as text for messages.
int indexOfWordAttribute(const QStringList &words, const xml::XmlElement &element, const char *name, QString &value)
{
    if (const std::optional<QByteArrayView> plain = element.plainAttribute(name)) {
        QByteArrayView word = *plain;
        const auto blank = [](char c) { return c == ' ' || (c >= 9 && c <= 13); };
        while (!word.isEmpty() && blank(word.front()))
            word = word.sliced(1);
        while (!word.isEmpty() && blank(word.back()))
            word.chop(1);
        if (std::all_of(word.begin(), word.end(), [](char c) { return uchar(c) < 0x80; })) {
            // On a match `value` is left untouched, so a caller may rely on it only after a result
            // of -1. For example " INT " is cut to "INT", folds to "int" and answers 0 among the
            // type words.
            const int i = indexOfAsciiWord(words, word.size(), [&word](qsizetype k) { return char16_t(uchar(word[k])); });
            if (i < 0)
                value = QString::fromUtf8(*plain);
            return i;
        }
    }
    value = element.attribute(name);
    return indexOfWord(words, value);
}

// Blank: nothing but white space (what trimming removes), read in place.
bool isBlank(const QString &text)
{
    // Empty and null texts count as blank, since all_of holds for an empty range.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// Child elements with the tag, so a list is given its room at once.
size_t countChildren(const xml::XmlElement &element, const char *tag)
{
    size_t n = 0;
    for (xml::XmlElement e = element.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        ++n;
    return n;
}
} // namespace

QVariant qmxToQVariant(const Variant &value)
{
    switch (value.type()) {
    case VarType::Empty: return QVariant();
    case VarType::Null: return QVariant::fromValue(nullptr);
    case VarType::Bool: return QVariant(value.toBool());
    case VarType::Int: return QVariant(value.toInt());
    // The cast gives the value Qt's LongLong type on every platform, which is the type
    // qmxFromQVariant tests for.
    case VarType::Int64: return QVariant(qlonglong(value.toInt64()));
    case VarType::Double: return QVariant(value.toDouble());
    case VarType::String: return QVariant(value.toString());
    default: registerVariantConverters(); return QVariant::fromValue(value);
    }
}

Variant qmxFromQVariant(const QVariant &value)
{
    // Tested before the switch: a wrapped Variant would otherwise fall to the default case and
    // come back as text, losing its kind.
    if (value.metaType() == QMetaType::fromType<Variant>())
        return value.value<Variant>();
    switch (value.typeId()) {
    case QMetaType::UnknownType: return Variant();
    case QMetaType::Bool: return Variant(value.toBool());
    case QMetaType::Int: return Variant(value.toInt());
    case QMetaType::LongLong: return Variant((long long)value.toLongLong());
    case QMetaType::Double: return Variant(value.toDouble());
    // Any Qt type not named above arrives as its text; an unsigned int 7, for instance, becomes
    // the string "7".
    default: return Variant(value.toString());
    }
}

// ---- constraints ----

std::unique_ptr<TQMXExpression> NewConstraintExpression(IQMXExprContext *problem, const QString &text, bool mathItems)
{
    auto e = std::make_unique<TQMXExpression>(problem);
    e->EmptyAsZero = true;
    e->ParenthesizeValues = mathItems;
    e->RawValues = mathItems;
    e->SetText(text);
    return e;
}

std::unique_ptr<TQMXExpression> TQMXConstraint::newExpr(const QString &text, bool items) const
{
    // Both flags are needed, so limits, conditions and RPrime never get the parenthesised raw
    // form. MathItems is read at the moment an item is added; setting it later does not change the
    // expressions already made.
    return NewConstraintExpression(Problem, text, items && MathItems);
}

void TQMXConstraint::AddLimit(int type, const QString &text)
{
    // The type is not checked here: it must be a TQMXLimitType value, because WriteXml and GetText
    // use it as an index into their tables.
    Limits.emplace_back(type, newExpr(text));
}
void TQMXConstraint::AddInclusion(const QString &text) { Inclusions.push_back(newExpr(text, true)); }
void TQMXConstraint::AddExclusion(const QString &text) { Exclusions.push_back(newExpr(text, true)); }

// Reading adds to the lists already present, while Prime, Condition and RPrime are replaced.
// Elements with other tags are skipped in silence; only nodes that are no elements go to
// `reportUnknown`. A bad type word throws and leaves what was read so far, so the caller should
// drop the constraint, as TQMXVariable::ReadXml does.
void TQMXConstraint::ReadXml(const xml::XmlElement &element, const std::function<void(const xml::XmlNode &)> &reportUnknown)
{
    Prime = AttrToBool(element.attribute("prime"), false);
    for (xml::XmlNode node = element.firstChild(); node; node = node.nextSibling()) {
        const xml::XmlElement child = node.toElement();
        if (child.isNull()) {
            reportUnknown(node);
            continue;
        }
        // The tag read once, compared in place (a tag with a prefix the
        // general way).
        const QByteArrayView plainTag = child.plainTag();
        const auto is = [&](const char *tag) {
            return plainTag.isEmpty() ? child.hasTag(tag) : xml::plainTagIs(plainTag, tag);
        };
        if (is("cond")) {
            Condition = newExpr(child.sharedText());
        } else if (is("rprime")) {
            RPrime = newExpr(child.sharedText());
        } else if (is("limits")) {
            // The current size is added because a constraint may hold several "limits" elements,
            // and reserve counts the total.
            Limits.reserve(Limits.size() + countChildren(child, "limit"));
            for (xml::XmlElement limit = child.firstChildElement("limit"); !limit.isNull();
                 limit = limit.nextSiblingElement("limit")) {
                QString type;
                const int t = indexOfWordAttribute(LimitTypeWords(), limit, "type", type);
                if (t < 0)
                    throw TQMXConstraintException(QStringLiteral("Invalid type <%1> for limit constraint").arg(type));
                AddLimit(t, limit.sharedText());
            }
        } else if (is("incl") || is("excl")) {
            const bool inclusion = is("incl");
            auto &items = inclusion ? Inclusions : Exclusions;
            items.reserve(items.size() + countChildren(child, "expr"));
            for (xml::XmlElement e = child.firstChildElement("expr"); !e.isNull(); e = e.nextSiblingElement("expr"))
                inclusion ? AddInclusion(e.sharedText()) : AddExclusion(e.sharedText());
        } else if (is("cvalue")) {
            // Converted while read: written back as limits and lists.
            QString type;
            const int t = indexOfWordAttribute(ConstraintValueWords(), child, "type", type);
            if (t < 0)
                throw TQMXConstraintException(QStringLiteral("Invalid type <%1> for constraint").arg(type));
            for (xml::XmlNode n = child.firstChild(); n; n = n.nextSibling()) {
                const xml::XmlElement e = n.toElement();
                if (e.isNull()) {
                    reportUnknown(n);
                    continue;
                }
                if (!e.hasTag("expr"))
                    continue;
                const QString text = e.sharedText();
                // Several "expr" children of one "cvalue" add up for limits and lists, but for a
                // condition the last one wins. A type "ge" with the text 3 arrives as cvGe and
                // becomes the limit ltGE, which WriteXml later stores as a "limit" of type "ge".
                switch (t) {
                case cvCond: Condition = newExpr(text); break;
                case cvEq: AddInclusion(text); break;
                case cvNe: AddExclusion(text); break;
                case cvLt: AddLimit(ltLT, text); break;
                case cvLe: AddLimit(ltLE, text); break;
                case cvGt: AddLimit(ltGT, text); break;
                case cvGe: AddLimit(ltGE, text); break;
                }
            }
        }
    }
}

// Blank conditions and RPrime texts are left out, which loses nothing: EvaluateCondition and
// IsRandom treat blank and absent alike. Limits and list items are written even when blank, since
// a blank text there is an expression with the value 0.
void TQMXConstraint::WriteXml(xml::XmlElement &element) const
{
    if (Prime)
        element.setAttribute("prime", QStringLiteral("1"));
    if (Condition && !isBlank(Condition->Text()))
        element.appendElement(QStringLiteral("cond")).setText(Condition->Text());
    if (RPrime && !isBlank(RPrime->Text()))
        element.appendElement(QStringLiteral("rprime")).setText(RPrime->Text());
    if (!Limits.empty()) {
        xml::XmlElement limits = element.appendElement(QStringLiteral("limits"));
        for (const auto &l : Limits) {
            xml::XmlElement e = limits.appendElement(QStringLiteral("limit"));
            e.setAttribute("type", LimitTypeWords()[l.LimitType]);
            e.setText(l.Expr->Text());
        }
    }
    const auto writeList = [&element](const char *tag, const TQMXConstraint::List<std::unique_ptr<TQMXExpression>> &list) {
        if (list.empty())
            return;
        xml::XmlElement e = element.appendElement(QLatin1String(tag));
        for (const auto &x : list)
            e.appendElement(QStringLiteral("expr")).setText(x->Text());
    };
    writeList("incl", Inclusions);
    writeList("excl", Exclusions);
}

// Only a QbException gets the added prefix; exceptions of other types pass through unchanged.
bool TQMXConstraint::EvaluateCondition()
{
    if (!Condition || isBlank(Condition->Text()))
        return true;
    try {
        // The context is set again before each evaluation, so the condition follows the
        // constraint's present Problem even if that was assigned after the expression was made.
        Condition->Problem = Problem;
        return Condition->Evaluate().toBool();
    } catch (const QbException &e) {
        throw QbException(QStringLiteral("Constraint conditional error: ") + e.message());
    }
}

// The single inclusion =5 alone is not random. Two inclusions, no inclusion, or =5 together with a
// limit, Prime or RPrime all count as random. Exclusions and the condition play no part in the
// answer.
bool TQMXConstraint::IsRandom() const
{
    const bool rprime = RPrime && !isBlank(RPrime->Text());
    return !(Inclusions.size() == 1 && Limits.empty() && !rprime && !Prime);
}

// Builds the short form shown to people. Limits >= 1 and <= 10 with the exclusion 5 give ">=1,
// <=10, <>5"; `sep` adds nothing while the text is still empty.
QString TQMXConstraint::GetText() const
{
    QString s;
    const auto sep = [&s]() { return s.isEmpty() ? QString() : QStringLiteral(", "); };
    if (Condition && !isBlank(Condition->Text()))
        s += QStringLiteral("?(") + Condition->Text() + QStringLiteral(") ");
    for (const auto &l : Limits)
        s += sep() + LimitTypeSigns()[l.LimitType] + l.Expr->Text();
    const auto list = [](const TQMXConstraint::List<std::unique_ptr<TQMXExpression>> &items) {
        QStringList texts;
        for (const auto &x : items)
            texts << x->Text();
        // Brackets appear only from two items on: 2 and 3 give "[2,3]", while a lone 2 stays "2".
        return items.size() >= 2 ? QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']') : texts.join(QString());
    };
    if (!Inclusions.empty())
        s += sep() + QLatin1Char('=') + list(Inclusions);
    if (!Exclusions.empty())
        s += sep() + QStringLiteral("<>") + list(Exclusions);
    if (Prime)
        s += sep() + QStringLiteral("Prime");
    if (RPrime && !isBlank(RPrime->Text()))
        s += sep() + QStringLiteral("RPrime[") + RPrime->Text() + QLatin1Char(']');
    return s;
}

QString TQMXInitialValues::GetText() const
{
    QStringList texts;
    for (const auto &x : Expressions)
        texts << x->Text();
    return QStringLiteral("IV[") + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The expression takes the Problem set at this moment, so SetProblem has to come first;
// TQMXVariable::ReadXml keeps that order.
void TQMXInitialValues::Add(const QString &text) { Expressions.push_back(NewConstraintExpression(Problem, text)); }

// ---- variable ----

TQMXVariable::TQMXVariable(TQMXObjectHolder *holder) : TQMXNamedObject(holder)
{
    Tag = QStringLiteral("var");
    SetObjectKind(TQMXObjectKind::Var);
}

TQMXVariable::~TQMXVariable() = default;

TQMXProblemContext &TQMXVariable::Context() const
{
    // Callers that can work without a problem, such as SetValueText and GetDisplayText, test
    // Problem() before they come here.
    if (!Problem())
        throw QbException(QStringLiteral("Variable <%1> has no problem").arg(Name()));
    return *Problem()->ExprContext();
}

// Each expression carries its own context pointer, so every one a constraint or the initial values
// own must be visited. One left out would go on evaluating against the former problem; a new
// expression member therefore needs a line here. A null problem clears all the pointers.
void TQMXVariable::SetProblem(TQMXProblem *problem)
{
    TQMXNamedObject::SetProblem(problem);
    IQMXExprContext *ctx = problem ? problem->ExprContext() : nullptr;
    InitialValues.SetProblem(ctx);
    for (auto &e : InitialValues.Expressions)
        e->Problem = ctx;
    for (auto &c : Constraints) {
        c->Problem = ctx;
        for (auto &l : c->Limits)
            l.Expr->Problem = ctx;
        for (auto *list : {&c->Inclusions, &c->Exclusions})
            for (auto &x : *list)
                x->Problem = ctx;
        if (c->Condition)
            c->Condition->Problem = ctx;
        if (c->RPrime)
            c->RPrime->Problem = ctx;
    }
}

// Drops even a loaded or imported value, which makes this the way back to a drawn one; ResetValue
// spares a fixed value.
void TQMXVariable::Regenerate()
{
    ValueFixed = false;
    m_value = Variant();
}

void TQMXVariable::ResetValue()
{
    if (!ValueFixed)
        m_value = Variant();
}

void TQMXVariable::Clear()
{
    TQMXNamedObject::Clear();
    Constraints.clear();
    ResetValue();
}

// Why a variable's type cannot be read: "Invalid type <text> for variable
// <name>" as pages and authors know it, then what helps mend it: the type
// words, or the attribute written under another name.
QString TQMXVariable::typeFault(const xml::XmlElement &element, const QString &type) const
{
    const QString stated = QStringLiteral("Invalid type <%1> for variable <%2>").arg(type, Name());
    const QString words = VariableTypeWords().join(QStringLiteral(", "));
    // The attribute is there but its word is unknown, so the message lists the valid words and
    // adds the nearest one if there is any.
    if (element.hasAttribute("type")) {
        const QString near = NearestName(type.trimmed(), VariableTypeWords());
        return QStringLiteral("%1: the type is one of %2%3; the variable is left out.")
            .arg(stated, words, near.isEmpty() ? QString() : QStringLiteral(" (did you mean \"%1\"?)").arg(near));
    }
    // Without a "type" attribute the first one whose name comes near "type" is quoted. The three
    // texts go into a single arg call, so a percent sign in the author's value is not taken for a
    // placeholder.
    for (xml::XmlAttributeNode a = element.firstAttribute(); a; a = a.next()) {
        const QString name = a.name();
        if (!NearestName(name, {QStringLiteral("type")}).isEmpty())
            return QStringLiteral("%1: it has no type=\"...\"; %2=\"%3\" is not read (did you mean type=\"%3\"?); "
                                  "the variable is left out.")
                .arg(stated, name, a.value());
    }
    return QStringLiteral("%1: it has no type=\"...\" (one of %2); the variable is left out.").arg(stated, words);
}

void TQMXVariable::ReadXml(const xml::XmlElement &element)
{
    TQMXNamedObject::ReadXml(element);
    QString type;
    const int t = indexOfWordAttribute(VariableTypeWords(), element, "type", type);
    // Raised before any field of this class changes. The look-up filled `type` because it found no
    // match, so the message can quote the text.
    if (t < 0)
        throw TQMXConstraintException(typeFault(element, type));
    if (VarType != TQMXVariableType(t)) {
        VarType = TQMXVariableType(t);
        RebindNames(); // a binding may read a number variable's value in place
    }
    // The type comes first: the default format depends on it.
    Format.clear();
    // An absent format equals the cleared Format, so a mask still marked as parsed would make
    // SetFormat return at once and keep the mask of the previous read.
    MaskInfo = TNumberMaskInfo();
    SetFormat(element.sharedAttribute("format"));
    Group = element.sharedAttribute("group").trimmed();
    EmptyExpr = element.attribute("emptyexpr");
    UseMathServer = AttrToBool(element.attribute("usemma"), false);
    IQMXExprContext *ctx = Problem() ? Problem()->ExprContext() : nullptr;
    InitialValues.SetProblem(ctx);
    // Without a problem there is nobody to report to, and stray nodes are passed over.
    const auto report = [this](const xml::XmlNode &node) {
        if (Problem())
            Problem()->ReportUnknownNode(node);
    };
    Constraints.reserve(Constraints.size() + countChildren(element, "constraint"));
    for (xml::XmlNode node = element.firstChild(); node; node = node.nextSibling()) {
        const xml::XmlElement child = node.toElement();
        if (child.isNull()) {
            report(node);
            continue;
        }
        if (child.hasTag("constraint")) {
            // The context goes in at construction because ReadXml hands it to every expression it
            // makes. The constraint joins the list only once it is fully read; if it throws, the
            // read of the variable ends there and the half-read one is freed.
            auto c = std::make_unique<TQMXConstraint>(ctx);
            c->ReadXml(child, report);
            Constraints.push_back(std::move(c));
        } else if (child.hasTag("initvalues")) {
            for (const xml::XmlElement &e : child.childElements("expr"))
                InitialValues.Add(e.textContent());
        }
    }
}

void TQMXVariable::WriteXml(xml::XmlElement &element)
{
    TQMXNamedObject::WriteXml(element);
    element.setAttribute("type", VariableTypeWords()[VarType]);
    // Format holds only what differs from the type's default, so an integer variable with "#"
    // writes no attribute and gets "#" back from GetFormat when read.
    if (!Format.isEmpty())
        element.setAttribute("format", Format);
    if (!isBlank(Group))
        element.setAttribute("group", Group);
    if (!isBlank(EmptyExpr))
        element.setAttribute("emptyexpr", EmptyExpr);
    // The flag is read for every type but written only for math variables, so it disappears from
    // the others when they are saved.
    if (VarType == vtMath && UseMathServer)
        element.setAttribute("usemma", QStringLiteral("1"));
    for (const auto &c : Constraints) {
        xml::XmlElement e = element.appendElement(QStringLiteral("constraint"));
        c->WriteXml(e);
    }
    if (!InitialValues.Expressions.empty()) {
        xml::XmlElement iv = element.appendElement(QStringLiteral("initvalues"));
        for (const auto &x : InitialValues.Expressions)
            iv.appendElement(QStringLiteral("expr")).setText(x->Text());
    }
}

// Works only for a Common variable. The value is looked up under ImportedFrom, or under the
// variable's own name when that is empty, and is then fixed so that a later ResetValue does not
// discard it.
void TQMXVariable::ImportFromExercise(TQMXProblem *exercise)
{
    if (!Common || !exercise)
        return;
    const QString name = ImportedFrom.isEmpty() ? Name() : ImportedFrom;
    m_value = exercise->ExprContext()->GetValue(name, VarType == vtMath);
    ValueText = m_value.toString();
    ValueFixed = true;
}

xml::XmlElement TQMXVariable::SaveState(xml::XmlElement &reviewParent)
{
    // Added outside the try block, so the caller gets an element even when the value cannot be
    // produced.
    xml::XmlElement data = reviewParent.appendElement(QStringLiteral("data"));
    try {
        // Saving asks for the value like any other reader, so a variable not yet used is drawn
        // here.
        data.setAttribute("value", GetValue().toString());
        if (UseMathServer && MathError)
            data.setAttribute("mmaerror", QStringLiteral("1"));
    } catch (const std::exception &) {
        // The state keeps what it has; a value that fails is drawn again.
    }
    return data;
}

void TQMXVariable::LoadState(const xml::XmlElement &element)
{
    if (UseMathServer) {
        MathError = AttrToBool(element.attribute("mmaerror"), false);
        // After a saved math error no value is restored: m_value and ValueFixed stay as they were.
        if (MathError)
            return;
    }
    SetValueText(element.attribute("value"));
}

// The empty name stands for the variable itself. The names accepted here must match those handled
// in GetPropValue and GetPropText.
bool TQMXVariable::HasProperty(const QString &propName) const
{
    return propName.isEmpty() || propName.compare(QLatin1String("eq"), Qt::CaseInsensitive) == 0;
}

// Answers the typed value for the empty name, where GetPropText answers the display text with its
// markup.
TQMXValue TQMXVariable::GetPropValue(const QString &propName)
{
    if (propName.isEmpty())
        return qmxToQVariant(GetValue());
    if (propName.compare(QLatin1String("eq"), Qt::CaseInsensitive) == 0)
        return QVariant(GetEqText());
    return TQMXNamedObject::GetPropValue(propName);
}

QString TQMXVariable::GetPropText(const QString &propName)
{
    if (propName.isEmpty())
        return GetDisplayText();
    if (propName.compare(QLatin1String("eq"), Qt::CaseInsensitive) == 0)
        return GetEqText();
    return TQMXNamedObject::GetPropText(propName);
}

Variant TQMXVariable::GetValue()
{
    return GeneratedValue();
}

const Variant &TQMXVariable::GeneratedValue()
{
    GenerateValue();
    return m_value;
}

// Does not set ValueFixed: a value stored this way is lost at the next ResetValue unless the
// caller fixes it, as SetValueText does.
void TQMXVariable::SetValue(const Variant &value)
{
    m_value = value;
    ValueText = IsEmptyValue(value) ? QString() : value.toString();
}

// With no EmptyExpr only an unset value is empty. With one, the value is compared with its result:
// for the text 0, a value 0 is empty and 5 is not, and an unset value does not count. A comparison
// that fails means not empty, but an error in EmptyExpr itself reaches the caller.
bool TQMXVariable::IsEmptyValue(const Variant &value)
{
    const Variant empty = GetEmptyValue();
    if (empty.isEmpty())
        return value.isEmpty();
    if (value.isEmpty())
        return false;
    try {
        return Variant::compare(VarOp::CmpEQ, value, empty);
    } catch (const QbException &) {
        return false;
    }
}

void TQMXVariable::SetValueText(const QString &text)
{
    ValueFixed = true;
    switch (VarType) {
    case vtInt:
    case vtReal: {
        double v = 0;
        // The test of Problem() comes first because Context() raises without one. Text that cannot
        // be parsed is still stored, paired with the number 0.
        if (!Problem() || !Context().TryParseNumber(text, v))
            v = 0;
        SetValue(VarQMXDataCreate(text, v));
        break;
    }
    case vtText: SetValue(Variant(text)); break;
    case vtSymbolic:
    case vtMath: {
        double v = 0;
        try {
            auto e = NewConstraintExpression(Problem() ? Problem()->ExprContext() : nullptr, text);
            e->EmptyAsZero = false;
            // The number is only a companion to the text: if the expression fails or has no number
            // value it is 0, and the text is kept as given.
            v = e->Evaluate().toDouble();
        } catch (const std::exception &) {
            v = 0;
        }
        SetValue(VarQMXDataCreate(text, v));
        break;
    }
    }
}

// The expression is built and evaluated anew at each call, so the result follows the current state
// of the problem, and errors go to the caller.
Variant TQMXVariable::GetEmptyValue()
{
    if (isBlank(EmptyExpr))
        return Variant();
    auto e = NewConstraintExpression(Problem() ? Problem()->ExprContext() : nullptr, EmptyExpr);
    return e->Evaluate();
}

QString TQMXVariable::GetFormat() const
{
    const QString f = Format.trimmed();
    if (!f.isEmpty())
        return f;
    if (VarType == vtInt)
        return QStringLiteral("#");
    if (VarType == vtReal)
        return QStringLiteral("-.###");
    return QString();
}

void TQMXVariable::SetFormat(const QString &text)
{
    // The Parsed flag matters here: before the first parse an empty text already equals Format,
    // yet the default mask still has to be built.
    if (text.compare(Format, Qt::CaseInsensitive) == 0 && MaskInfo.Parsed)
        return;
    // A text equal to the format in force is not stored, which keeps Format empty for a default:
    // "#" given to an integer variable changes nothing. An empty text clears an earlier format and
    // brings the default back.
    if (text.compare(GetFormat(), Qt::CaseInsensitive) != 0)
        Format = text.trimmed();
    MaskInfo = Problem() ? Context().MaskInfo(GetFormat()) : ParseNumberMask(GetFormat());
    MaskInfo.Parsed = true;
    // A drawn value is dropped so that the next read draws it under the new format; a fixed value
    // stays.
    ResetValue();
}

// Turns the formatted number into the markup used in problem text. The first matching test
// decides: with "," as separator and "$" as currency, "1,234" becomes "@CNUM{1234}", "$5.00"
// becomes "@CURR{5.00}" and "(5)" becomes "@NEGP{5}". Other types keep their plain text.
QString TQMXVariable::GetDisplayText()
{
    const Variant value = GetValue();
    QString text = value.toString();
    if (VarType == vtInt || VarType == vtReal) {
        const QString sep = Problem() ? Problem()->GetThousandsSeparator() : QStringLiteral(",");
        const QChar currency = Problem() ? Context().CurrencySymbol() : QLatin1Char('$');
        if (!sep.isEmpty() && text.contains(sep)) {
            text = QStringLiteral("@CNUM{") + QString(text).remove(sep) + QLatin1Char('}');
        } else if (text.contains(currency)) {
            // The first closing parenthesis must also be the last character, so "(1)(2)" is not
            // taken for a negative number.
            text = QStringLiteral("@CURR{") + QString(text).remove(currency) + QLatin1Char('}');
        } else if (text.startsWith(QLatin1Char('(')) && text.indexOf(QLatin1Char(')')) == text.size() - 1) {
            text = QStringLiteral("@NEGP{") + text.mid(1, text.size() - 2) + QLatin1Char('}');
        }
        // Runs after any thousands separators were removed, so the first comma left is taken as
        // the decimal sign: "3,5" becomes "3.5".
        if (Problem() && Problem()->Numbers.SICommaDecimal) {
            const qsizetype comma = text.indexOf(QLatin1Char(','));
            if (comma >= 0)
                text[comma] = QLatin1Char('.');
        }
    }
    if (IsEmptyValue(value))
        return QString();
    return text;
}

// Text that cannot be turned into markup is answered as it is, so a display never fails for that
// reason; errors from drawing the value still come through.
QString TQMXVariable::GetEqText()
{
    const Variant value = GetValue();
    if (IsEmptyValue(value))
        return QString();
    QString text = value.toString();
    if (text.isEmpty())
        return text;
    try {
        auto e = std::make_unique<TQMXExpression>(Problem() ? Problem()->ExprContext() : nullptr);
        e->SetText(text);
        return e->GetMarkup();
    } catch (const std::exception &) {
        return text;
    }
}

QString TQMXVariable::GetConstraintsText() const
{
    QStringList lines;
    for (const auto &c : Constraints)
        lines << c->GetText();
    if (!InitialValues.Expressions.empty())
        lines << InitialValues.GetText();
    return lines.join(QStringLiteral("\r\n"));
}

// Looks at the constraints as written, without evaluating their conditions, so one that would not
// apply still counts. Initial values are not considered, and a variable without constraints is not
// random.
bool TQMXVariable::IsRandom() const
{
    for (const auto &c : Constraints)
        if (c->IsRandom())
            return true;
    return false;
}

// ---- factory ----

namespace {
TQMXNamedObject *createVariable(TQMXObjectHolder *holder) { return new TQMXVariable(holder); }
} // namespace

void RegisterVariableKind()
{
    // The check makes repeated calls harmless and leaves a creator registered earlier in place.
    if (!ObjectCreator(TQMXObjectKind::Var))
        RegisterObjectCreator(TQMXObjectKind::Var, &createVariable);
}

// ---- display ----

QWidget *TQMXVariable::CreateControl(QWidget *view, const QStringList &, const QString &)
{
    return TQMXVariableDisplay::CreateControl(Problem(), view);
}

void TQMXVariable::PrepareControl(QWidget *, QWidget *control, int &)
{
    // The control learns of its variable only here, as the display source passed last;
    // CreateControl gets just the problem and the view.
    TQMXVariableDisplay::PrepareControl(Problem(), control, *this);
}
