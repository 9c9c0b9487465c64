// CTextPromptDlg: the program's skinned question for one line of text, such as
// a folder's name or a playlist's address: a label, an edit box and OK and
// Cancel, in the colours and buttons of the program's other dialogs. Return
// answers OK and Escape Cancel. A QDialog, so not copyable.
#pragma once

#include "skin/Colour.h"
#include "skin/MyOwnButton.h"
#include "util/MyString.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

class CTextPromptDlg : public QDialog
{
public:
    CTextPromptDlg(QWidget* pParent, const CMyString& strTitle, const CMyString& strLabel,
                   const CMyString& strText);

    // The text as typed, white space at either end cut off.
    CMyString GetText() const;
    QLineEdit& GetEdit() { return m_edit; }

    // Asks and, when the user answers OK, puts the answer into strText.
    static bool Ask(QWidget* pParent, const CMyString& strTitle, const CMyString& strLabel,
                    CMyString& strText);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void SetUpButton(CMyOwnButton& button, const char* pCaption, bool bAccept);

    QLabel m_label;
    QLineEdit m_edit;
    CMyOwnButton m_btnOk;
    CMyOwnButton m_btnCancel;
    COLORREF m_crGradientTop;
    COLORREF m_crGradientBottom;
};
