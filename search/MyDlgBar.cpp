/*
 * Holds the search bar's edit box, engine chooser, notice buttons, title and caption buttons, all
 * placed by CSearchBarLayout. It talks to the main frame, its parent widget, only by posting a
 * registered message with a code and an optional heap CMyString. The constructor loads the
 * engines. OnInitDialogBar creates and places the controls, and each resize places them again.
 * Presses on free bar area drag the frame's window, and a double-click there asks for maximize or
 * restore.
 */
#include "search/MyDlgBar.h"

#include "platform/Messages.h"
#include "search/SearchBarLayout.h"
#include "search/SearchMessages.h"
#include "skin/DialogUnits.h"
#include "skin/SkinFont.h"
#include "skin/SkinInfo.h"
#include "skin/SkinMessages.h"

#include <QFontMetrics>
#include <QMouseEvent>

namespace {

// The template's size and its controls, in dialog units.
constexpr int kTemplateWidth = 659;
constexpr int kTemplateHeight = 17;
// Caption buttons are made at this size as given, with no dialog-unit conversion.
constexpr int kCaptionButtonSize = 17;

QRect TemplateRect(int nX, int nY, int nWidth, int nHeight)
{
    return CDialogUnits::ToPixels(QRect(nX, nY, nWidth, nHeight));
}

int RightOf(const QWidget& widget)
{
    return widget.x() + widget.width();
}

// For example, "Close" gives res\Skin\Close.Gif, CloseHover.Gif and ClosePressed.Gif.
void SetPictureTriple(CMyOwnButton& button, const char* pName)
{
    CMyString strNormal("res\\Skin\\");
    strNormal += pName;
    CMyString strHover(strNormal);
    CMyString strPressed(strNormal);
    strNormal += ".Gif";
    strHover += "Hover.Gif";
    strPressed += "Pressed.Gif";
    button.SetImages(strNormal, strHover, strPressed);
}

} // namespace

// The parts search, post and move the controls right of the search button
// through the bar.
CMyDlgBar::CMyDlgBar(QWidget* pParent)
    : BaseDialogBar(pParent), m_edit(this),
      m_chooser(*this, m_edit, m_enterKey, {[this] { RunSearch(); }, [this] { PlaceNoticeButtons(); }}),
      m_notice(*this, m_enterKey,
               {[this] { PlaceNoticeButtons(); }, [this] { InvalidateInFrame(); },
                [this](const CMyString& strAddress) {
                    // The copy travels with the message, and PostToFrame deletes it when the post
                    // fails.
                    PostToFrame(kOpenAddressCode, new CMyString(strAddress));
                }}),
      m_title(this), m_close(this), m_minimize(this), m_maxRestore(this),
      m_crTitleText(GetSkinInfo().m_crTitleText), m_titleFont(MakeSkinFont("Arial", -13, 600))
{
    // Moves arrive without a button too, so that a drag whose release went
    // elsewhere ends at the next move.
    setMouseTracking(true);
    m_edit.SetNotifyWindow(this);
    m_edit.setAccessibleName("Search");
    // Loaded before OnInitDialogBar, because CreateButton shows the built-in engine's picture that
    // LoadEngines sets.
    m_chooser.LoadEngines();
    AddMessageHandlers();
}

CMyDlgBar::~CMyDlgBar() = default;

void CMyDlgBar::AddMessageHandlers()
{
    // Return in the edit box searches, and the search button's two-state notice opens the engine
    // menu.
    m_messageMap.Add(RegisterWindowMessage(kEditBoxReturnMessage), [this](uintptr_t, intptr_t) {
        RunSearch();
        return 0;
    });
    m_messageMap.Add(RegisterWindowMessage(kButtonTwoStateClickedMessage), [this](uintptr_t, intptr_t) {
        m_chooser.ShowEngineMenu();
        return 0;
    });
}

bool CMyDlgBar::event(QEvent* pEvent)
{
    // Mapped messages are handled first, and any other event goes to the base bar.
    return m_messageMap.Dispatch(pEvent) || BaseDialogBar::event(pEvent);
}

