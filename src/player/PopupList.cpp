/*
 * Holds guarded pointers to menus without duplicates; a menu deleted elsewhere simply drops out of
 * the results.
 */
#include "player/PopupList.h"

#include <QMenu>

void PopupList::add(QMenu *menu)
{
    if (menu && !m_menus.contains(menu))
        m_menus.append(menu);
}

void PopupList::remove(QMenu *menu)
{
    m_menus.removeAll(menu);
    // Clears entries whose menus were already deleted.
    m_menus.removeAll(nullptr);
}

QList<QMenu *> PopupList::menus() const
{
    QList<QMenu *> out;
    for (const QPointer<QMenu> &m : m_menus)
        if (m)
            out << m.data();
    return out;
}

bool PopupList::isEmpty() const { return menus().isEmpty(); }
