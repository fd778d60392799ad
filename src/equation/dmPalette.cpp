/*
 * Holds the fixed table of equation palette buttons and carries out a button's action on an edit
 * model. The constructor copies the table into entries and indexes them by name; Lookup and Find
 * turn a name into an entry, and Perform turns an entry into one call on the model. Table order
 * matters, since the default list of further buttons is read straight from it, with a gap wherever
 * the group number changes.
 */
#include "equation/dmPalette.h"

#include "equation/KXEqEditModel.h"

namespace {

using A = TdmPaletteAction;

// One button as a compile-time constant. The constructor copies the strings with fromLatin1, so
// names and hints must stay within Latin-1.
struct Row {
    const char *name;
    // Rows of one group must stay together: DefaultMoreButtons compares each row only with the one
    // before, so a group split in two would show as two.
    int group;
    A action;
    // Its meaning depends on the action: a character code for TypeKey, an operator code for
    // Operator, a symbol number for Symbol and a TdmPaletteStructure value for Structure. Operator
    // codes 3, 8 and 9 are those FindEqOpChar gives for "-", "<" and ">"; 10 to 14 have no typed
    // character there.
    int arg;
    const char *hint;
};

// Table order within each group is the order buttons appear in.
constexpr Row kRows[] = {
    {"plus", 0, A::TypeKey, '+', "Plus"},
    {"minus", 0, A::Operator, 3, "Minus"},
    {"asterisk", 0, A::TypeKey, '*', "Times"},
    {"divide", 0, A::Operator, 13, "Divided by"},
    {"cross", 0, A::Operator, 14, "Cross"},

    {"lt", 1, A::Operator, 8, "Less than"},
    {"le", 1, A::Operator, 10, "Less than or equal to"},
    {"gt", 1, A::Operator, 9, "Greater than"},
    {"ge", 1, A::Operator, 11, "Greater than or equal to"},
    {"ne", 1, A::Operator, 12, "Not equal to"},
    {"equal", 1, A::TypeKey, '=', "Equals"},

    {"over", 2, A::Structure, psFraction, "Fraction"},
    {"mnum", 2, A::Structure, psMixedNumber, "Mixed number"},
    {"super", 2, A::Structure, psSuperscript, "Power (superscript)"},
    {"abs", 2, A::Structure, psAbs, "Absolute value"},

    {"sqrt", 3, A::Structure, psSqrt, "Square root"},
    {"nroot", 3, A::Structure, psNthRoot, "Root with an index"},
    {"sub", 3, A::Structure, psSubscript, "Subscript"},
    {"union", 3, A::Symbol, 30, "Union"},
    {"intersect", 3, A::Symbol, 29, "Intersection"},
    {"pair", 3, A::Structure, psPair, "Ordered pair"},

    {"pi", 4, A::Symbol, 16, "Pi"},
    {"inf", 4, A::Symbol, 39, "Infinity"},
    {"imag", 4, A::TypeKey, 'i', "Imaginary unit"},
    {"exp", 4, A::TypeKey, 'e', "e"},
    {"pipe", 4, A::TypeKey, '|', "Vertical bar"},
    {"emptyset", 4, A::Symbol, 40, "Empty set"},
    {"angle", 4, A::Symbol, 47, "Angle"},
    {"cdelta", 4, A::Symbol, 49, "Delta"},

    {"element", 5, A::Symbol, 34, "Element of"},
    {"notelement", 5, A::Symbol, 33, "Not an element of"},
    {"subset", 5, A::Symbol, 51, "Subset"},
    {"notsubset", 5, A::Symbol, 52, "Not a subset"},
    {"propsubset", 5, A::Symbol, 53, "Proper subset"},
    {"notpropsubset", 5, A::Symbol, 54, "Not a proper subset"},

    {"and", 6, A::Symbol, 31, "And"},
    {"or", 6, A::Symbol, 32, "Or"},
    {"not", 6, A::TypeKey, '~', "Not"},
    {"lognot", 6, A::Symbol, 50, "Logical not"},

    {"alpha", 7, A::Symbol, 1, "Alpha"},
    {"beta", 7, A::Symbol, 2, "Beta"},
    {"gamma", 7, A::Symbol, 3, "Gamma"},
    {"theta", 7, A::Symbol, 8, "Theta"},
    {"mu", 7, A::Symbol, 12, "Mu"},
    {"sigma", 7, A::Symbol, 18, "Sigma"},
    {"lambda", 7, A::Symbol, 11, "Lambda"},
    {"chi", 7, A::Symbol, 22, "Chi"},
    {"rho", 7, A::Symbol, 17, "Rho"},
    {"phiv", 7, A::Symbol, 59, "Phi"},

    {"grad", 8, A::Symbol, 85, "Gradient"},
    {"integral", 8, A::Structure, psIntegral, "Integral"},
    {"hat", 8, A::Structure, psHat, "Hat"},
    {"overbar", 8, A::Structure, psOverbar, "Bar"},
    {"overdbar", 8, A::Structure, psDoubleOverbar, "Double bar"},
    {"sum", 8, A::Structure, psSum, "Sum"},
    {"supsub", 8, A::Structure, psSupSub, "Superscript and subscript"},
    {"subsub", 8, A::Structure, psSubSub, "Two subscripts"},
};

// Maps a structure value to the model's insert method. There is no default case, so a value
// without a case inserts nothing; a new structure needs both a table row and a case here.
void performStructure(TKXEqEditModel &m, int which)
{
    switch (TdmPaletteStructure(which)) {
    case psSqrt: m.InsertSqrt(); break;
    case psNthRoot: m.InsertNthRoot(); break;
    case psFraction: m.InsertFraction(); break;
    case psMixedNumber: m.InsertMixedNumber(); break;
    case psPair: m.InsertPair(); break;
    case psAbs: m.InsertAbs(); break;
    case psSuperscript: m.InsertSuperscript(); break;
    case psSubscript: m.InsertSubscript(); break;
    case psSupSub: m.InsertSupSub(); break;
    case psSubSub: m.InsertSubSub(); break;
    case psOverbar: m.InsertOverbar(); break;
    case psDoubleOverbar: m.InsertDoubleOverbar(); break;
    case psHat: m.InsertHat(); break;
    case psIntegral: m.InsertIntegral(); break;
    case psSum: m.InsertSum(); break;
    }
}

} // namespace

