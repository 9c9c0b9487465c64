/*
 * Supplies accessible interfaces for the widgets the program draws itself. Install registers
 * Create with Qt, which then calls it for each object that needs an interface. Create picks one by
 * the object's real type, and returns null so that Qt falls back to its own.
 */
#include "window/FrameAccessibleFactory.h"

#include "skin/MenuXPWindow.h"
#include "skin/MenuXPWindowAccessible.h"
#include "skin/MyMessageBox.h"
#include "skin/MyMessageBoxAccessible.h"
#include "skin/MyOwnButtonAccessible.h"
#include "skin/MySlider.h"
#include "skin/MySliderAccessible.h"
#include "window/RavelinView.h"
#include "window/ViewStatusAccessible.h"

#include <QAccessible>
#include <QLabel>

void CFrameAccessibleFactory::Install()
{
    QAccessible::installFactory(&CFrameAccessibleFactory::Create);
}

// The program's classes declare no meta-object of their own, so Qt asks under
// their Qt base class's name; the object itself says what it is.
QAccessibleInterface* CFrameAccessibleFactory::Create(const QString&, QObject* pObject)
{
    // The slider is tested before the button because a CMySlider is a CMyOwnButton (FrameControls
    // creates it in a CMyOwnButton slot); in the other order the slider would be described as a
    // plain button.
    if (auto* pSlider = dynamic_cast<CMySlider*>(pObject))
        return new CMySliderAccessible(pSlider);
    if (auto* pButton = dynamic_cast<CMyOwnButton*>(pObject))
        return new CMyOwnButtonAccessible(pButton);
    if (auto* pMenu = dynamic_cast<CMenuXPWindow*>(pObject))
        return new CMenuXPWindowAccessible(pMenu);
    if (auto* pBox = dynamic_cast<CMyMessageBox*>(pObject))
        return new CMyMessageBoxAccessible(pBox);
    // Only a label whose parent is a player view, and which is that view's status or station
    // label, gets an interface; every other label gets null.
    auto* pLabel = dynamic_cast<QLabel*>(pObject);
    const auto* pView = pLabel != nullptr ? dynamic_cast<CRavelinView*>(pLabel->parentWidget()) : nullptr;
    if (pView != nullptr && pLabel == pView->GetStatusLabel())
        return new CViewStatusAccessible(pLabel, "Player status");
    if (pView != nullptr && pLabel == pView->GetStationLabel())
        return new CViewStatusAccessible(pLabel, "Current station");
    return nullptr;
}
