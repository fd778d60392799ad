/*
 * Holds the constant operator and symbol tables and searches them from the first row on, so where
 * rows share a value the earlier one wins. Row 0 of each table doubles as the fallback, which
 * means that an index of 0 alone does not tell a miss from a match; the returned bool does. The
 * two functions at the end build on the searches to turn one entity, or all known entities in a
 * text, into Unicode characters.
 */
#include "equation/KXEqGlyphTables.h"

#include <array>

namespace {

using U = TKXEqSymbolUse;

// A row's position is its operator code, and kEqOpCong in the header names row 17, so inserting or
// moving rows changes codes. A row drawn only from the Symbol font has no Unicode value here.
constexpr std::array<TKXEqOpEntry, kEqOpCount> kOps{{
    {"&emptyop;", 0, 0, U::Never, false},
    {" ", 0x20, 0x0020, U::Either, false},
    {"+", 0x2B, 0x002B, U::Either, false},
    {"-", 0x2D, 0x2212, U::Either, false},
    {"*", 0xD7, 0x2219, U::Either, false},
    {"/", 0x2F, 0x002F, U::Either, false},
    {"=", 0x3D, 0x003D, U::Either, false},
    {"^", 0x5E, 0x005E, U::Either, false},
    {"&lt;", 0x3C, 0x003C, U::Either, false},
    {"&gt;", 0x3E, 0x003E, U::Either, false},
    {"&le;", 0xA3, 0x2264, U::Either, false},
    {"&ge;", 0xB3, 0x2265, U::Either, false},
    {"&ne;", 0xB9, 0x2260, U::Either, false},
    {"&div;", 0xB8, 0x00F7, U::Either, false},
    {"&times;", 0xB4, 0x00D7, U::Either, false},
    {"&star;", 0x2A, 0x002A, U::Either, false},
    {"&approx;", 0xBB, 0x2248, U::Either, false},
    {"&cong;", 0x40, 0, U::Always, false},
    {"&plusminus;", 0xB1, 0x00B1, U::Either, false},
    {"&compfn;", 0, 0x25E6, U::Never, false},
    {"&precedes;", 0, 0x227A, U::Never, true},
    {"&follows;", 0, 0x227B, U::Never, true},
}};

// Positions matter here too: the kEqSym constants in the header point at rows 3, 52, 70 and 71.
// Some rows share codes or long names, such as infin and inf, and their order decides which one a
// search finds. As with the operators, the rows marked Always have 0 as their Unicode value.
constexpr std::array<TKXEqSymbolEntry, kEqSymbolCount> kSymbols{{
    {"null", 0, 0, "", U::Never},
    {"alpha", 0x61, 0x03B1, "Alpha", U::Either},
    {"beta", 0x62, 0x03B2, "Beta", U::Either},
    {"gamma", 0x67, 0x03B3, "Gamma", U::Either},
    {"delta", 0x64, 0x03B4, "Delta", U::Either},
    {"epsi", 0x65, 0x03B5, "Epsilon", U::Either},
    {"zeta", 0x7A, 0x03B6, "Zeta", U::Either},
    {"eta", 0x68, 0x03B7, "Eta", U::Either},
    {"theta", 0x71, 0x03B8, "Theta", U::Either},
    {"iota", 0x69, 0x03B9, "Iota", U::Either},
    {"kappa", 0x6B, 0x03BA, "Kappa", U::Either},
    {"lambda", 0x6C, 0x03BB, "Lambda", U::Either},
    {"mu", 0x6D, 0x03BC, "Mu", U::Either},
    {"nu", 0x6E, 0x03BD, "Nu", U::Either},
    {"xi", 0x78, 0x03BE, "Xi", U::Either},
    {"omicron", 0x6F, 0x03BF, "Omicron", U::Either},
    {"pi", 0x70, 0x03C0, "Pi", U::Either},
    {"rho", 0x72, 0x03C1, "Rho", U::Either},
    {"sigma", 0x73, 0x03C3, "Sigma", U::Either},
    {"tau", 0x74, 0x03C4, "Tau", U::Either},
    {"upsi", 0x75, 0x03C5, "Upsilon", U::Either},
    {"phi", 0x66, 0, "Phi", U::Always},
    {"chi", 0x63, 0x03C7, "Chi", U::Either},
    {"psi", 0x79, 0x03C8, "Psi", U::Either},
    {"omega", 0x77, 0x03C9, "Omega", U::Either},
    {"le", 0xA3, 0x2264, "LessEqual", U::Either},
    {"ge", 0xB3, 0x2265, "GreaterEqual", U::Either},
    {"ne", 0xB9, 0x2260, "NotEqual", U::Either},
    {"infin", 0xA5, 0x221E, "Infinity", U::Either},
    {"cap", 0xC7, 0, "Cap", U::Always},
    {"cup", 0xC8, 0, "Cup", U::Always},
    {"and", 0xD9, 0, "And", U::Always},
    {"or", 0xDA, 0, "Or", U::Always},
    {"notin", 0xCF, 0, "NotElement", U::Always},
    {"in", 0xCE, 0, "Element", U::Always},
    {"sube", 0xCD, 0, "SubsetEqual", U::Always},
    {"deg", 0xB0, 0x00B0, "Degree", U::Either},
    {"cent", 0, 0x00A2, "Cent", U::Never},
    {"rangle", 0xF1, 0, "RightAngleBracket", U::Always},
    {"inf", 0xA5, 0x221E, "Infinity", U::Either},
    {"empty", 0xC6, 0, "EmptySet", U::Always},
    {"uparrow", 0xAD, 0x2191, "UpArrow", U::Either},
    {"downarrow", 0xAF, 0x2193, "DownArrow", U::Either},
    {"leftarrow", 0xAC, 0x2190, "LeftArrow", U::Either},
    {"rightarrow", 0xAE, 0x2192, "RightArrow", U::Either},
    {"leftrightarrow", 0xAB, 0x2194, "LeftRightArrow", U::Either},
    {"langle", 0xE1, 0, "LeftAngleBracket", U::Always},
    {"angle", 0xD0, 0, "Angle", U::Always},
    {"sqrt", 0xD6, 0x221A, "Sqrt", U::Either},
    {"cdelta", 0x44, 0x0394, "CapitalDelta", U::Either},
    {"lognot", 0xD8, 0x00AC, "Not", U::Either},
    {"subset", 0xCD, 0, "SubsetEqual", U::Always},
    {"notsubset", 0xCD, 0, "NotSubsetEqual", U::Always},
    {"propsubset", 0xCC, 0, "Subset", U::Always},
    {"notpropsubset", 0xCB, 0, "NotSubset", U::Always},
    {"cgamma", 0x47, 0x0393, "CapitalGamma", U::Either},
    {"clambda", 0x4C, 0x039B, "CapitalLambda", U::Either},
    {"comega", 0x57, 0x03A9, "CapitalOmega", U::Either},
    {"cphi", 0x46, 0x03A6, "CapitalPhi", U::Either},
    {"phiv", 0x6A, 0x03C6, "CurlyPhi", U::Either},
    {"cpi", 0x50, 0x03A0, "CapitalPi", U::Either},
    {"piv", 0x76, 0, "CurlyPi", U::Always},
    {"cpsi", 0x59, 0x03A8, "CapitalPsi", U::Either},
    {"csigma", 0x53, 0x03A3, "CapitalSigma", U::Either},
    {"sigmav", 0x56, 0x03C2, "FinalSigma", U::Either},
    {"ctheta", 0x51, 0x0398, "CapitalTheta", U::Either},
    {"thetav", 0x4A, 0, "CurlyTheta", U::Always},
    {"cupsi", 0xA1, 0, "CapitalUpsilon", U::Always},
    {"cxi", 0x58, 0x039E, "CapitalXi", U::Either},
    {"prime", 0xA2, 0, "Prime", U::Always},
    {"prime2", 0xA2, 0, "DoublePrime", U::Always},
    {"prime3", 0xA2, 0, "TriplePrime", U::Always},
    {"tilde", 0x7E, 0x007E, "Tilde", U::Never},
    {"otimes", 0xC4, 0, "CircleTimes", U::Always},
    {"oplus", 0xC5, 0, "CirclePlus", U::Always},
    {"forall", 0x22, 0, "ForAll", U::Always},
    {"exists", 0x24, 0, "Exists", U::Always},
    {"supset", 0xC9, 0, "Superset", U::Always},
    {"supseteq", 0xCA, 0, "SupersetEqual", U::Always},
    {"compfn", 0, 0x25E6, "EmptySmallCircle", U::Never},
    {"hyphen", 0x2D, 0x002D, "Dash", U::Either},
    {"pound", 0, 0x00A3, "", U::Never},
    {"yen", 0, 0x00A5, "Yen", U::Never},
    {"euro", 0, 0x20AC, "", U::Never},
    {"mdash", 0xBE, 0x2014, "LongDash", U::Either},
    {"grad", 0xD1, 0, "Del", U::Always},
    {"partiald", 0xB6, 0x2202, "PartialD", U::Either},
    {"equiv", 0xBA, 0x2261, "", U::Either},
}};

} // namespace

