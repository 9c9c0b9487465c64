// What assistive tools are told of one entry of a tracked CMenuXP: a menu
// item named by its text (a separator has no name), shown where the window
// draws it, selected while highlighted, with a press action that chooses it
// as a click does. Entries have no widget of their own; the menu window's
// interface (CMenuXPWindowAccessible) makes and owns them.
#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class CMenuXPWindow;

class CMenuXPEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CMenuXPEntryAccessible(CMenuXPWindow* pWindow, int nEntry);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int nIndex) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* pChild) const override;
    QAccessibleInterface* childAt(int nX, int nY) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& strText) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    QStringList keyBindingsForAction(const QString& strAction) const override;
    void doAction(const QString& strAction) override;

private:
    bool IsSeparator() const;

    QPointer<CMenuXPWindow> m_pWindow;
    int m_nEntry;
};
