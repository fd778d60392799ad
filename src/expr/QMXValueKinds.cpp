/*
 * Gives Variant two custom kinds, a number that keeps its text and an ordered pair, with the
 * factories and parsing helpers around them. A mixed operation goes through promotion first:
 * promoteRight or promoteLeft turns the operands into a pair the operators accept, and binaryOp or
 * compareOp then raises if the left one is not of its own kind. Each kind is a single object,
 * registered when first asked for, and values are recognised by its address. Text becomes a number
 * through qmxParseFormattedNumber, whose failures surface as EQMXConvertError.
 */
#include "expr/QMXValueKinds.h"
#include "utils/KXStrUtils.h"

#include "platform/core/SmallBlocks.h"
#include "platform/fp/Fp.h"

#include <charconv>
#include <cmath>

namespace {

// Number with text: arithmetic gives plain reals; comparison uses a relative
// 1e-12 tolerance; a text on the left under + or a comparison sees the text.
class QMXDataKind final : public VariantKind
{
public:
    QString name() const override { return QStringLiteral("QMXData"); }

    static const TQMXData &data(const Variant &v) { return *v.payloadAs<TQMXData>(); }

    Variant castTo(const Variant &self, VarType target) const override
    {
        // The text comes back as it was stored, not rebuilt from the number; other targets follow
        // the cast rules of a plain double.
        if (target == VarType::String)
            return Variant(data(self).Formatted);
        return Variant(data(self).Number).castTo(target);
    }

    Variant castFrom(const Variant &src) const override
    {
        // Parsing happens in the TQMXData constructor, so a text that is no number raises here and
        // no value is made.
        if (src.isString())
            return VarQMXDataFromObject(std::make_unique<TQMXData>(src.toString()));
        if (src.isKind(this))
            return src;
        const double x = src.toDouble();
        return VarQMXDataCreate(qmxGeneralText(x), x);
    }

    // Operators read only the number of a promoted operand, so a plain
    // number takes part as it is, without building a text for it.
    std::optional<Variant> promoteRight(VarOp, const Variant &, const Variant &right) const override
    {
        // Must precede castFrom, which would flatten a complex or a foreign custom value to a
        // double.
        if (right.isCustom() || right.isComplex())
            return std::nullopt; // the other kind's rules decide
        if (right.isPlainNumber())
            return right;
        // A text on the right is parsed, so a value holding 2 plus the text "5" adds as numbers,
        // unlike the text on the left in promoteLeft.
        return castFrom(right);
    }

    std::pair<Variant, Variant> promoteLeft(VarOp op, const Variant &left, const Variant &self) const override
    {
        // Both sides leave as strings, so this kind's operators are not involved. Under other
        // operators a left text falls through to castFrom below and must parse as a number.
        if (left.isString() && (op == VarOp::Add || isCompareOp(op)))
            return {left, Variant(data(self).Formatted)};
        if (left.isComplex())
            return {left, Variant(data(self).Number)};
        // The four real operations give the same plain real either way.
        if (left.isPlainNumber() && (op == VarOp::Add || op == VarOp::Sub || op == VarOp::Mul || op == VarOp::Div))
            return {Variant(left.toDouble()), Variant(data(self).Number)};
        // Comparisons, IntDiv and Mod with a plain left number need this kind on the left, because
        // binaryOp and compareOp refuse anything else there.
        return {castFrom(left), self};
    }

    double number(const Variant &v) const
    {
        // The right operand may be of this kind or a plain number that promoteRight let through;
        // both read as a double.
        if (v.isKind(this))
            return data(v).Number;
        if (!v.isPlainNumber())
            variantRaiseInvalidOp();
        return v.toDouble();
    }

    Variant binaryOp(VarOp op, const Variant &l, const Variant &r) const override
    {
        if (!l.isKind(this))
            variantRaiseInvalidOp();
        const double a = data(l).Number, b = number(r);
        switch (op) {
        case VarOp::Add: return Variant(Fp::add(a, b));
        case VarOp::Sub: return Variant(Fp::sub(a, b));
        case VarOp::Mul: return Variant(Fp::mul(a, b));
        case VarOp::Div: return Variant(Fp::div(a, b));
        // Divides as reals and then drops the fraction towards zero: 7.5 by 2.5 gives 3, and -7.5
        // by 2 goes from -3.75 to -3.
        case VarOp::IntDiv: return Variant(variantRoundToInt64(std::trunc(Fp::div(a, b))));
        case VarOp::Mod: {
            // Unlike IntDiv, the operands lose their fractions before the operation: 7.5 and 2.5
            // become 7 and 2, leaving 1.
            const long long x = variantRoundToInt64(std::trunc(a)), y = variantRoundToInt64(std::trunc(b));
            // Any integer leaves 0 on division by -1, and answering directly avoids the overflow
            // of the smallest 64-bit integer divided by -1.
            return Variant(y == -1 ? 0LL : Fp::imod(x, y));
        }
        default: variantRaiseInvalidOp();
        }
    }

