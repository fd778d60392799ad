// The problem's "styles" section: the problem's own text and paragraph
// styles, each written as its differences from a base style, on top of the
// standard styles of the player's style sheet. Problem text refers to styles
// by name, so names are normalised before they are written.
#pragma once

#include "platform/richview/RVStyle.h"
#include "problem/QMXKeptSection.h"

#include <vector>

// Without a style sheet (none assigned to the problem) the section is kept
// as read and written back unchanged, so a document loaded by a tool that
// shows no text loses nothing.
class TQMXStyleSection : public TQMXKeptSection
{
public:
    explicit TQMXStyleSection(TQMXElement *owner) : TQMXKeptSection(owner, QStringLiteral("styles")) {}

    // Resets the problem's sheet to its standard styles, then adds the section's styles.
    void ReadXml(const xml::XmlElement &element) override;
    // Normalises the names, then writes every style that is not standard.
    void WriteXml(xml::XmlElement &element) override;

    // The problem's style sheet, or null when none was assigned.
    rv::StyleSheet *Sheet();
};

// Removes every style that is not standard, and every standard one whose
// name begins with "EX_".
void ResetStyles(rv::StyleSheet *sheet);

// Base style numbers chosen by the normalisation (-1 for a standard style
// that kept its name).
struct TQMXStyleBases {
    std::vector<int> Text, Para;
};
// Gives every style that is not a standard one with an unused name a base
// style and a name of the form "<base name>.N" unless its name already
// derives from the base's name.
TQMXStyleBases NormalizeStyleNames(rv::StyleSheet &sheet);
