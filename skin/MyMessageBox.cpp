/*
 * Builds and runs a modal message box. The constructor copies the skin's dialog colours, creates
 * the four owner-drawn buttons and the label from dialog-unit template rectangles, and then calls
 * InitDialog. InitDialog sizes the label to the measured text, asks CMessageBoxLayout for the
 * client size, which buttons the type shows and where they go, and gives the default button the
 * focus. Keys reach AnswerKey two ways: through the dialog's keyPressEvent, and through the filter
 * that SetUpButton installs on each button, because the buttons accept and drop key events. Each
 * way out calls done() with a button id, and exec() in DoModal returns that id.
 */
#include "skin/MyMessageBox.h"

#include "platform/Logging.h"
#include "platform/QtText.h"
#include "skin/ColourConvert.h"
#include "skin/DialogUnits.h"
#include "skin/MessageBoxLayout.h"
#include "skin/SkinDraw.h"
#include "skin/SkinFont.h"
#include "skin/SkinInfo.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

// The dialog's template, in dialog units.
constexpr QSize kTemplateSize(186, 90);
// These rectangles give the buttons their starting size. InitDialog then sets each shown button's
// geometry to what PlaceButtons returns.
constexpr QRect kOkRect(39, 72, 50, 11);
constexpr QRect kCancelRect(103, 72, 50, 11);
constexpr QRect kNoRect(123, 72, 50, 11);
constexpr QRect kYesRect(15, 72, 50, 11);
constexpr QRect kMessageRect(7, 7, 172, 44);

} // namespace

CMyMessageBox::CMyMessageBox(const CMyString& strText, unsigned uType, QWidget* pParent)
    : QDialog(pParent), m_strText(strText), m_uType(uType), m_btnCancel(this), m_btnOk(this), m_btnYes(this),
      m_btnNo(this), m_message(this)
{
    // The colours are copied once here, so a skin change made after the box is built does not
    // reach it.
    const CSkinInfo& skin = GetSkinInfo();
    m_crGradientTop = skin.m_crDialogGradientTop;
    m_crGradientBottom = skin.m_crDialogGradientBottom;
    m_crText = skin.m_crDialogText;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFont(MakeSkinFont("MS Sans Serif", -11, 400));
    // This size is provisional; InitDialog replaces it with a fixed size derived from the text.
    resize(CDialogUnits::ToPixels(kTemplateSize));
    SetUpButton(m_btnOk, "OK", CMessageBoxLayout::kIdOk, kOkRect);
    SetUpButton(m_btnCancel, "Cancel", CMessageBoxLayout::kIdCancel, kCancelRect);
    SetUpButton(m_btnNo, "No", CMessageBoxLayout::kIdNo, kNoRect);
    SetUpButton(m_btnYes, "Yes", CMessageBoxLayout::kIdYes, kYesRect);
    m_btnYes.hide();
    m_message.setGeometry(CDialogUnits::ToPixels(kMessageRect));
    m_message.setTextFormat(Qt::PlainText);
    m_message.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The label's text takes the skin's text colour. It draws no background of its own, so the
    // gradient from paintEvent shows behind it.
    QPalette palette = m_message.palette();
    palette.setColor(QPalette::WindowText, ToQColor(m_crText));
    m_message.setPalette(palette);
    m_message.setAutoFillBackground(false);
    // InitDialog must come last: it reads the OK button's height and the label's font, which are
    // set above.
    InitDialog();
}

CMyMessageBox::~CMyMessageBox() = default;

void CMyMessageBox::SetUpButton(CMyOwnButton& button, const char* pCaption, int nId,
                                const QRect& templateRect)
{
    // Create parents the button, places it at the template rectangle converted to pixels, and
    // shows it.
    button.Create(pCaption, CDialogUnits::ToPixels(templateRect), this, nId);
    button.SetType(2);
    button.SetGradient(true);
    button.SetGradientInversion(0);
    button.SetColors(GetSkinInfo().m_toolbarButtons);
    // A click ends the box with this button's id, which exec() then returns.
    connect(&button, &QAbstractButton::clicked, this, [this, nId] { done(nId); });
    // Tab reaches the button; the keys that answer are read by the box.
    button.setFocusPolicy(Qt::StrongFocus);
    // Key presses on the button are routed through eventFilter to AnswerKey. The button's own key
    // handlers would accept and drop them.
    button.installEventFilter(this);
}

QSize CMyMessageBox::MeasureText() const
{
    // One block, broken only where the text breaks: the widest line and the
    // height of all lines.
    const QFontMetrics metrics(m_message.font());
    return metrics.boundingRect(QRect(0, 0, 0, 0), Qt::AlignLeft, ToQString(m_strText)).size();
}

