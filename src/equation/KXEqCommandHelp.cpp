/*
 * Answers two questions about a command name, how it is written and what it makes, from constant
 * tables. A lookup tries the table of fixed commands first, then the matrix commands, whose names
 * are put together from a family and an alignment suffix instead of being listed one by one. A
 * name found in neither still gets a generic form, while its meaning comes back empty. Names are
 * compared without regard to case, and no state is kept between calls.
 */
#include "equation/KXEqCommandHelp.h"

#include <array>

namespace {

// The texts must stay within Latin-1, because the lookups read them with QLatin1String and
// fromLatin1.
struct CommandHelp {
    const char *command;
    // Returned exactly as spelled here, so it has to repeat the command name; QB_ONE builds it
    // from the name to keep the two in step.
    const char *form;
    const char *meaning;
};

// A command of one argument that draws a mark around or over it.
#define QB_ONE(command, meaning) {command, "@" command "{x}", meaning}

// Every command the equation markup reads; a test keeps it whole.
constexpr CommandHelp kCommandHelp[] = {
    {"INPUT", "@INPUT{name}", "the answer box of the object name, in a formula"},
    {"DIV", "@DIV{a;b}", "a fraction a over b"},
    {"DIVSM", "@DIVSM{a;b}", "a small fraction a over b"},
    {"SUP", "@SUP{x}", "x as a superscript of what stands before it (also written ^)"},
    {"SUB", "@SUB{x}", "x as a subscript of what stands before it (also written _)"},
    {"SUPSUB", "@SUPSUB{b;sup;sub}", "b with a superscript and a subscript"},
    {"RT", "@RT{x} or @RT{x;n}", "the square root of x, or its n-th root"},
    {"OVER", "@OVER{b;o}", "b with o set above it"},
    {"UNDER", "@UNDER{b;u}", "b with u set below it"},
    {"OVERUNDER", "@OVERUNDER{b;o;u}", "b with o above and u below"},
    {"OVERUNDR", "@OVERUNDR{b;o;u}", "as @OVERUNDER"},
    {"INTEGRAL", "@INTEGRAL{lo;hi}", "an integral sign with its limits"},
    {"SUM", "@SUM{lo;hi}", "a summation sign with its limits"},
    {"LDIV", "@LDIV{a;b}", "a long division of a by b"},
    {"LDIVQ", "@LDIVQ{a;b;q}", "a long division of a by b with the quotient q"},
    {"CIS", "@CIS{a;b}", "cis notation"},
    {"SYNDIV", "@SYNDIV{a;b}", "a synthetic division"},
    {"CHECK", "@CHECK{h;{l1;l2};{r1;r2}}", "a two-column check table under the header h"},
    {"PRIME", "@PRIME{f}", "f with one prime (f')"},
    {"PRIME2", "@PRIME2{f}", "f with two primes"},
    {"PRIME3", "@PRIME3{f}", "f with three primes"},
    {"MNUM", "@MNUM{w;n;d}", "the mixed number w n/d"},
    {"MIX", "@MIX{w;n;d}", "as @MNUM"},
    {"NUM", "@NUM{x}", "x as it stands"},
    {"CNUM", "@CNUM{1234.5}", "a number shown with thousands separators"},
    {"CURR", "@CURR{12.50}", "a number shown with the currency sign"},
    {"NEGP", "@NEGP{5}", "a negative number shown in parentheses"},
    {"SIZE", "@SIZE{x;n}", "x in a larger (or smaller, n negative) size"},
    {"B", "@B{x}", "x in bold"},
    {"I", "@I{x}", "x in italics"},
    QB_ONE("ABS", "absolute value bars around x"),
    QB_ONE("ABSL", "an absolute value bar left of x"),
    QB_ONE("ABSR", "an absolute value bar right of x"),
    QB_ONE("NORM", "double bars (a norm) around x"),
    QB_ONE("NORML", "double bars left of x"),
    QB_ONE("NORMR", "double bars right of x"),
    QB_ONE("CBRACE", "curly braces around x"),
    QB_ONE("CBRACEL", "a curly brace left of x"),
    QB_ONE("CBRACER", "a curly brace right of x"),
    QB_ONE("PAREN", "parentheses around x"),
    QB_ONE("PARENL", "a parenthesis left of x"),
    QB_ONE("PARENR", "a parenthesis right of x"),
    QB_ONE("BRACE", "square brackets around x"),
    QB_ONE("BRACEL", "a square bracket left of x"),
    QB_ONE("BRACER", "a square bracket right of x"),
    QB_ONE("VECTOR", "angle brackets around x"),
    QB_ONE("VECTORL", "an angle bracket left of x"),
    QB_ONE("VECTORR", "an angle bracket right of x"),
    QB_ONE("GRINT", "double square brackets around x"),
    QB_ONE("DBRACEL", "a double square bracket left of x"),
    QB_ONE("DBRACER", "a double square bracket right of x"),
    QB_ONE("HBRACE", "square brackets on their side above and below x"),
    QB_ONE("HBRACET", "a square bracket on its side above x"),
    QB_ONE("HBRACEB", "a square bracket on its side below x"),
    QB_ONE("OVERBAR", "a line over x"),
    QB_ONE("UNDRBAR", "a line under x"),
    QB_ONE("OVDBBAR", "a double line over x"),
    QB_ONE("UNDBBAR", "a double line under x"),
    QB_ONE("ARROWL", "an arrow under x, head left"),
    QB_ONE("ARROWR", "an arrow under x, head right"),
    QB_ONE("ARROWDB", "an arrow under x, heads both ends"),
    QB_ONE("RAYL", "an arrow over x, head left"),
    QB_ONE("RAYR", "an arrow over x, head right"),
    QB_ONE("RAYDB", "an arrow over x, heads both ends"),
    QB_ONE("OVERBRC", "a brace over x"),
    QB_ONE("UNDRBRC", "a brace under x"),
    QB_ONE("ARC", "an arc over x"),
    QB_ONE("SLASH", "a diagonal stroke across x"),
    QB_ONE("HAT", "a hat over x"),
    QB_ONE("TILDE", "a tilde over x"),
    QB_ONE("ACCENT", "a slanted stroke over x"),
    QB_ONE("UMLAUT", "two dots over x"),
    QB_ONE("REP", "a line over x: a repeating decimal"),
    QB_ONE("SIDOT", "one dot over x"),
};

#undef QB_ONE

// The matrix commands: rows in braces, cells separated by ";".
struct MatrixHelp {
    // The name without its alignment suffix; matrixIndex appends each suffix in turn, so MAT also
    // answers for MATL and MATR.
    const char *family;
    // Only the first half of the meaning, since EqCommandMeaning appends the cell alignment after
    // a comma.
    const char *rules;
};
// The position of a row here is the family number that matrixIndex returns.
constexpr MatrixHelp kMatrixHelp[] = {
    {"MAT", "a matrix without rules"},
    {"AUGMENT", "an augmented matrix: a rule before the last column"},
    {"ROW", "a matrix with a rule after the first column and between rows"},
    {"COLUMN", "a matrix with a rule after the first row and between columns"},
    {"TAB", "a framed table with a rule after the first row and between columns"},
    {"TABLE", "a table with a rule after the first row and after the first column"},
};
// A suffix and its description share an index, so both arrays must change together: 1 is L and
// left-aligned. The empty suffix at 0 lets the bare family name match as centred.
constexpr std::array<const char *, 3> kMatrixAlign{"", "L", "R"};
constexpr std::array<const char *, 3> kMatrixAlignText{"centred", "left-aligned", "right-aligned"};

// Returns the first match from the top, so a second row for the same command would never be
// reached. The pointer refers to the constant table and must not be deleted.
const CommandHelp *find(const QString &command)
{
    for (const CommandHelp &h : kCommandHelp)
        if (command.compare(QLatin1String(h.command), Qt::CaseInsensitive) == 0)
            return &h;
    return nullptr;
}

// The matrix family and alignment of a matrix command, or -1.
int matrixIndex(const QString &command, int &align)
{
    // Compares the whole name with each family and suffix pair, so TAB does not swallow TABLE. For
    // "tabler", families 0 to 4 fail and family 5 matches with align 2. The inner counter is the
    // caller's variable, which is how the matching suffix gets out.
    for (int f = 0; f < int(std::size(kMatrixHelp)); ++f)
        for (align = 0; align < int(kMatrixAlign.size()); ++align)
            if (command.compare(QLatin1String(kMatrixHelp[f].family) + QLatin1String(kMatrixAlign[size_t(align)]),
                                Qt::CaseInsensitive) == 0)
                return f;
    // By now align has run past the last suffix and is 3, so a caller must test the result before
    // using align as an index.
    return -1;
}

} // namespace

QString EqCommandForm(const QString &command)
{
    if (const CommandHelp *h = find(command))
        return QString::fromLatin1(h->form);
    int align = 0;
    // The alignment does not change the arguments, so only the family is tested: "matl" gives
    // "@MATL{{a;b};{c;d}}".
    if (matrixIndex(command, align) >= 0)
        return QLatin1Char('@') + command.toUpper() + QStringLiteral("{{a;b};{c;d}}");
    // An unknown name still yields a form, as "foo" gives "@FOO{...}".
    return QLatin1Char('@') + command.toUpper() + QStringLiteral("{...}");
}

QString EqCommandMeaning(const QString &command)
{
    if (const CommandHelp *h = find(command))
        return QString::fromLatin1(h->meaning);
    int align = 0;
    const int family = matrixIndex(command, align);
    // Must come before the tables are indexed, as both family and align are out of range here.
    if (family < 0)
        return {};
    // For "matl" this gives "a matrix without rules, cells left-aligned".
    return QStringLiteral("%1, cells %2").arg(QLatin1String(kMatrixHelp[family].rules),
                                             QLatin1String(kMatrixAlignText[size_t(align)]));
}