const TKXEqOpEntry &EqOpEntry(int code)
{
    return code >= 0 && code < kEqOpCount ? kOps[code] : kOps[0];
}

const TKXEqSymbolEntry &EqSymbolEntry(int index)
{
    return index >= 0 && index < kEqSymbolCount ? kSymbols[index] : kSymbols[0];
}

// The text is compared whole, with its "&" and ";" where the row has them: "&LE;" gives code 10. A
// miss sets code to 0, which is also the valid answer for "&emptyop;".
bool FindEqOpEntity(const QString &text, int &code)
{
    for (int i = 0; i < kEqOpCount; ++i) {
        if (text.compare(QLatin1String(kOps[i].text), Qt::CaseInsensitive) == 0) {
            code = i;
            return true;
        }
    }
    code = 0;
    return false;
}

// Ignoring case means that "Delta" finds the small letter in row 4; the capital has its own name,
// "cdelta", in row 49.
bool FindEqSymbolEntity(const QString &name, int &index)
{
    for (int i = 0; i < kEqSymbolCount; ++i) {
        if (name.compare(QLatin1String(kSymbols[i].entity), Qt::CaseInsensitive) == 0) {
            index = i;
            return true;
        }
    }
    index = 0;
    return false;
}

// "Infinity" gives row 28, infin, and never row 39, inf. The rows with an empty long name after
// row 0 cannot be reached this way.
bool FindEqSymbolLongName(const QString &name, int &index)
{
    for (int i = 0; i < kEqSymbolCount; ++i) {
        if (name.compare(QLatin1String(kSymbols[i].longName), Qt::CaseInsensitive) == 0) {
            index = i;
            return true;
        }
    }
    index = 0;
    return false;
}

