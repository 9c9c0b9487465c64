/*
 * Reports one menu entry to assistive tools by reading the live menu through its window on every
 * call, so nothing about the entry is cached here. Once the window is gone, the QPointer reads as
 * null and every query falls back to invalid or empty. The index is the menu's own entry index,
 * not the child position the parent uses, which skips side bars.
 */
#include "skin/MenuXPEntryAccessible.h"

#include "platform/QtText.h"
#include "skin/MenuXP.h"
#include "skin/MenuXPWindow.h"

#include <QTimer>

CMenuXPEntryAccessible::CMenuXPEntryAccessible(CMenuXPWindow* pWindow, int nEntry)
    : m_pWindow(pWindow), m_nEntry(nEntry)
{
}

bool CMenuXPEntryAccessible::isValid() const
{
    // The window and the index are both checked because an entry interface can outlive the tracked
    // menu.
    return m_pWindow != nullptr && m_nEntry < m_pWindow->GetMenu().GetMenuItemCount();
}

QObject* CMenuXPEntryAccessible::object() const
{
    return nullptr;
}

QWindow* CMenuXPEntryAccessible::window() const
{
    return m_pWindow != nullptr ? m_pWindow->windowHandle() : nullptr;
}

QAccessibleInterface* CMenuXPEntryAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_pWindow.data());
}

QAccessibleInterface* CMenuXPEntryAccessible::child(int) const
{
    return nullptr;
}

int CMenuXPEntryAccessible::childCount() const
{
    return 0;
}

int CMenuXPEntryAccessible::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QAccessibleInterface* CMenuXPEntryAccessible::childAt(int, int) const
{
    return nullptr;
}

bool CMenuXPEntryAccessible::IsSeparator() const
{
    const CMenuXP::CEntry& entry = m_pWindow->GetMenu().GetEntry(m_nEntry);
    // A separator is either a plain entry flagged as one or signed item data marked as one;
    // unsigned data never counts.
    return (entry.uFlags & CMenuXP::kSeparator) != 0 ||
           (entry.pItem != nullptr && entry.pItem->CarriesSignature() && entry.pItem->m_bSeparator);
}

// The text without the accelerator the menu shows after a tab.
QString CMenuXPEntryAccessible::text(QAccessible::Text type) const
{
    if (type != QAccessible::Name || !isValid() || IsSeparator())
        return QString();
    const CMenuXP::CEntry& entry = m_pWindow->GetMenu().GetEntry(m_nEntry);
    // Signed item data holds its own text, otherwise the plain entry's text is used; only the part
    // before the first tab is kept, so "Open\tCtrl+O" is named "Open".
    const CMyString& strText =
        entry.pItem != nullptr && entry.pItem->CarriesSignature() ? entry.pItem->m_strText : entry.strText;
    return ToQString(strText).section('\t', 0, 0);
}

void CMenuXPEntryAccessible::setText(QAccessible::Text, const QString&) {}

QRect CMenuXPEntryAccessible::rect() const
{
    if (!isValid())
        return QRect();
    const QRect item = m_pWindow->GetItemRect(m_nEntry);
    // The layout gives window coordinates, but assistive tools expect screen coordinates.
    return QRect(m_pWindow->mapToGlobal(item.topLeft()), item.size());
}

QAccessible::Role CMenuXPEntryAccessible::role() const
{
    return isValid() && IsSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State CMenuXPEntryAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const bool bChoosable = m_pWindow->GetMenu().IsChoosable(m_nEntry);
    // Separators cannot be chosen, yet they are not reported as disabled.
    state.disabled = !bChoosable && !IsSeparator();
    state.selectable = bChoosable;
    state.selected = m_pWindow->GetSelectedIndex() == m_nEntry;
    // Focus follows the highlight, matching the focus event the window sends when the selection
    // moves.
    state.focused = state.selected;
    return state;
}

void* CMenuXPEntryAccessible::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList CMenuXPEntryAccessible::actionNames() const
{
    if (!isValid() || !m_pWindow->GetMenu().IsChoosable(m_nEntry))
        return {};
    return {pressAction()};
}

QStringList CMenuXPEntryAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}

// From the event loop, as a click: the window's modal loop then ends.
void CMenuXPEntryAccessible::doAction(const QString& strAction)
{
    if (strAction != pressAction() || !actionNames().contains(strAction))
        return;
    // The choice runs on a zero-delay timer, so closing the window and ending its loop happen
    // after the assistive call returns. If the window is gone by then, the copied pointer and the
    // timer's context drop the call.
    const QPointer<CMenuXPWindow> pWindow = m_pWindow;
    const int nEntry = m_nEntry;
    QTimer::singleShot(0, pWindow, [pWindow, nEntry] {
        if (pWindow != nullptr)
            pWindow->Choose(nEntry);
    });
}
