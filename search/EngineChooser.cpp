/*
 * Keeps the built-in engine under the number kBuiltInId and the list engines under their indexes.
 * Menu commands are kBuiltInId for the built-in engine, index + 1 for a list entry (0 meaning
 * nothing), and kFirstId or more for the addition's entries. OnButtonClick and ShowEngineMenu
 * share m_uLastClickTick. A click within kClickIntervalMs of the last click or menu starts no
 * search, and the menu does not open within that time of a click. Selecting an engine updates the
 * button's picture, caption, accessible name and width.
 */
#include "search/EngineChooser.h"

#include "platform/Logging.h"
#include "platform/QtText.h"
#include "search/QueryUrl.h"
#include "search/SearchBarLayout.h"
#include "search/SearchMessages.h"
#include "search/SearchSettings.h"
#include "settings/WorkingFolder.h"
#include "skin/ButtonColours.h"
#include "skin/DialogUnits.h"
#include "skin/MenuXP.h"
#include "skin/MenuXPSideBar.h"
#include "skin/MenuXPText.h"
#include "skin/SkinFont.h"

#include <QFontMetrics>
#include <chrono>

namespace {

constexpr int kSideBarWidth = 16;

} // namespace

CEngineChooser::CEngineChooser(QWidget& bar, const CMyEditBox& edit, const CEnterKeyWatch& enterKey,
                               CBarCalls calls)
    : m_bar(bar), m_edit(edit), m_enterKey(enterKey), m_calls(std::move(calls)), m_button(&bar),
      m_captionFont(MakeSkinFont("Arial", -12, 400))
{
}

void CEngineChooser::LoadEngines()
{
    // The built-in engine's picture is the resource folder plus its file name, and CreateButton
    // later reads it.
    m_builtIn.m_strCaption = "Search";
    m_builtIn.m_nId = CSearchEngine::kBuiltInId;
    m_builtIn.m_strImage = GetResFolder();
    m_builtIn.m_strImage += "MoviesSearch.gif";
    LoadSearchSettings(m_engines);
}

void CEngineChooser::CreateButton(const CButtonColours& colours)
{
    m_button.Create("Search", CDialogUnits::ToPixels(QRect(170, 3, 59, 12)), &m_bar, kSearchButtonId);
    m_button.SetNotifyWindow(&m_bar);
    m_button.SetNotify(true);
    m_button.SetType(6);
    m_button.SetImages(m_builtIn.m_strImage, m_builtIn.m_strImage, m_builtIn.m_strImage);
    m_button.SetGradient(true);
    m_button.SetGradientInversion(0);
    m_button.SetColors(colours);
    NameButton(m_builtIn);
    // The signal goes through OnButtonClick so that the click rules apply. The bar is the context,
    // so the connection ends with it.
    QObject::connect(&m_button, &QAbstractButton::clicked, &m_bar, [this] { OnButtonClick(); });
}

bool CEngineChooser::MakeSearchRequest(uintptr_t& uCode, CMyString& strUrl) const
{
    // No engine under the selected number means there is nothing to post.
    const CSearchEngine* pEngine = GetEngine(m_nSelectedEngine);
    if (pEngine == nullptr)
        return false;
    const CMyString strText = m_edit.GetWindowText();
    qCDebug(lcUser, "search: \"%s\"", strText.GetText());
    strUrl = MakeQueryUrl(*pEngine, strText);
    // An engine that makes no address from the text posts nothing.
    if (strUrl.IsEmpty())
        return false;
    uCode = m_nSelectedEngine == CSearchEngine::kBuiltInId ? kStationSearchCode : kOpenAddressCode;
    return true;
}

CMyString CEngineChooser::GetQueryForFirstEngine() const
{
    const CSearchEngine* pFirst = m_engines.GetAt(0);
    return pFirst != nullptr ? MakeQueryUrl(*pFirst, m_edit.GetWindowText()) : CMyString();
}

void CEngineChooser::OnButtonClick()
{
    // A press on the arrow part opened the menu; its click is no search.
    if (m_button.IsArrowPressed())
        return;
    const uint32_t uTick = GetTickCount();
    // The unsigned difference is read as int32_t, so a wrap still gives the true short interval.
    // For example, last 0xFFFFFF00 and now 0x10 differ by 272 ms, which is at least 200, so the
    // click searches. A click while Enter is held does not search; the bar already turns the edit
    // box's return message into a search.
    if (static_cast<int32_t>(uTick - m_uLastClickTick) >= kClickIntervalMs && !m_enterKey.IsEnterDown())
        m_calls.search();
    // Every click stamps the tick, searching or not. Clicks 150 ms apart give one search for the
    // whole burst.
    m_uLastClickTick = uTick;
}

