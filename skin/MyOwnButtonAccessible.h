// What assistive tools (screen readers) are told of a CMyOwnButton: a push
// button, or a toggle button with its checked state when the button is
// checkable (Mute), named by its accessible name, else its caption, else its
// tip. Its press action does what a click of the mouse does, and a split
// button (the search button) has a menu action for its arrow part, and the
// menu that part opened is its child while it shows, where tools that walk
// the window find it (popups are no child of the application). Actions
// run from the event loop, as a click would, so that a message box or menu
// they open never holds up the tool that asked.
#pragma once

#include <QAccessibleWidget>

class CMenuXPWindow;
class CMyOwnButton;

class CMyOwnButtonAccessible : public QAccessibleWidget
{
public:
    explicit CMyOwnButtonAccessible(CMyOwnButton* pButton);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    QStringList actionNames() const override;
    void doAction(const QString& strAction) override;
    int childCount() const override;
    QAccessibleInterface* child(int nIndex) const override;
    int indexOfChild(const QAccessibleInterface* pChild) const override;

private:
    CMyOwnButton* Button() const;
    // The shown menu of a split button, or null.
    CMenuXPWindow* OpenMenu() const;
};