void CMyMessageBox::InitDialog()
{
    setWindowTitle(QStringLiteral("Kestova"));
    // The text is measured first because ClientSizeForText derives the client size from it and the
    // button height.
    const QSize text = MeasureText();
    QSize client = CMessageBoxLayout::ClientSizeForText(text, m_btnOk.height());
    m_message.setText(ToQString(m_strText));
    m_message.setGeometry(CMessageBoxLayout::kTextLeft, CMessageBoxLayout::kTextTop, text.width(),
                          text.height());
    // placed[i] belongs to shown[i], so both vectors keep the order that ButtonsForType gives.
    std::vector<CMyOwnButton*> shown;
    for (int nId : CMessageBoxLayout::ButtonsForType(m_uType))
        shown.push_back(GetButton(nId));
    std::vector<QSize> sizes;
    for (CMyOwnButton* pButton : {&m_btnCancel, &m_btnOk, &m_btnYes, &m_btnNo})
        pButton->setVisible(std::find(shown.begin(), shown.end(), pButton) != shown.end());
    for (CMyOwnButton* pButton : shown)
        sizes.push_back(pButton->size());
    const std::vector<QRect> placed = CMessageBoxLayout::PlaceButtons(client, sizes);
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->setGeometry(placed[i]);
    // The size is fixed so the box cannot be resized away from the computed layout.
    setFixedSize(client);
    // Tab goes left to right, as the buttons sit.
    QWidget::setTabOrder(&m_btnYes, &m_btnNo);
    QWidget::setTabOrder(&m_btnNo, &m_btnOk);
    QWidget::setTabOrder(&m_btnOk, &m_btnCancel);
    // The type's default button starts with the focus, so Return with no Tab presses it.
    GetButton(CMessageBoxLayout::DefaultForType(m_uType))->setFocus();
}

int CMyMessageBox::DoModal()
{
    qCDebug(lcUser, "message box: \"%s\"", qPrintable(m_message.text()));
    // exec() blocks until done() is called and returns the id passed to it.
    return exec();
}

int CMyMessageBox::Show(const CMyString& strText, unsigned uType)
{
    // The box has no parent and lives on the stack, so it exists only for this modal run.
    CMyMessageBox box(strText, uType);
    return box.DoModal();
}

CMyOwnButton* CMyMessageBox::GetButton(int nId)
{
    switch (nId) {
    case CMessageBoxLayout::kIdOk:
        return &m_btnOk;
    case CMessageBoxLayout::kIdCancel:
        return &m_btnCancel;
    case CMessageBoxLayout::kIdYes:
        return &m_btnYes;
    case CMessageBoxLayout::kIdNo:
        return &m_btnNo;
    default:
        return nullptr;
    }
}

void CMyMessageBox::reject()
{
    // Closing through the window manager, or Escape when AnswerKey declines it, always yields
    // Cancel's id, whatever the type.
    done(CMessageBoxLayout::kIdCancel);
}

CMyOwnButton* CMyMessageBox::FocusedButton()
{
    for (CMyOwnButton* pButton : {&m_btnOk, &m_btnCancel, &m_btnYes, &m_btnNo}) {
        // A hidden button is not reported even if it holds the focus.
        if (!pButton->isHidden() && focusWidget() == pButton)
            return pButton;
    }
    return nullptr;
}

bool CMyMessageBox::AnswerKey(const QKeyEvent& key)
{
    // Any modifier other than the keypad flag declines the key, so Ctrl+Return falls through while
    // keypad Enter still answers.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const CMyOwnButton* pFocused = FocusedButton();
    int nId = 0;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        nId = pFocused != nullptr ? pFocused->GetDlgCtrlID() : CMessageBoxLayout::DefaultForType(m_uType);
        break;
    case Qt::Key_Space:
        // Space needs a focused button; 0 here means the key does not answer.
        nId = pFocused != nullptr ? pFocused->GetDlgCtrlID() : 0;
        break;
    case Qt::Key_Escape:
        nId = CMessageBoxLayout::EscapeForType(m_uType);
        break;
    default:
        return false;
    }
    // An id of 0 never ends the box, so the key goes on to the default handling.
    if (nId == 0)
        return false;
    done(nId);
    return true;
}

void CMyMessageBox::keyPressEvent(QKeyEvent* pEvent)
{
    if (!AnswerKey(*pEvent))
        QDialog::keyPressEvent(pEvent);
}

bool CMyMessageBox::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Only key presses on the box's direct children are taken. Returning true once the key is
    // answered stops it before the button sees it.
    if (pEvent->type() == QEvent::KeyPress && pWatched->parent() == this)
        return AnswerKey(*static_cast<QKeyEvent*>(pEvent));
    return QDialog::eventFilter(pWatched, pEvent);
}

void CMyMessageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FillGradient(painter, rect(), m_crGradientTop, m_crGradientBottom);
}

void CMyMessageBox::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // This runs after the base showEvent so that frameGeometry includes the decorations. The whole
    // frame is centred on the available area of the box's screen.
    if (const QScreen* pScreen = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(pScreen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Raising and activating the box sends keyboard input to it.
    raise();
    activateWindow();
}