bool CMyDlgBar::OnInitDialogBar()
{
    // All controls exist before the first RecalcLayout, which reads every one of their sizes.
    CreateTemplateControls();
    CreateCaptionButton(m_close, kCloseId, "Close");
    m_close.setAccessibleName("Close");
    CreateCaptionButton(m_minimize, kMinimizeId, "Minimize");
    m_minimize.setAccessibleName("Minimize");
    CreateCaptionButton(m_maxRestore, kMaximizeId, nullptr);
    // kShowNormal gives the Maximize pictures.
    SetMaxRestoreImages(kShowNormal);
    const QWidget* pFrame = GetMainFrame();
    // The bar takes the frame's width when it has one, and otherwise the template width in pixels.
    const int nWidth =
        pFrame != nullptr && pFrame->width() > 0 ? pFrame->width() : CDialogUnits::ToPixelsX(kTemplateWidth);
    setGeometry(0, 0, nWidth, CDialogUnits::ToPixelsY(kTemplateHeight));
    RecalcLayout();
    // The notice part is told only after the bar has its geometry and layout.
    m_notice.OnBarCreated();
    return BaseDialogBar::OnInitDialogBar();
}

void CMyDlgBar::CreateTemplateControls()
{
    const CButtonColours& toolbar = GetSkinInfo().m_toolbarButtons;
    m_edit.setGeometry(TemplateRect(4, 3, 160, 12));
    m_edit.setFont(MakeSkinFont("MS Sans Serif", -11, 400));
    m_edit.show();

    m_chooser.CreateButton(toolbar);
    // The notice buttons come after the search button because they are placed against its
    // geometry.
    m_notice.CreateButtons(toolbar);

    m_title.setGeometry(TemplateRect(549, 4, 87, 9));
    // The title reads "Static" until SetTitleText replaces it.
    m_title.SetWindowText("Static");
    m_title.setAlignment(Qt::AlignCenter);
    m_title.setFont(m_titleFont);
    m_title.SetTextColour(m_crTitleText);
    m_title.show();
}

void CMyDlgBar::CreateCaptionButton(CMyOwnButton& button, int nId, const char* pPicture)
{
    button.Create("", QRect(0, 0, kCaptionButtonSize, kCaptionButtonSize), this, nId);
    button.SetNotifyWindow(this);
    button.SetType(12);
    if (pPicture != nullptr)
        SetPictureTriple(button, pPicture);
    button.SetBitmapBackground(true);
    QObject::connect(&button, &QAbstractButton::clicked, this,
                     [this, nId] { PostToFrame(static_cast<uintptr_t>(nId)); });
}

void CMyDlgBar::SetMaxRestoreImages(int nShowCommand)
{
    // Maximized shows Restore, and any other show command shows Maximize.
    SetPictureTriple(m_maxRestore, nShowCommand == kShowMaximized ? "Restore" : "Maximize");
    m_maxRestore.setAccessibleName(nShowCommand == kShowMaximized ? "Restore" : "Maximize");
    m_maxRestore.update();
}

void CMyDlgBar::SetTitleText(const CMyString& strText)
{
    m_title.SetWindowText(strText);
    // New text can change the title's place, so it is placed again.
    PlaceTitle();
}

void CMyDlgBar::resizeEvent(QResizeEvent* pEvent)
{
    BaseDialogBar::resizeEvent(pEvent);
    RecalcLayout();
}

void CMyDlgBar::RecalcLayout()
{
    // Caption buttons are placed first because PlaceTitle reads m_minimize.x().
    const CSearchBarLayout::CCaptionButtons captions = CSearchBarLayout::PlaceCaptionButtons(
        width(), m_close.size(), m_maxRestore.size(), m_minimize.size());
    m_close.setGeometry(captions.close);
    m_maxRestore.setGeometry(captions.maximize);
    m_minimize.setGeometry(captions.minimize);
    // A hidden notice passes no size, so the layout leaves no room for it.
    auto sizeIfShown = [](const QWidget& widget) -> std::optional<QSize> {
        return widget.isHidden() ? std::nullopt : std::optional<QSize>(widget.size());
    };
    const CSearchBarLayout::CLeftGroup group =
        CSearchBarLayout::PlaceLeftGroup(m_edit.size(), GetSearchButton().size(),
                                         sizeIfShown(GetListsNotice()), sizeIfShown(GetVersionNotice()));
    m_edit.setGeometry(group.edit);
    GetSearchButton().setGeometry(group.search);
    // A hidden notice gets an empty rectangle, and its geometry is left as it was.
    if (!group.lists.isEmpty())
        GetListsNotice().setGeometry(group.lists);
    if (!group.version.isEmpty())
        GetVersionNotice().setGeometry(group.version);
    PlaceTitle();
}