void CEngineChooser::ShowEngineMenu()
{
    // The unsigned difference also stays correct across a wrap. A menu request within 200 ms of
    // the last click or menu is ignored, though the stamp below still moves.
    if (GetTickCount() - m_uLastClickTick > static_cast<uint32_t>(kClickIntervalMs)) {
        CMenuXP menu;
        menu.CreatePopupMenu();
        menu.SetMenuStyle(1);
        menu.AddSideBar(new CMenuXPSideBar(kSideBarWidth, CMyString(), QIcon(), 0));
        menu.AppendItem(0, new CMenuXPText(CSearchEngine::kBuiltInId, m_builtIn.m_strCaption, QIcon(),
                                           m_builtIn.m_strImage));
        m_engines.AppendToMenu(menu);
        if (m_pAddition != nullptr)
            m_pAddition->AppendTo(menu);
        // The selected engine's own command: list entries are numbered from 1.
        const bool bBuiltIn = m_nSelectedEngine == CSearchEngine::kBuiltInId;
        menu.SetDefaultItem(bBuiltIn ? CSearchEngine::kBuiltInId : m_nSelectedEngine + 1);
        const QPoint corner = m_button.mapToGlobal(QPoint(0, m_button.height()));
        // Commands of kFirstId or more go to the addition. All others, 0 included, go to
        // SelectEngine.
        const int nCommand = menu.TrackPopupMenu(corner, &m_bar);
        menu.DestroyMenu();
        if (m_pAddition != nullptr && nCommand >= CEngineMenuAddition::kFirstId)
            m_pAddition->Run(nCommand);
        else
            SelectEngine(nCommand);
    }
    // The stamp is taken after the menu closes, so a button click that closes it within
    // kClickIntervalMs starts no search.
    m_uLastClickTick = GetTickCount();
    m_button.ResetArrowState();
}

void CEngineChooser::SelectEngine(int nCommand)
{
    if (nCommand == 0)
        return;
    // For example, command 3 is list index 2, while kBuiltInId stays itself.
    const int nNumber = nCommand == CSearchEngine::kBuiltInId ? CSearchEngine::kBuiltInId : nCommand - 1;
    const CSearchEngine* pEngine = GetEngine(nNumber);
    // Choosing the engine already selected, an unknown number or a separator changes nothing and
    // starts no search.
    if (nNumber == m_nSelectedEngine || pEngine == nullptr || pEngine->IsSeparator())
        return;
    m_nSelectedEngine = nNumber;
    ShowEngine(*pEngine);
    // An empty edit box only changes the engine. With text, the new engine searches it at once.
    if (!m_edit.GetWindowText().IsEmpty())
        m_calls.search();
}

// Screen readers read the button by the engine it searches with; its arrow
// part is the button's menu action.
void CEngineChooser::NameButton(const CSearchEngine& engine)
{
    m_button.setAccessibleName("Search engine: " + ToQString(engine.m_strCaption));
}

void CEngineChooser::ShowEngine(const CSearchEngine& engine)
{
    // A list engine shows one picture, with no hover or pressed images, unlike the built-in
    // engine's three from CreateButton.
    m_button.SetImages(engine.m_strImage, CMyString(), CMyString());
    m_button.SetWindowText(engine.m_strCaption);
    NameButton(engine);
    const int nCaptionWidth = QFontMetrics(m_captionFont).horizontalAdvance(ToQString(engine.m_strCaption));
    const int nWidth = CSearchBarLayout::SearchButtonWidth(nCaptionWidth);
    // The bar is told only when the width really changes, since it then moves the controls to the
    // right of the button.
    if (nWidth != m_button.width()) {
        const QRect old = m_button.geometry();
        m_button.setGeometry(old.left(), old.top(), nWidth, old.height());
        m_calls.buttonResized();
    }
    m_button.update();
}

const CSearchEngine* CEngineChooser::GetEngine(int nNumber) const
{
    // kBuiltInId is checked first, so it never reaches the list.
    return nNumber == CSearchEngine::kBuiltInId ? &m_builtIn : m_engines.GetAt(nNumber);
}

uint32_t CEngineChooser::GetTickCount() const
{
    // A set source replaces the steady clock for both click rules.
    if (m_tickSource)
        return m_tickSource();
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    // Truncated to 32 bits, the count wraps about every 49.7 days; the click rules above compare
    // by unsigned difference for that reason.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
