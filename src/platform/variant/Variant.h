// The value type of the computing parts of the system.
//
// A Variant is a small tagged value: empty, null, Boolean, 32- or 64-bit
// integer, double, text, array (low bound 0), complex, or a value of a custom
// kind registered at start-up (the expression engine registers number-with-text
// and ordered pairs). Arithmetic, comparison and conversion go through one
// central dispatch here so every caller gets the same promotion rules:
// integers stay integers until they overflow 32 bits, reals win over integers,
// texts are read as numbers when combined with numbers and joined under
// addition, complex operands make the operation complex, and a custom kind
// decides its own promotions through `VariantKind`.
//
// All number<->text conversion is locale-free (std::to_chars / from_chars).
#pragma once

#include "platform/core/Exception.h"

#include <QString>
#include <complex>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

QB_DECLARE_EXCEPTION(EVariantError, QbException);
QB_DECLARE_EXCEPTION(EVariantInvalidOp, EVariantError);   // "Invalid variant operation"
QB_DECLARE_EXCEPTION(EVariantTypeCast, EVariantError);    // "Invalid variant type conversion"
QB_DECLARE_EXCEPTION(EVariantOverflow, EVariantError);    // "Arithmetic overflow" on range conversions

enum class VarType : std::uint8_t { Empty, Null, Bool, Int, Int64, Double, String, Array, Complex, Custom };

// Operators of the central dispatch. Comparisons are operators too, so a custom
// kind can decide its promotions for them like for arithmetic.
enum class VarOp : std::uint8_t {
    Add, Sub, Mul, Div, IntDiv, Mod, Shl, Shr, And, Or, Xor,
    CmpEQ, CmpNE, CmpLT, CmpLE, CmpGT, CmpGE,
    Neg, Not
};

inline bool isCompareOp(VarOp op) { return op >= VarOp::CmpEQ && op <= VarOp::CmpGE; }
// The answer of comparison op for a three-way result c (< 0, 0, > 0); raises
// the invalid-operation error for an op that is not a comparison.
bool fromThreeWay(VarOp op, int c);

class Variant;
using VariantArray = std::vector<Variant>;

// Payload of a custom-kind value. Payloads are immutable once wrapped, so
// copies of a Variant share one payload (a copy behaves as a deep copy).
class VariantPayload
{
public:
    virtual ~VariantPayload() = default;
    virtual std::unique_ptr<VariantPayload> clone() const = 0;
};

// The hook through which a custom kind joins the dispatch. One instance per
// kind, registered once (`Variant::registerKind`) and alive for the process.
class VariantKind
{
public:
    virtual ~VariantKind() = default;
    int code() const { return m_code; }
    virtual QString name() const = 0;

    // Converts `self` (of this kind) into a built-in type; raises EVariantTypeCast.
    virtual Variant castTo(const Variant &self, VarType target) const = 0;
    // Converts any other value into this kind; raises EVariantTypeCast.
    virtual Variant castFrom(const Variant &source) const = 0;

    // `self` is the left operand and `right` is of another kind. Returns the
    // right operand as this kind's binaryOp wants it, or nothing to leave the
    // operation to the right operand's own kind.
    virtual std::optional<Variant> promoteRight(VarOp op, const Variant &self, const Variant &right) const = 0;
    // `self` is the right operand and `left` is of another kind (and the left
    // kind, if custom, declined). Returns the pair of operands to use: either
    // left converted into this kind, or self turned into a built-in value for
    // the built-in rules.
    virtual std::pair<Variant, Variant> promoteLeft(VarOp op, const Variant &left, const Variant &self) const = 0;

    // Arithmetic with `left` of this kind and `right` as promoted.
    virtual Variant binaryOp(VarOp op, const Variant &left, const Variant &right) const = 0;
    // Comparison with `left` of this kind and `right` as promoted.
    virtual bool compareOp(VarOp op, const Variant &left, const Variant &right) const = 0;
    // Negation and logical not.
    virtual Variant unaryOp(VarOp op, const Variant &self) const = 0;

private:
    friend class Variant;
    int m_code = 0;
};

