/*
 * Shows a modal, skinned prompt with one label, one line edit holding the given text, and OK and
 * Cancel buttons. Ask builds it, runs it and, on OK, writes the trimmed text back. The layout is
 * fixed in dialog units and converted to pixels, with the buttons right-aligned under the edit.
 */
#include "window/TextPromptDlg.h"

#include "platform/QtText.h"
#include "skin/ColourConvert.h"
#include "skin/DialogUnits.h"
#include "skin/SkinDraw.h"
#include "skin/SkinFont.h"
#include "skin/SkinInfo.h"

#include <QPainter>

namespace {

// In dialog units, as the program's other dialogs are laid out.
constexpr int kWidth = 240;
constexpr int kMargin = 7;
constexpr int kLabelHeight = 9;
constexpr int kEditHeight = 12;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;

} // namespace

CTextPromptDlg::CTextPromptDlg(QWidget* pParent, const CMyString& strTitle, const CMyString& strLabel,
                               const CMyString& strText)
    : QDialog(pParent), m_label(this), m_edit(this), m_btnOk(this), m_btnCancel(this),
      m_crGradientTop(GetSkinInfo().m_crDialogGradientTop),
      m_crGradientBottom(GetSkinInfo().m_crDialogGradientBottom)
{
    setWindowTitle(ToQString(strTitle));
    setModal(true);
    setFont(MakeSkinFont("MS Sans Serif", -11, 400));
    QPalette palette = m_label.palette();
    palette.setColor(QPalette::WindowText, ToQColor(GetSkinInfo().m_crDialogText));
    m_label.setPalette(palette);
    m_label.setText(ToQString(strLabel));
    m_label.setBuddy(&m_edit);
    m_label.setGeometry(CDialogUnits::ToPixels(QRect(kMargin, kMargin, kWidth - 2 * kMargin, kLabelHeight)));
    m_edit.setText(ToQString(strText));
    // Selecting all lets typing replace the initial text at once.
    m_edit.selectAll();
    m_edit.setAccessibleName(ToQString(strLabel));
    // Edit top is 7+9+2 = 18 dialog units. Buttons sit at 18+12+7 = 37, and the dialog is 37+14+7
    // = 58 high.
    const int nEditTop = kMargin + kLabelHeight + 2;
    m_edit.setGeometry(CDialogUnits::ToPixels(QRect(kMargin, nEditTop, kWidth - 2 * kMargin, kEditHeight)));
    const int nButtonsTop = nEditTop + kEditHeight + kMargin;
    SetUpButton(m_btnOk, "OK", true);
    SetUpButton(m_btnCancel, "Cancel", false);
    m_btnCancel.setGeometry(CDialogUnits::ToPixels(
        QRect(kWidth - kMargin - kButtonWidth, nButtonsTop, kButtonWidth, kButtonHeight)));
    // OK's left is 240−2×57 = 126, one button and margin left of Cancel at 183.
    m_btnOk.setGeometry(CDialogUnits::ToPixels(
        QRect(kWidth - 2 * (kMargin + kButtonWidth), nButtonsTop, kButtonWidth, kButtonHeight)));
    setFixedSize(CDialogUnits::ToPixels(QSize(kWidth, nButtonsTop + kButtonHeight + kMargin)));
    // Return in the edit accepts, as OK does.
    connect(&m_edit, &QLineEdit::returnPressed, this, &QDialog::accept);
    setTabOrder(&m_edit, &m_btnOk);
    setTabOrder(&m_btnOk, &m_btnCancel);
    m_edit.setFocus();
}

void CTextPromptDlg::SetUpButton(CMyOwnButton& button, const char* pCaption, bool bAccept)
{
    // Ids 1 and 2 stand for OK and Cancel.
    button.Create(pCaption, QRect(0, 0, 1, 1), this, bAccept ? 1 : 2);
    button.SetType(2);
    button.SetGradient(true);
    button.SetGradientInversion(0);
    button.SetColors(GetSkinInfo().m_toolbarButtons);
    button.setFocusPolicy(Qt::StrongFocus);
    connect(&button, &QAbstractButton::clicked, this, bAccept ? &QDialog::accept : &QDialog::reject);
}

CMyString CTextPromptDlg::GetText() const
{
    return FromQString(m_edit.text().trimmed());
}

bool CTextPromptDlg::Ask(QWidget* pParent, const CMyString& strTitle, const CMyString& strLabel,
                         CMyString& strText)
{
    CTextPromptDlg dialog(pParent, strTitle, strLabel, strText);
    // On Cancel or close, strText is left untouched.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    strText = dialog.GetText();
    return true;
}

void CTextPromptDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FillGradient(painter, rect(), m_crGradientTop, m_crGradientBottom);
}
