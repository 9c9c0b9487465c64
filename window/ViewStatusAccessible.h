// What assistive tools are told of one of the two labels of the player view's
// status line: status text named by what it reads (the player's status and
// the now-playing title, or the current station), described by which of the
// two it is. The label tells the tools whenever its text changes, so a screen
// reader reads a new title as it arrives.
#pragma once

#include <QAccessibleWidget>

class QLabel;

class CViewStatusAccessible : public QAccessibleWidget
{
public:
    CViewStatusAccessible(QLabel* pLabel, const QString& strDescription);

    QString text(QAccessible::Text type) const override;

private:
    QString m_strDescription;
};
