/*
 * Exposes a CMyMessageBox to assistive tools as an alert. Its name is the label's text, its
 * description is the window title, and every other kind of text comes from QAccessibleWidget.
 */
#include "skin/MyMessageBoxAccessible.h"

#include "skin/MyMessageBox.h"

CMyMessageBoxAccessible::CMyMessageBoxAccessible(CMyMessageBox* pBox)
    : QAccessibleWidget(pBox, QAccessible::AlertMessage)
{
}

QString CMyMessageBoxAccessible::text(QAccessible::Text type) const
{
    const auto* pBox = static_cast<const CMyMessageBox*>(widget());
    if (type == QAccessible::Name)
        return pBox->GetMessageControl().text();
    if (type == QAccessible::Description)
        return pBox->windowTitle();
    return QAccessibleWidget::text(type);
}