    bool compareOp(VarOp op, const Variant &l, const Variant &r) const override
    {
        if (!l.isKind(this))
            variantRaiseInvalidOp();
        const double a = data(l).Number, b = number(r);
        int c = 0;
        // Needed before the tolerance test: a NaN difference fails the > below, so c would stay 0
        // and NaN would count as equal.
        if (std::isnan(a) || std::isnan(b))
            Fp::raiseInvalidOp();
        // The tolerance scales with the smaller magnitude: 1 and 1 + 1e-13 are equal, 1 and 1 +
        // 1e-11 are not. Against zero it is 0, so just an exact zero equals zero. Equality within
        // a tolerance is not transitive, so don't rely on it for sorting or hashing.
        if (a != b && std::fabs(a - b) > 1e-12 * std::min(std::fabs(a), std::fabs(b)))
            c = a < b ? -1 : 1;
        return fromThreeWay(op, c);
    }

    Variant unaryOp(VarOp op, const Variant &self) const override
    {
        // The result is a plain real; the text is dropped, since it would no longer match.
        if (op == VarOp::Neg)
            return Variant(-data(self).Number);
        variantRaiseInvalidOp();
    }
};

// Ordered pair: converts only from text, scales under multiplication by a
// real, compares for equality item by item.
class OrderedPairKind final : public VariantKind
{
public:
    QString name() const override { return QStringLiteral("OrderedPair"); }

    static const TQMXOrderedPairData &data(const Variant &v) { return *v.payloadAs<TQMXOrderedPairData>(); }

    Variant castTo(const Variant &self, VarType target) const override
    {
        if (target == VarType::String)
            return Variant(data(self).text());
        variantRaiseCast(VarType::Custom, target);
    }

    Variant castFrom(const Variant &src) const override
    {
        if (src.isKind(this))
            return src;
        if (src.isString())
            return VarOrderedPairFromObject(std::make_unique<TQMXOrderedPairData>(TQMXOrderedPairData::fromText(src.toString())));
        variantRaiseCast(src.type(), VarType::Custom);
    }

    std::optional<Variant> promoteRight(VarOp op, const Variant &, const Variant &right) const override
    {
        // A number-with-text factor scales too: every number typed in an
        // expression is one, and (1,2)*2 must scale.
        if (op == VarOp::Mul && VarIsQMXData(right))
            return Variant(right.toDouble());
        // The number-with-text test has to stay above this one, as that kind is custom too and
        // would be turned away here.
        if (right.isCustom() || right.isComplex())
            return std::nullopt;
        // Converts integers as well, because binaryOp scales by a Double and raises for other
        // types.
        if (op == VarOp::Mul)
            return Variant(right.toDouble());
        // A text may still become a pair here, while a plain number raises a cast error.
        return castFrom(right);
    }

    std::pair<Variant, Variant> promoteLeft(VarOp op, const Variant &left, const Variant &self) const override
    {
        if (left.isString() && op == VarOp::Add)
            return {left, Variant(data(self).text())};
        // A number on the left raises in castFrom, even under multiplication: (1,2)*2 scales but
        // 2*(1,2) does not.
        return {castFrom(left), self};
    }

    Variant binaryOp(VarOp op, const Variant &l, const Variant &r) const override
    {
        if (op == VarOp::Mul && l.isKind(this) && r.type() == VarType::Double) {
            // The items are Variants, so their own multiplication rules apply: (1,2) by 2 gives
            // (2,4).
            const auto &d = data(l);
            return VarOrderedPairCreate(d.Item1 * r, d.Item2 * r);
        }
        variantRaiseInvalidOp();
    }

    bool compareOp(VarOp op, const Variant &l, const Variant &r) const override
    {
        if (!l.isKind(this) || !r.isKind(this) || (op != VarOp::CmpEQ && op != VarOp::CmpNE))
            variantRaiseInvalidOp();
        const auto &a = data(l), &b = data(r);
        // Items compare by Variant equality, so two numbers with text match within that kind's
        // tolerance. Pairs have no order, hence the refusal of other comparisons above.
        const bool eq = a.Item1 == b.Item1 && a.Item2 == b.Item2;
        return op == VarOp::CmpEQ ? eq : !eq;
    }