void CMyDlgBar::PlaceTitle()
{
    // The title starts after the rightmost shown control of the left group: the version notice,
    // else the lists notice, else the search button.
    int nGroupRight = RightOf(GetSearchButton());
    if (!GetVersionNotice().isHidden())
        nGroupRight = RightOf(GetVersionNotice());
    else if (!GetListsNotice().isHidden())
        nGroupRight = RightOf(GetListsNotice());
    const int nTextHeight = QFontMetrics(m_title.font()).height();
    // The title is centred between that edge and the minimize button, using the font's line
    // height.
    m_title.setGeometry(CSearchBarLayout::PlaceTitle(nGroupRight, m_minimize.x(), height(), nTextHeight));
}

void CMyDlgBar::PlaceNoticeButtons()
{
    QRect lists = GetListsNotice().geometry();
    QRect version = GetVersionNotice().geometry();
    // PlaceNotices rewrites both rectangles in place from the search button's place and the notice
    // flags.
    CSearchBarLayout::PlaceNotices(GetSearchButton().geometry(), m_notice.GetFlags(), lists, version);
    GetListsNotice().setGeometry(lists);
    GetVersionNotice().setGeometry(version);
    PlaceTitle();
    // Moved notices leave old pixels in the frame's skin, so the frame repaints as well.
    InvalidateInFrame();
}

void CMyDlgBar::InvalidateInFrame()
{
    // The frame paints the skin beneath the bar, so the frame repaints here.
    if (QWidget* pFrame = GetMainFrame())
        pFrame->update(geometry());
    // The bar itself repaints after the frame beneath it.
    update();
}

void CMyDlgBar::RunSearch()
{
    // Without a frame there is nowhere to post, so no address is built.
    if (GetMainFrame() == nullptr)
        return;
    uintptr_t uCode = 0;
    CMyString strUrl;
    if (m_chooser.MakeSearchRequest(uCode, strUrl))
        PostToFrame(uCode, new CMyString(strUrl));
}

bool CMyDlgBar::PostToFrame(uintptr_t uCode, CMyString* pText)
{
    // The message number is registered once and kept for every later post.
    static const unsigned s_uMessage = RegisterWindowMessage(kMessageFromDlg);
    QWidget* pFrame = GetMainFrame();
    if (pFrame != nullptr &&
        PostMessage(QPointer<QObject>(pFrame), s_uMessage, uCode, reinterpret_cast<intptr_t>(pText)))
        return true;
    // A failed post, or no frame, frees the text here. On success the pointer travels in the
    // message.
    delete pText;
    return false;
}

QWidget* CMyDlgBar::GetMainFrame() const
{
    // The main frame is the bar's parent widget, so a bar without a parent has no frame.
    return parentWidget();
}

bool CMyDlgBar::IsFreeArea(QPoint pos) const
{
    // A point is free unless it lies on a shown caption button.
    for (const CMyOwnButton* pButton : {&m_close, &m_minimize, &m_maxRestore}) {
        if (!pButton->isHidden() && pButton->geometry().contains(pos))
            return false;
    }
    return true;
}

void CMyDlgBar::mousePressEvent(QMouseEvent* pEvent)
{
    const QPoint pos = pEvent->position().toPoint();
    // A drag needs the left button, a frame and a free point. Other presses go to the base bar.
    if (pEvent->button() == Qt::LeftButton && GetMainFrame() != nullptr && IsFreeArea(pos)) {
        // The press grabs the mouse until it is released, so moves keep coming here.
        const QWidget* pFrame = GetMainFrame();
        // The drag moves the frame's top-level window, not the bar.
        m_drag.Start(pFrame->window(), pEvent->globalPosition().toPoint());
        pEvent->accept();
        return;
    }
    BaseDialogBar::mousePressEvent(pEvent);
}

void CMyDlgBar::mouseMoveEvent(QMouseEvent* pEvent)
{
    // Without a drag, moves take their usual path.
    if (!m_drag.IsDragging()) {
        BaseDialogBar::mouseMoveEvent(pEvent);
        return;
    }
    QWidget* pFrame = GetMainFrame();
    // The button state goes along so that the drag ends at the first move without the left button.
    m_drag.Move(pFrame != nullptr ? pFrame->window() : nullptr, pEvent->globalPosition().toPoint(),
                (pEvent->buttons() & Qt::LeftButton) != 0);
}

void CMyDlgBar::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        m_drag.End();
    BaseDialogBar::mouseReleaseEvent(pEvent);
}

void CMyDlgBar::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && IsFreeArea(pEvent->position().toPoint())) {
        // The frame chooses between maximize and restore; the bar only posts the code, with no
        // text.
        PostToFrame(kMaximizeRestoreCode);
        return;
    }
    BaseDialogBar::mouseDoubleClickEvent(pEvent);
}
