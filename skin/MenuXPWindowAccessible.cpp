/*
 * Exposes the menu window as a popup menu whose children are its entries in menu order, with side
 * bars left out. The entry interfaces are created on the first child query and registered with the
 * accessibility framework by id. This interface deletes them when it is destroyed.
 */
#include "skin/MenuXPWindowAccessible.h"

#include "skin/MenuXP.h"
#include "skin/MenuXPEntryAccessible.h"
#include "skin/MenuXPWindow.h"

namespace {

bool IsSideBar(const CMenuXP::CEntry& entry)
{
    return entry.pItem != nullptr && entry.pItem->CarriesSignature() && entry.pItem->m_bSideBar;
}

} // namespace

int CMenuXPWindowAccessible::ChildIndex(const CMenuXP& menu, int nEntry)
{
    // For entries side bar, A, B, entry B at index 2 becomes child 1, and a side bar gives -1.
    if (nEntry < 0 || nEntry >= menu.GetMenuItemCount() || IsSideBar(menu.GetEntry(nEntry)))
        return -1;
    int nChild = 0;
    for (int i = 0; i < nEntry; ++i)
        nChild += IsSideBar(menu.GetEntry(i)) ? 0 : 1;
    return nChild;
}

CMenuXPWindowAccessible::CMenuXPWindowAccessible(CMenuXPWindow* pWindow)
    : QAccessibleWidget(pWindow, QAccessible::PopupMenu)
{
}

CMenuXPWindowAccessible::~CMenuXPWindowAccessible()
{
    // The ids stand for registered interfaces owned here; deleting by id removes them from the
    // framework.
    for (const QAccessible::Id id : m_entries)
        QAccessible::deleteAccessibleInterface(id);
}

CMenuXPWindow* CMenuXPWindowAccessible::Window() const
{
    return static_cast<CMenuXPWindow*>(widget());
}

void CMenuXPWindowAccessible::MakeEntries() const
{
    if (m_bMade)
        return;
    // The flag is set before the loop, so the entries are made only once.
    m_bMade = true;
    const CMenuXP& menu = Window()->GetMenu();
    for (int nEntry = 0; nEntry < menu.GetMenuItemCount(); ++nEntry) {
        if (IsSideBar(menu.GetEntry(nEntry)))
            continue;
        // Each entry interface keeps its menu index, not its position among the children.
        m_entries.push_back(
            QAccessible::registerAccessibleInterface(new CMenuXPEntryAccessible(Window(), nEntry)));
    }
}

int CMenuXPWindowAccessible::childCount() const
{
    MakeEntries();
    return static_cast<int>(m_entries.size());
}

QAccessibleInterface* CMenuXPWindowAccessible::child(int nIndex) const
{
    MakeEntries();
    if (nIndex < 0 || nIndex >= static_cast<int>(m_entries.size()))
        return nullptr;
    return QAccessible::accessibleInterface(m_entries[static_cast<size_t>(nIndex)]);
}

int CMenuXPWindowAccessible::indexOfChild(const QAccessibleInterface* pChild) const
{
    MakeEntries();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (QAccessible::accessibleInterface(m_entries[i]) == pChild)
            return static_cast<int>(i);
    }
    return -1;
}

QAccessibleInterface* CMenuXPWindowAccessible::childAt(int nX, int nY) const
{
    // The point is in screen coordinates, as each entry's rect() reports, and the first entry
    // containing it wins.
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* pEntry = child(i);
        if (pEntry != nullptr && pEntry->rect().contains(nX, nY))
            return pEntry;
    }
    return nullptr;
}
