// The tables of the glyph leaves: 22 operators and 88 named symbols, each
// with its equation text, its code in the Symbol font and its Unicode
// character, and the lookups the equation text reader and the conversions of
// symbol elements and math-server output use.
#pragma once

#include <QChar>
#include <QString>

// Whether an entry is drawn from the Symbol font.
enum class TKXEqSymbolUse { Either, Always, Never };

struct TKXEqOpEntry
{
    const char *text;     // what GetText writes and the entity lookup accepts
    int symbolCode;       // 0 when none
    char16_t unicode;     // 0 when none
    TKXEqSymbolUse use;
    bool lucida;          // drawn in "Lucida Sans Unicode", one point smaller
};

struct TKXEqSymbolEntry
{
    const char *entity;   // written between "&" and ";"
    int symbolCode;       // 0 when none
    char16_t unicode;     // 0 when none
    const char *longName; // the math server's name; "" when none
    TKXEqSymbolUse use;
};

constexpr int kEqOpCount = 22;
constexpr int kEqSymbolCount = 88;

const TKXEqOpEntry &EqOpEntry(int code);       // code out of range gives entry 0
const TKXEqSymbolEntry &EqSymbolEntry(int index); // index out of range gives entry 0

// Operator rows are compared with the text without regard to case, from
// code 0 upward.
bool FindEqOpEntity(const QString &text, int &code);
// The entity name without "&" and ";", without regard to case.
bool FindEqSymbolEntity(const QString &name, int &index);
// The first row with that long name; an empty name gives row 0.
bool FindEqSymbolLongName(const QString &name, int &index);
// The first row with that Symbol-font code; code 0 gives row 0.
bool FindEqSymbolCode(int code, int &index);
// "&lbracket;", "&rbracket;", "&lbrace;", "&rbrace;" give [ ] { }.
bool FindEqBracketEntity(const QString &text, QChar &character);

// The character the equation views draw for an entity ("&inf;", "&le;",
// "&lbrace;"), by the same tables the equation text reader uses; empty for
// the empty operator, and false for an entity the tables do not know or
// draw only from the Symbol font.
bool EqEntityCharacter(const QString &entity, QString &character);
// A text with every entity EqEntityCharacter knows written as its
// character ("-&inf;" gives "-\u221E"), for plain text that must read as
// the equation shows; anything else stays as it is.
QString EqEntitiesAsCharacters(const QString &text);

// Named-symbol indexes the drawing code treats specially.
constexpr int kEqSymGamma = 3;
constexpr int kEqSymNotSubset = 52;
constexpr int kEqSymPrime2 = 70;
constexpr int kEqSymPrime3 = 71;
// The approximately-equal-to operator always drawn from the Symbol font.
constexpr int kEqOpCong = 17;
