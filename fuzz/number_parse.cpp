// Feeds arbitrary text to the number readers: the mask parse-back (with the
// default "," thousands separator and the SI ones), the equation tokenizer
// (every option combination) and the mask formatter with the text as mask. None may crash or hang; errors are exceptions of ours.
#include "equation/KXEqTextParser.h"
#include "utils/KXStrUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
// The longest text a number is typed into: the accounting grid's cell
// editor takes 32,767 characters, up to three bytes each in UTF-8.
constexpr int kMaxChars = 32767;
constexpr std::size_t kMaxBytes = 1 + 3 * std::size_t(kMaxChars);
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size > kMaxBytes)
        return 0;
    const unsigned options = data[0] & 0x7F;
    const auto currency = static_cast<TKXCurrency>((data[0] >> 7) | ((size > 1 ? data[1] & 1 : 0) << 1));
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1)).left(kMaxChars);

    try {
        static const QChar separators[] = {QChar(u','), QChar(u' '), QChar(u'\''), QChar(0x00A0)};
        (void)ParseFormattedNumber(text, static_cast<TCurrencyType>(static_cast<int>(currency)), options & 1,
                                   separators[(options >> 1) & 3]);
    } catch (const EConvertError &) {
    }

    double v = 0;
    (void)TryParseNumber(text, v, currency, options);

    TKXEqTextParser parser;
    QStringList words{"sin", "sinh", "e", "i", "ln", "arcsin"};
    parser.SetFunctions(&words);
    parser.ThousandsAllowed = options & kxnThousands;
    parser.CurrencyAllowed = options & kxnCurrency;
    parser.LeadingMinusAllowed = options & kxnLeadingMinus;
    parser.NegParensAllowed = options & kxnNegParens;
    parser.Numbers.SIComma = options & kxnSIComma;
    parser.Numbers.SICommaDecimal = options & kxnDecimalComma;
    parser.LeadingPointAllowed = options & kxnLeadingPoint;
    parser.OnVarExists = [](TKXEqTextParser *, const QString &buf, int start, int &count) {
        count = 0;
        while (start + count < buf.size() && buf.at(start + count).isLetter())
            ++count;
        return count > 0;
    };
    parser.SetText(text);
    int guard = 0;
    while (parser.HasMore()) {
        const int before = parser.Position();
        parser.NextToken();
        if (parser.Position() <= before || ++guard > text.size())
            __builtin_trap(); // the tokenizer must always move on
    }

    // The text as a mask, for a fixed value.
    double value = 0;
    if (size >= 9)
        std::memcpy(&value, data + size - 8, 8);
    (void)FormatNumberByMask(text.left(64), currDollar, value);
    try {
        (void)FormatSignificant((data[0] % 40) + 1, value);
    } catch (const EUtilsError &) {
    }
    return 0;
}