class Variant
{
public:
    Variant() noexcept {}
    Variant(bool b) : m_type(VarType::Bool), m_i(b ? 1 : 0) {}
    Variant(int i) : m_type(VarType::Int), m_i(i) {}
    Variant(long long i) : m_type(VarType::Int64), m_i(i) {}
    Variant(double d) : m_type(VarType::Double), m_d(d) {}
    Variant(const QString &s);
    Variant(const char *s);
    Variant(VariantArray items);
    Variant(std::complex<double> c);
    Variant(const VariantKind *kind, std::unique_ptr<VariantPayload> payload);
    // A custom value around a payload made shared already, so that payload
    // and count come in one allocation (`std::make_shared`).
    static Variant shared(const VariantKind *kind, std::shared_ptr<const VariantPayload> payload);

    // A value that owns nothing (a number, a Boolean, a complex) is copied
    // as its bits; a text, items or a payload are shared. A value moved
    // from is left empty when it owned something, as it was otherwise.
    Variant(const Variant &other) noexcept : m_type(other.m_type)
    {
        if (other.owns())
            copyOwned(other);
        else
            copyPlain(other);
    }
    Variant(Variant &&other) noexcept : m_type(other.m_type)
    {
        if (other.owns())
            takeOwned(other);
        else
            copyPlain(other);
    }
    // The new value is made before the old one goes, so a value assigned
    // from inside itself (an item of its own items) stays whole.
    Variant &operator=(const Variant &other) noexcept
    {
        if (this != &other) {
            Variant made(other);
            *this = std::move(made);
        }
        return *this;
    }
    Variant &operator=(Variant &&other) noexcept
    {
        if (this != &other) {
            if (!owns() && !other.owns()) {
                m_type = other.m_type;
                copyPlain(other);
                return *this;
            }
            Variant taken(std::move(other));
            release();
            m_type = taken.m_type;
            if (taken.owns())
                takeOwned(taken);
            else
                copyPlain(taken);
        }
        return *this;
    }
    ~Variant()
    {
        if (owns())
            releaseOwned();
    }

    static Variant null();

    VarType type() const { return m_type; }
    bool isEmpty() const { return m_type == VarType::Empty; }
    bool isNull() const { return m_type == VarType::Null; }
    bool isArray() const { return m_type == VarType::Array; }
    bool isString() const { return m_type == VarType::String; }
    bool isComplex() const { return m_type == VarType::Complex; }
    bool isCustom() const { return m_type == VarType::Custom; }
    bool isInteger() const { return m_type == VarType::Int || m_type == VarType::Int64; }
    // Integer or real (not Boolean, text or custom).
    bool isPlainNumber() const { return isInteger() || m_type == VarType::Double; }
    // A 32-bit integer or a real as a double, read in place; false for
    // every other kind.
    bool readPlainReal(double &value, bool &isInt) const
    {
        if (m_type == VarType::Int) {
            value = double(m_i);
            isInt = true;
            return true;
        }
        if (m_type == VarType::Double) {
            value = m_d;
            isInt = false;
            return true;
        }
        return false;
    }
    // A custom value of `kind` (by pointer identity).
    bool isKind(const VariantKind *kind) const { return m_type == VarType::Custom && m_custom.kind == kind; }
    // The kind and payload of a custom value; none for any other.
    const VariantKind *kind() const { return m_type == VarType::Custom ? m_custom.kind : nullptr; }
    const VariantPayload *payload() const { return m_type == VarType::Custom ? m_custom.payload.get() : nullptr; }
    template <class T> const T *payloadAs() const { return dynamic_cast<const T *>(payload()); }

    // Array access; raise EVariantInvalidOp on a non-array. Copies share the
    // items until one of them is changed through the non-const access.
    const VariantArray &items() const;
    VariantArray &items();
    int highBound() const { return isArray() ? int(items().size()) - 1 : -1; }

