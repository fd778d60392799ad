/*
 * Builds the element table and answers its two lookups, both linear scans in which the first match
 * wins.
 */
#include "richtext/RVXMLItemRegistry.h"

const TRVXMLItemRegistry &TRVXMLItemRegistry::Instance()
{
    // Filled once, on first use, by the init functions in a fixed order.
    static const TRVXMLItemRegistry registry = [] {
        TRVXMLItemRegistry r;
        RegisterRVXMLItemKinds(r);
        RegisterRVXMLTableKind(r);
        RegisterRVXMLPictureKinds(r);
        return r;
    }();
    return registry;
}

void TRVXMLItemRegistry::Register(TRVXMLItemKind kind)
{
    // Lower case here is the form the duplicate test below compares, so "Image" and "image" share
    // one entry.
    kind.element = kind.element.toLower();
    for (TRVXMLItemKind &k : m_kinds)
        if (k.element == kind.element) {
            // Overwriting in place keeps the entry's rank, on which FindWriter's choice depends.
            k = std::move(kind);
            return;
        }
    m_kinds.push_back(std::move(kind));
}

const TRVXMLItemKind *TRVXMLItemRegistry::FindElement(const QString &element) const
{
    for (const TRVXMLItemKind &k : m_kinds)
        if (k.element.compare(element, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

const TRVXMLItemKind *TRVXMLItemRegistry::FindWriter(const rv::Item &item, const TRVXMLWriteContext &ctx) const
{
    // Entries without a writes test are passed over.
    for (const TRVXMLItemKind &k : m_kinds)
        if (k.writes && k.writes(item, ctx))
            return &k;
    return nullptr;
}
