/*
 * Tells assistive tools about a status label: its name is the label's current text, its
 * description is the string given at construction, and anything else comes from the base class.
 */
#include "window/ViewStatusAccessible.h"

#include <QLabel>

CViewStatusAccessible::CViewStatusAccessible(QLabel* pLabel, const QString& strDescription)
    : QAccessibleWidget(pLabel, QAccessible::StatusBar), m_strDescription(strDescription)
{
}

QString CViewStatusAccessible::text(QAccessible::Text type) const
{
    // The widget is always the label passed to the constructor, which makes the cast valid;
    // trimming keeps surrounding white space out of what is read aloud.
    if (type == QAccessible::Name)
        return static_cast<const QLabel*>(widget())->text().trimmed();
    if (type == QAccessible::Description)
        return m_strDescription;
    return QAccessibleWidget::text(type);
}
