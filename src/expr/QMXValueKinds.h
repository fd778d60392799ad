// The two value kinds of the expression engine.
//
// Number with text (`TQMXData`): a number kept together with the text it was
// written or formatted as, so "1,234" can be shown again as typed and its
// written form checked, while arithmetic uses the number. Ordered pair
// (`TQMXOrderedPairData`): the value of (x, y) in answers, graphs and points.
// Both are custom kinds of `Variant`; their promotion and operator rules live
// in QMXValueKinds.cpp.
#pragma once

#include "platform/variant/Variant.h"

class TQMXData : public VariantPayload
{
public:
    TQMXData(QString formatted, double number) : Number(number), Formatted(std::move(formatted)) {}
    TQMXData(int number, QString formatted) : Number(number), Formatted(std::move(formatted)) {}
    // From text alone: the number read by `qmxParseFormattedNumber` (dollar currency).
    explicit TQMXData(const QString &text);
    std::unique_ptr<VariantPayload> clone() const override { return std::make_unique<TQMXData>(*this); }

    double Number = 0;
    QString Formatted;
};

class TQMXOrderedPairData : public VariantPayload
{
public:
    TQMXOrderedPairData(Variant x, Variant y) : Item1(std::move(x)), Item2(std::move(y)) {}
    // From text: split at the first ","; raises "Can not convert %s to an ordered pair".
    static TQMXOrderedPairData fromText(const QString &text);
    std::unique_ptr<VariantPayload> clone() const override { return std::make_unique<TQMXOrderedPairData>(*this); }
    QString text() const;

    Variant Item1;
    Variant Item2;
};

QB_DECLARE_EXCEPTION(EQMXConvertError, EVariantTypeCast);

// Number with text.
const VariantKind *VarQMXData();
Variant VarQMXDataCreate(const QString &text, double number);
Variant VarQMXDataCreateInt(int number, const QString &text);
Variant VarQMXDataFromObject(std::unique_ptr<TQMXData> data);
bool VarIsQMXData(const Variant &v);
// The payload of a number-with-text value, or null.
const TQMXData *VarQMXDataPayload(const Variant &v);

// Ordered pair.
const VariantKind *VarOrderedPair();
Variant VarOrderedPairCreate(const Variant &x, const Variant &y);
Variant VarOrderedPairFromObject(std::unique_ptr<TQMXOrderedPairData> data);
bool VarIsOrderedPair(const Variant &v);
// v converted to an ordered pair, then its first or second item.
Variant VarOrderedPairItem1(const Variant &v);
Variant VarOrderedPairItem2(const Variant &v);
// v converted into an ordered pair (a text is split at its first comma).
Variant VarAsOrderedPair(const Variant &v);

// Reads a number as the system writes them: "," and blanks and the currency
// symbol are ignored, "@CNUM{...}" is unwrapped, "INF"/"-INF" are infinities,
// "(12)" is -12; raises a conversion error on anything else.
double qmxParseFormattedNumber(const QString &text, QChar currency = QLatin1Char('$'));
// A real in plain decimal with up to 15 significant digits ("0.3",
// "0.0000809862990531762", "100000000"): the text a number is shown by
// where no mask is given.
QString qmxGeneralText(double value);
// Formats by a number mask of the simple kind the parser builds (",", ",.##",
// "$.##", "(,)", "(.#)"): thousands commas, decimals (halves away from zero),
// currency and parentheses for negatives. Used when no context formats numbers.
QString qmxFormatByMask(double value, const QString &mask, QChar currency = QLatin1Char('$'));
