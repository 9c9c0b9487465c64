// What assistive tools are told of the window of a tracked CMenuXP: a popup
// menu whose children are its entries (CMenuXPEntryAccessible) in menu
// order, side bars left out. It makes the entries' interfaces when first
// asked and removes them with itself. The window tells assistive tools which
// entry the keyboard or the mouse highlights, as focus on that child.
#pragma once

#include <QAccessibleWidget>
#include <vector>

class CMenuXP;
class CMenuXPEntryAccessible;
class CMenuXPWindow;

class CMenuXPWindowAccessible : public QAccessibleWidget
{
public:
    explicit CMenuXPWindowAccessible(CMenuXPWindow* pWindow);
    ~CMenuXPWindowAccessible() override;

    // The child that stands for the menu's entry, or -1 (side bars have none).
    static int ChildIndex(const CMenuXP& menu, int nEntry);

    int childCount() const override;
    QAccessibleInterface* child(int nIndex) const override;
    int indexOfChild(const QAccessibleInterface* pChild) const override;
    QAccessibleInterface* childAt(int nX, int nY) const override;

private:
    CMenuXPWindow* Window() const;
    void MakeEntries() const;

    mutable std::vector<QAccessible::Id> m_entries;
    mutable bool m_bMade = false;
};
