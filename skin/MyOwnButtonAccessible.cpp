/*
 * Exposes a CMyOwnButton to assistive tools by reading the button's live state on every query,
 * with nothing cached. Role and state follow whether it is checkable, pressed or split. Actions
 * are queued to the event loop and end in the button's Press. Child queries all go through
 * OpenMenu, which looks for a visible CMenuXPWindow among the button's siblings, so the child
 * count is 0 or 1 and can change between two calls.
 */
#include "skin/MyOwnButtonAccessible.h"

#include "skin/MenuXPWindow.h"
#include "skin/MyOwnButton.h"

#include <QPointer>
#include <QTimer>

CMyOwnButtonAccessible::CMyOwnButtonAccessible(CMyOwnButton* pButton)
    : QAccessibleWidget(pButton, QAccessible::Button)
{
}

CMyOwnButton* CMyOwnButtonAccessible::Button() const
{
    // The constructor passed a CMyOwnButton as the widget, so this cast holds for as long as the
    // interface exists.
    return static_cast<CMyOwnButton*>(widget());
}

QAccessible::Role CMyOwnButtonAccessible::role() const
{
    return Button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QAccessible::State CMyOwnButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const CMyOwnButton* pButton = Button();
    state.pressed = pButton->isDown();
    state.checkable = pButton->isCheckable();
    state.checked = pButton->isChecked();
    state.hasPopup = pButton->Style().IsSplit();
    return state;
}

QString CMyOwnButtonAccessible::text(QAccessible::Text type) const
{
    if (type != QAccessible::Name)
        return QAccessibleWidget::text(type);
    QString strName = widget()->accessibleName();
    if (strName.isEmpty())
        strName = Button()->text();
    if (strName.isEmpty())
        strName = widget()->toolTip();
    return strName;
}

QStringList CMyOwnButtonAccessible::actionNames() const
{
    QStringList names{pressAction()};
    if (Button()->isCheckable())
        names << toggleAction();
    if (Button()->Style().IsSplit())
        names << showMenuAction();
    return names;
}

void CMyOwnButtonAccessible::doAction(const QString& strAction)
{
    // Unknown names and a disabled button do nothing. The list checked is rebuilt here, so the
    // toggle and menu actions exist only while the button is checkable or split.
    if (!actionNames().contains(strAction) || !Button()->isEnabled())
        return;
    const bool bArrowPart = strAction == showMenuAction();
    QPointer<CMyOwnButton> pButton = Button();
    // The button is the timer's context, so the call is dropped if the button is destroyed first,
    // and the QPointer check covers the same case inside the lambda. Both press and toggle reach
    // Press(false).
    QTimer::singleShot(0, pButton, [pButton, bArrowPart] {
        if (pButton != nullptr)
            pButton->Press(bArrowPart);
    });
}

// The menu window is a child of the widget the split button sits on.
CMenuXPWindow* CMyOwnButtonAccessible::OpenMenu() const
{
    const CMyOwnButton* pButton = Button();
    if (!pButton->Style().IsSplit() || pButton->parentWidget() == nullptr)
        return nullptr;
    // Any visible menu window among the siblings counts, the first in child order; nothing else
    // ties it to this button.
    for (QObject* pChild : pButton->parentWidget()->children()) {
        auto* pMenu = dynamic_cast<CMenuXPWindow*>(pChild);
        if (pMenu != nullptr && pMenu->isVisible())
            return pMenu;
    }
    return nullptr;
}

int CMyOwnButtonAccessible::childCount() const
{
    return OpenMenu() != nullptr ? 1 : 0;
}

QAccessibleInterface* CMyOwnButtonAccessible::child(int nIndex) const
{
    CMenuXPWindow* pMenu = nIndex == 0 ? OpenMenu() : nullptr;
    return pMenu != nullptr ? QAccessible::queryAccessibleInterface(pMenu) : nullptr;
}

int CMyOwnButtonAccessible::indexOfChild(const QAccessibleInterface* pChild) const
{
    const CMenuXPWindow* pMenu = OpenMenu();
    return pMenu != nullptr && pChild != nullptr && pChild->object() == pMenu ? 0 : -1;
}