TdmPalette::TdmPalette()
{
    m_entries.reserve(std::size(kRows));
    for (const Row &r : kRows) {
        // The size before the push is the position the entry is about to take, so these two
        // statements must keep their order: "over" follows eleven rows and gets 11. Names must be
        // unique, as a second insert under the same name would replace the first position.
        m_index.insert(QString::fromLatin1(r.name), int(m_entries.size()));
        m_entries.push_back({QString::fromLatin1(r.name), r.group, r.action, r.arg, QString::fromLatin1(r.hint)});
    }
}

const TdmPalette &TdmPalette::Instance()
{
    // Built on the first call and shared by all callers afterwards; being const, it can be handed
    // out by reference.
    static const TdmPalette palette;
    return palette;
}

// Matches the name exactly, case included, and gives null for an unknown one. The result points
// into m_entries, so it is not the caller's to delete and lasts as long as the palette.
const TdmPaletteEntry *TdmPalette::Lookup(const QString &name) const
{
    const auto it = m_index.constFind(name);
    return it == m_index.constEnd() ? nullptr : &m_entries[size_t(*it)];
}

// Accepts a name in any case, so "Over" finds the "over" entry that Lookup would miss. Null when
// the table has no such name.
const TdmPaletteEntry *TdmPalette::Find(const QString &name) const
{
    // Table names are lower case.
    return Lookup(name.toLower());
}

QStringList TdmPalette::DefaultMoreButtons() const
{
    QStringList names;
    // No row has group -1, so no separator comes before the first button.
    int group = -1;
    for (const TdmPaletteEntry &e : m_entries) {
        // An empty string marks the gap between groups: "cross" ends group 0 and "lt" begins group
        // 1, giving "cross", "", "lt". None follows the last button.
        if (group >= 0 && e.Group != group)
            names << QString();
        group = e.Group;
        names << e.Name;
    }
    return names;
}

QStringList TdmPalette::DefaultToolButtons()
{
    // These spellings must match names in kRows, or looking them up gives null.
    return {QStringLiteral("over"), QStringLiteral("mnum"), QStringLiteral("super"), QStringLiteral("abs"),
            QStringLiteral("sqrt"), QStringLiteral("nroot"), QStringLiteral("sub"), QStringLiteral("pair")};
}

void TdmPalette::Perform(TKXEqEditModel &model, const TdmPaletteEntry &entry)
{
    switch (entry.Action) {
    // The argument is a single UTF-16 unit, so '+' reaches the model as if it had been typed; a
    // character beyond 0xFFFF would not fit.
    case A::TypeKey: model.TypeKey(QChar(char16_t(entry.Arg))); break;
    case A::Operator: model.InsertOperator(entry.Arg); break;
    case A::Symbol: model.InsertSymbol(entry.Arg); break;
    case A::Structure: performStructure(model, entry.Arg); break;
    }
}
