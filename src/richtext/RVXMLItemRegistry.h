// The one table from rich-text XML element to item kind. The document reader
// looks each element up by its name; the writer asks the entries in table
// order which one writes an item, and names the element after it. Each file
// of item kinds registers its entries from its init function, called in a
// fixed order when the table is first used (see RVXMLItemRegistry.cpp), so
// adding a kind touches no other kind.
//
// A kind registers before any kind it derives from (a hotspot before a
// bullet): the first entry that writes an item wins. Elements that are no
// item of their own ("check", a checkpoint on the item before; "default", the
// defaults of the items after) have a reader and no writer.
#pragma once

#include "richtext/RVXMLItems.h"

#include <QString>
#include <vector>

struct TRVXMLItemKind {
    QString element; // element name, lower case ("text", "hotimage")
    // Reads one element, inserting the item it makes (if any) at ctx.Index.
    void (*read)(const TXMLTag &node, TRVXMLReadContext &ctx) = nullptr;
    // Whether this entry writes the item; null for read-only elements.
    bool (*writes)(const rv::Item &item, const TRVXMLWriteContext &ctx) = nullptr;
    // Adds the item's attributes to its new element (the text is set by the caller).
    void (*write)(TXMLTag &node, const rv::Item &item, const TRVXMLWriteContext &ctx) = nullptr;
};

class TRVXMLItemRegistry
{
public:
    // The table, filled by the init functions on first use.
    static const TRVXMLItemRegistry &Instance();

    // A later entry for the same element replaces the earlier one in its place.
    void Register(TRVXMLItemKind kind);
    // Without regard to case; null when no kind reads the element.
    const TRVXMLItemKind *FindElement(const QString &element) const;
    // The first entry that writes the item; null when none does.
    const TRVXMLItemKind *FindWriter(const rv::Item &item, const TRVXMLWriteContext &ctx) const;
    const std::vector<TRVXMLItemKind> &Kinds() const { return m_kinds; }

private:
    std::vector<TRVXMLItemKind> m_kinds;
};

// The writer test of an entry that writes the items of one class (and of the
// classes derived from it).
template <typename T>
bool WritesItemOfClass(const rv::Item &item, const TRVXMLWriteContext &)
{
    return dynamic_cast<const T *>(&item) != nullptr;
}

// Init functions of the item kinds, one per file.
// Text, breaks, controls, list markers, tabs, checkpoints and defaults.
void RegisterRVXMLItemKinds(TRVXMLItemRegistry &registry);
// Tables.
void RegisterRVXMLTableKind(TRVXMLItemRegistry &registry);
// Pictures, hot pictures, bullets and hotspots.
void RegisterRVXMLPictureKinds(TRVXMLItemRegistry &registry);