// A code does not always identify one symbol: 0xCD stands in the rows sube, subset and notsubset,
// and the answer is sube, row 35. Likewise 0xA2 gives prime and not its double or triple form.
bool FindEqSymbolCode(int code, int &index)
{
    for (int i = 0; i < kEqSymbolCount; ++i) {
        if (kSymbols[i].symbolCode == code) {
            index = i;
            return true;
        }
    }
    index = 0;
    return false;
}

// Unlike the table searches, this leaves its output untouched when nothing matches.
bool FindEqBracketEntity(const QString &text, QChar &character)
{
    static const struct
    {
        const char *text;
        char16_t c;
    } kBrackets[] = {{"&lbracket;", u'['}, {"&rbracket;", u']'}, {"&lbrace;", u'{'}, {"&rbrace;", u'}'}};
    for (const auto &b : kBrackets) {
        if (text.compare(QLatin1String(b.text), Qt::CaseInsensitive) == 0) {
            character = QChar(b.c);
            return true;
        }
    }
    return false;
}

// Operators are tried first, then brackets, then named symbols, and the first table that knows the
// entity settles the answer. So "&cong;" ends at its operator row, which has no Unicode value, and
// gives false. On false, character keeps its old value.
bool EqEntityCharacter(const QString &entity, QString &character)
{
    int code = 0;
    QChar bracket;
    char16_t unicode = 0;
    if (!entity.startsWith(u'&') || !entity.endsWith(u';'))
        return false;
    if (FindEqOpEntity(entity, code)) {
        // The empty operator is a known entity that draws nothing, so it succeeds with an empty
        // string instead of failing the zero test below.
        if (code == 0) {
            character.clear();
            return true;
        }
        unicode = kOps[size_t(code)].unicode;
    } else if (FindEqBracketEntity(entity, bracket)) {
        // The symbol table holds bare names, so the "&" and ";" are cut off: "&inf;" is looked up
        // as "inf" and gives U+221E.
        unicode = bracket.unicode();
    } else if (FindEqSymbolEntity(entity.mid(1, entity.size() - 2), code)) {
        unicode = kSymbols[size_t(code)].unicode;
    }
    // Reached with 0 for an unknown entity and for a row without a Unicode value.
    if (unicode == 0)
        return false;
    character = QString(QChar(unicode));
    return true;
}

// Copies the text in pieces, where done is the first position not yet copied. For "-&inf;" amp is
// 1 and semi 5: the "-" and the infinity sign are appended, and done becomes 6.
QString EqEntitiesAsCharacters(const QString &text)
{
    // No entity name in the tables is longer than this.
    constexpr qsizetype kLongestEntity = 16;
    QString out;
    qsizetype done = 0;
    for (qsizetype amp = text.indexOf(u'&'); amp >= 0; amp = text.indexOf(u'&', amp + 1)) {
        const qsizetype semi = text.indexOf(u';', amp + 1);
        // Without a semicolon after this "&" there is none for a later one either, so the search
        // can end.
        if (semi < 0)
            break;
        if (semi - amp > kLongestEntity)
            continue;
        QString character;
        // Only this "&" is given up, and the search goes on just behind it. In "a & b &le;" the
        // piece "& b &le;" is unknown, but the second "&" still yields its character.
        if (!EqEntityCharacter(text.mid(amp, semi - amp + 1), character))
            continue;
        out += QStringView(text).mid(done, amp - done);
        out += character;
        done = semi + 1;
        // The search resumes behind the semicolon, so a replaced entity is not looked at again.
        amp = semi;
    }
    // Still 0 when nothing was replaced. Testing out for emptiness would not do, because a text of
    // just "&emptyop;" rightly becomes empty.
    if (done == 0)
        return text;
    out += QStringView(text).mid(done);
    return out;
}
