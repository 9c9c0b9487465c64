// What assistive tools are told of a CMyMessageBox: an alert named by its
// text, described by its caption; its buttons and the text's label are its
// children as for any window.
#pragma once

#include <QAccessibleWidget>

class CMyMessageBox;

class CMyMessageBoxAccessible : public QAccessibleWidget
{
public:
    explicit CMyMessageBoxAccessible(CMyMessageBox* pBox);

    QString text(QAccessible::Text type) const override;
};