    Variant unaryOp(VarOp, const Variant &) const override { variantRaiseInvalidOp(); }
};

QMXDataKind *qmxKind()
{
    // The static initialiser runs once, even with several threads, so there is one address for
    // isKind to test and one registration.
    static QMXDataKind *kind = [] {
        auto *k = new QMXDataKind; // lives for the process
        Variant::registerKind(k);
        return k;
    }();
    return kind;
}

OrderedPairKind *pairKind()
{
    // Same single-instance rule as qmxKind; a second object would make existing pairs
    // unrecognisable.
    static OrderedPairKind *kind = [] {
        auto *k = new OrderedPairKind;
        Variant::registerKind(k);
        return k;
    }();
    return kind;
}

[[noreturn]] void raiseNotANumber(const QString &text)
{
    throw EQMXConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

} // namespace

TQMXData::TQMXData(const QString &text) : Number(qmxParseFormattedNumber(text)), Formatted(text) {}

TQMXOrderedPairData TQMXOrderedPairData::fromText(const QString &text)
{
    // Splits at the first comma, so "1,2,3" gives "1" and "2,3". The items stay text: nothing here
    // checks that they are numbers.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        throw EQMXConvertError(QStringLiteral("Can not convert %1 to an ordered pair").arg(text));
    return TQMXOrderedPairData(Variant(text.left(comma)), Variant(text.mid(comma + 1)));
}

QString TQMXOrderedPairData::text() const
{
    return QLatin1Char('(') + Item1.toString() + QLatin1Char(',') + Item2.toString() + QLatin1Char(')');
}

const VariantKind *VarQMXData() { return qmxKind(); }

Variant VarQMXDataCreate(const QString &text, double number)
{
    // allocate_shared puts the payload and its reference count in one small block, which saves an
    // allocation per value. The payload is const, so a change means making a new value.
    return Variant::shared(qmxKind(), std::allocate_shared<const TQMXData>(smallblocks::Allocator<TQMXData>(), text, number));
}

Variant VarQMXDataCreateInt(int number, const QString &text)
{
    return Variant::shared(qmxKind(), std::allocate_shared<const TQMXData>(smallblocks::Allocator<TQMXData>(), number, text));
}

// Takes ownership of an object already built, as castFrom does after parsing.
Variant VarQMXDataFromObject(std::unique_ptr<TQMXData> data) { return Variant(qmxKind(), std::move(data)); }

bool VarIsQMXData(const Variant &v) { return v.isKind(qmxKind()); }

// The pointer is borrowed from the Variant's payload, so keep that value alive while using it;
// null means another kind.
const TQMXData *VarQMXDataPayload(const Variant &v) { return VarIsQMXData(v) ? v.payloadAs<TQMXData>() : nullptr; }

const VariantKind *VarOrderedPair() { return pairKind(); }

Variant VarOrderedPairCreate(const Variant &x, const Variant &y)
{
    return Variant::shared(pairKind(), std::allocate_shared<const TQMXOrderedPairData>(smallblocks::Allocator<TQMXOrderedPairData>(), x, y));
}

Variant VarOrderedPairFromObject(std::unique_ptr<TQMXOrderedPairData> data) { return Variant(pairKind(), std::move(data)); }

bool VarIsOrderedPair(const Variant &v) { return v.isKind(pairKind()); }

Variant VarAsOrderedPair(const Variant &v) { return pairKind()->castFrom(v); }

// Accepts a text too, or raises if it can't be converted. The item is copied into the result
// before the temporary pair goes away.
Variant VarOrderedPairItem1(const Variant &v) { return VarAsOrderedPair(v).payloadAs<TQMXOrderedPairData>()->Item1; }

Variant VarOrderedPairItem2(const Variant &v) { return VarAsOrderedPair(v).payloadAs<TQMXOrderedPairData>()->Item2; }

namespace {
TCurrencyType currencyOf(QChar c)
{
    // Relies on the currency enumerators being contiguous from currDollar to currYen; one added
    // outside that range is not found. An unknown sign falls back to the dollar.
    for (int t = currDollar; t <= currYen; ++t)
        if (CurrencySymbol(TCurrencyType(t)) == c)
            return TCurrencyType(t);
    return currDollar;
}
} // namespace

double qmxParseFormattedNumber(const QString &text, QChar currency)
{
    try {
        // Rethrown as this module's error type with the whole input quoted, so callers of castFrom
        // and the TQMXData constructor see one kind of failure.
        return ParseFormattedNumber(text, currencyOf(currency));
    } catch (const EConvertError &) {
        raiseNotANumber(text);
    }
}

// Also supplies the text castFrom attaches to a number that arrives without one.
QString qmxGeneralText(double value) { return variantPlainText(value, 15); }

QString qmxFormatByMask(double value, const QString &mask, QChar currency)
{
    return FormatNumberByMask(mask, currencyOf(currency), value);
}
