// The table of the symbol palettes' buttons: every button the palettes
// know, its group, and the editor command it runs. The tool palette and the
// floating palette both look names up here, so a problem's "toolbuttons"
// list and the host's extra-palette list name the same buttons.
//
// A button does one of four things to the editor model: types a key as if
// the student typed it, inserts an operator or a named symbol by its code,
// or inserts a structure (fraction, root, scripts...).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class TKXEqEditModel;

enum class TdmPaletteAction {
    TypeKey,   // Arg is the character
    Operator,  // Arg is the operator code
    Symbol,    // Arg is the named-symbol code
    Structure, // Arg is a TdmPaletteStructure
};

enum TdmPaletteStructure {
    psSqrt, psNthRoot, psFraction, psMixedNumber, psPair, psAbs, psSuperscript, psSubscript,
    psSupSub, psSubSub, psOverbar, psDoubleOverbar, psHat, psIntegral, psSum,
};

struct TdmPaletteEntry {
    QString Name; // lower case, at most 15 characters
    int Group = 0; // 0 to 8
    TdmPaletteAction Action = TdmPaletteAction::TypeKey;
    int Arg = 0;
    // A short description for the button's tooltip.
    QString Hint;
};

class TdmPalette
{
public:
    static constexpr int kGroupCount = 9;

    // The one table of the program.
    static const TdmPalette &Instance();

    // Every entry, group by group in table order.
    const std::vector<TdmPaletteEntry> &Entries() const { return m_entries; }
    // The entry of a name (exact), or none.
    const TdmPaletteEntry *Lookup(const QString &name) const;
    // As Lookup, without regard to case (the buttons' clicks compare so).
    const TdmPaletteEntry *Find(const QString &name) const;
    // All names, group by group, with an empty entry between groups (the
    // floating palette's default set).
    QStringList DefaultMoreButtons() const;
    // The tool palette's default set.
    static QStringList DefaultToolButtons();

    // Runs the entry's command on the editor model.
    static void Perform(TKXEqEditModel &model, const TdmPaletteEntry &entry);

private:
    TdmPalette();
    std::vector<TdmPaletteEntry> m_entries;
    QHash<QString, int> m_index;
};