    // Conversions (raise EVariantTypeCast or EVariantOverflow).
    double toDouble() const
    {
        // A real or a 32-bit integer, the values of most evaluations, is
        // read in place.
        if (m_type == VarType::Double)
            return m_d;
        if (m_type == VarType::Int)
            return double(m_i);
        return toDoubleOther();
    }
    int toInt() const;         // reals rounded to nearest, halves to even
    long long toInt64() const; // likewise
    bool toBool() const;
    QString toString() const;
    std::complex<double> toComplex() const;
    // Converts to a built-in type.
    Variant castTo(VarType target) const;

    // Central dispatch.
    static Variant binary(VarOp op, const Variant &left, const Variant &right);
    static Variant unary(VarOp op, const Variant &value);
    static bool compare(VarOp op, const Variant &left, const Variant &right);
    // Three-way comparison of two built-in values: -1, 0 or 1; raises on
    // values that have no order (arrays, complex, null).
    static int compareBuiltin(const Variant &left, const Variant &right);

    // Registers a custom kind and gives it the next free code.
    static void registerKind(VariantKind *kind);

    // Type name for messages ("Double", "String", "OleStr"-like names are not used).
    static QString typeName(VarType t);
    QString typeName() const;

private:
    double toDoubleOther() const;

    // A text, items or a custom payload: what the value owns a share of.
    bool owns() const { return m_type >= VarType::String && m_type != VarType::Complex; }
    // The number of a value that owns nothing, as its bits.
    void copyPlain(const Variant &other) noexcept
    {
        if (other.m_type == VarType::Complex)
            m_c = other.m_c;
        else if (other.m_type == VarType::Double)
            m_d = other.m_d;
        else
            m_i = other.m_i;
    }
    // Made over the number left by construction (m_type already set).
    void copyOwned(const Variant &other) noexcept;
    void takeOwned(Variant &other) noexcept; // leaves `other` empty
    void releaseOwned() noexcept;
    // What the value owns given up; it is then an empty value.
    void release() noexcept
    {
        if (owns())
            releaseOwned();
        m_type = VarType::Empty;
        m_i = 0;
    }
    struct Custom
    {
        const VariantKind *kind;
        std::shared_ptr<const VariantPayload> payload;
    };

    // One of the members, by m_type: m_i for Empty, Null, Bool, Int and
    // Int64 (0 when empty), m_d, m_s, m_array (copy on write), m_c, m_custom.
    VarType m_type = VarType::Empty;
    union {
        long long m_i = 0;
        double m_d;
        QString m_s;
        std::shared_ptr<VariantArray> m_array;
        std::complex<double> m_c;
        Custom m_custom;
    };
};

Variant operator+(const Variant &a, const Variant &b);
Variant operator-(const Variant &a, const Variant &b);
Variant operator*(const Variant &a, const Variant &b);
Variant operator/(const Variant &a, const Variant &b);
Variant operator-(const Variant &a);
bool operator==(const Variant &a, const Variant &b);
inline bool operator!=(const Variant &a, const Variant &b) { return !(a == b); }

// Locale-free number text used by the value rules: the shortest digits that
// read back as the same double, in plain decimal ("0.1", "100000000000000000000",
// "0.00002", "INF", "-INF", "NAN"); a zero is "0" whatever its sign.
QString variantNumberText(double d);
// The same with the value rounded to `significant` digits (1 to 17; 0 for the
// shortest that read back), trailing zeros dropped. Never an exponent: the
// equation language reads "e" as the constant, and every reader of numbers
// reads plain decimal. The double range bounds the text: at most 17 digits
// and 327 characters (the smallest subnormal).
QString variantPlainText(double d, int significant);
// Locale-free reading of a whole text as a real ("." decimal point, optional
// sign and exponent, surrounding blanks allowed). Nothing when it is no number.
std::optional<double> variantParseNumber(const QString &text);
// Rounds to the nearest integer, halves to even, with a range check.
long long variantRoundToInt64(double d);

[[noreturn]] void variantRaiseInvalidOp();
[[noreturn]] void variantRaiseCast(VarType from, VarType to);
