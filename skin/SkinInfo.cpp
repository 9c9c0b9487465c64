/*
 * Holds the skin's colours. A CSkinInfo starts from built-in defaults, with the menu colours taken
 * from the system, and Load overwrites only the colours the XML names and the palette resolves.
 * Each colour element holds the name of a palette entry, and that entry under COLORS holds
 * "red,green,blue". GetSkinInfo builds one shared instance on its first call: it fills g_strPath
 * from the settings when empty and loads res\Skin\SkinInfo.xml beneath it. A missing or malformed
 * file leaves the defaults in place.
 */
#include "skin/SkinInfo.h"

#include "platform/Logging.h"
#include "settings/Settings.h"
#include "skin/SystemColour.h"
#include "util/MyXmlDom.h"

// The program folder. GetSkinInfo's first call sets it from the settings when it is still empty,
// and ResolvePicturePath joins relative picture paths to it.
CMyString g_strPath;

namespace {

constexpr COLORREF kLightBlue = Rgb(188, 219, 255);
constexpr COLORREF kSlate = Rgb(127, 137, 144);
constexpr COLORREF kBlack = Rgb(0, 0, 0);
constexpr COLORREF kWhite = Rgb(255, 255, 255);

// The text after the first comma of strText, or false when there is none.
bool AfterComma(const CMyString& strText, CMyString& strRest)
{
    // Only the first comma counts: "1,2,3" gives "2,3".
    const int nComma = strText.Find(',');
    if (nComma < 0)
        return false;
    const int nStart = nComma + 1;
    strRest = strText.Mid(nStart, static_cast<int>(strText.GetLength()) - nStart);
    return true;
}

// The section's child element names the palette entry, not the colour itself.
void ResolveChild(const CXmlNode* pPalette, const CXmlNode* pSection, const char* pElement, COLORREF* pColour)
{
    ResolveColour(pPalette, pSection->GetChildText(pElement), pColour);
}

} // namespace

void ResolveColour(const CXmlNode* pPalette, const CMyString& strName, COLORREF* pColour)
{
    // Any missing input leaves *pColour as it was, so the default stands.
    if (pPalette == nullptr || pColour == nullptr || strName.IsEmpty())
        return;
    const CMyString strValue = pPalette->GetChildText(strName);
    CMyString strGreen;
    CMyString strBlue;
    // A value with fewer than two commas is ignored. For "188,219,255", green is "219,255" and
    // blue is "255", each handed to ToInt from its start.
    if (strValue.IsEmpty() || !AfterComma(strValue, strGreen) || !AfterComma(strGreen, strBlue))
        return;
    *pColour = Rgb(strValue.ToInt(), strGreen.ToInt(), strBlue.ToInt());
}

CSkinInfo::CSkinInfo()
{
    SetDefaults();
}

void CSkinInfo::SetDefaults()
{
    m_crTooltipBg = kLightBlue;
    m_crTooltipText = kBlack;
    m_crTreeBg = kSlate;
    m_crTreeText = kBlack;
    m_crTreeSelectedText = kBlack;
    m_crTreeSelectedBg = kLightBlue;
    // The button sets go back to CButtonColours' own defaults.
    m_buttons = CButtonColours();
    m_dialogButtons = CButtonColours();
    m_toolbarButtons = CButtonColours();
    m_crDialogGradientTop = kLightBlue;
    m_crDialogGradientBottom = kSlate;
    m_crDialogText = kBlack;
    m_crMainBg = kSlate;
    m_crTitleText = kWhite;
    m_crStatusText = kLightBlue;
    m_crStatusBg = kBlack;
    // The menu colours follow the system colours as they are at the moment the defaults are set.
    m_crMenuBg = GetSysColor(COLOR_MENU);
    m_crMenuSelectedBg = GetSysColor(COLOR_HIGHLIGHT);
    m_crMenuText = GetSysColor(COLOR_MENUTEXT);
    m_crMenuSelectedText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_crMenuDisabledText = GetSysColor(COLOR_GRAYTEXT);
    m_crSideBarTop = kLightBlue;
    m_crSideBarBottom = kSlate;
}

bool CSkinInfo::LoadFile(const CMyString& strFile)
{
    CMyXmlDom dom;
    // Short-circuits: a file that fails to load leaves every colour untouched.
    return dom.LoadFile(strFile) && Load(dom.GetRoot());
}

bool CSkinInfo::Load(const CXmlNode* pRoot)
{
    // The root must be SKIN_INFO, in any case, with a COLORS palette; otherwise nothing changes
    // and the result is false.
    if (pRoot == nullptr || !pRoot->GetName().EqualsNoCase("SKIN_INFO"))
        return false;
    const CXmlNode* pPalette = pRoot->FindChild("COLORS");
    if (pPalette == nullptr)
        return false;
    // After the checks above, every section is optional, and the result is true even when none is
    // present.
    ResolveChild(pPalette, pRoot, "MAIN_BG_COLOR", &m_crMainBg);
    ResolveChild(pPalette, pRoot, "TITLE_TEXT_COLOR", &m_crTitleText);
    LoadButtons(pPalette, pRoot->FindChild("BUTTONS"), m_buttons);
    LoadTree(pPalette, pRoot->FindChild("TREE"));
    LoadTooltip(pPalette, pRoot->FindChild("TOOLTIP"));
    LoadDialogs(pPalette, pRoot->FindChild("DIALOGS"));
    LoadStatusArea(pPalette, pRoot->FindChild("STATUS_AREA"));
    LoadSearchMenu(pPalette, pRoot->FindChild("SEARCH_MENU"));
    // Toolbar buttons sit one level deeper, under TOOLBAR/BUTTONS.
    if (const CXmlNode* pToolbar = pRoot->FindChild("TOOLBAR"))
        LoadButtons(pPalette, pToolbar->FindChild("BUTTONS"), m_toolbarButtons);
    return true;
}

void CSkinInfo::LoadButtons(const CXmlNode* pPalette, const CXmlNode* pButtons, CButtonColours& colours)
{
    // Missing NORMAL, HOVER or TEXT children keep those colours as they were.
    if (pButtons == nullptr)
        return;
    if (const CXmlNode* pNormal = pButtons->FindChild("NORMAL")) {
        ResolveChild(pPalette, pNormal, "GRADIENT_TOP", &colours.crNormalTop);
        ResolveChild(pPalette, pNormal, "GRADIENT_BOTTOM", &colours.crNormalBottom);
    }
    if (const CXmlNode* pHover = pButtons->FindChild("HOVER")) {
        ResolveChild(pPalette, pHover, "GRADIENT_TOP", &colours.crHoverTop);
        ResolveChild(pPalette, pHover, "GRADIENT_BOTTOM", &colours.crHoverBottom);
    }
    const CXmlNode* pText = pButtons->FindChild("TEXT");
    if (pText == nullptr)
        return;
    ResolveChild(pPalette, pText, "TEXT_COLOR", &colours.crText);
    // Only the text "true", in any case, turns double text on; anything else leaves uDoubleText as
    // it was.
    if (pText->GetChildText("DOUBLE_TEXT").EqualsNoCase("true"))
        colours.uDoubleText = 1;
    // Read whenever uDoubleText is 1, including a 1 already held before this call.
    if (colours.uDoubleText == 1)
        ResolveChild(pPalette, pText, "TEXT_COLOR2", &colours.crText2);
}

void CSkinInfo::LoadTree(const CXmlNode* pPalette, const CXmlNode* pSection)
{
    if (pSection == nullptr)
        return;
    ResolveChild(pPalette, pSection, "BG_COLOR", &m_crTreeBg);
    ResolveChild(pPalette, pSection, "TEXT_COLOR", &m_crTreeText);
    ResolveChild(pPalette, pSection, "SELECTED_BG_COLOR", &m_crTreeSelectedBg);
    ResolveChild(pPalette, pSection, "TEXT_SELECTED_COLOR", &m_crTreeSelectedText);
}

void CSkinInfo::LoadTooltip(const CXmlNode* pPalette, const CXmlNode* pSection)
{
    if (pSection == nullptr)
        return;
    ResolveChild(pPalette, pSection, "BG_COLOR", &m_crTooltipBg);
    ResolveChild(pPalette, pSection, "TEXT_COLOR", &m_crTooltipText);
}

void CSkinInfo::LoadDialogs(const CXmlNode* pPalette, const CXmlNode* pSection)
{
    if (pSection == nullptr)
        return;
    ResolveChild(pPalette, pSection, "GRADIENT_TOP", &m_crDialogGradientTop);
    ResolveChild(pPalette, pSection, "GRADIENT_BOTTOM", &m_crDialogGradientBottom);
    ResolveChild(pPalette, pSection, "TEXT_COLOR", &m_crDialogText);
    LoadButtons(pPalette, pSection->FindChild("BUTTONS"), m_dialogButtons);
}

void CSkinInfo::LoadStatusArea(const CXmlNode* pPalette, const CXmlNode* pSection)
{
    if (pSection == nullptr)
        return;
    ResolveChild(pPalette, pSection, "BG_COLOR", &m_crStatusBg);
    ResolveChild(pPalette, pSection, "TEXT_COLOR", &m_crStatusText);
}

void CSkinInfo::LoadSearchMenu(const CXmlNode* pPalette, const CXmlNode* pSection)
{
    if (pSection == nullptr)
        return;
    ResolveChild(pPalette, pSection, "BG_COLOR", &m_crMenuBg);
    ResolveChild(pPalette, pSection, "SELECTED_BG_COLOR", &m_crMenuSelectedBg);
    ResolveChild(pPalette, pSection, "TEXT_COLOR", &m_crMenuText);
    ResolveChild(pPalette, pSection, "TEXT_SELECTED_COLOR", &m_crMenuSelectedText);
    ResolveChild(pPalette, pSection, "TEXT_DISABLED_COLOR", &m_crMenuDisabledText);
    // The side-bar gradient is nested inside SEARCH_MENU.
    if (const CXmlNode* pSideBar = pSection->FindChild("SIDE_BAR")) {
        ResolveChild(pPalette, pSideBar, "GRADIENT_TOP", &m_crSideBarTop);
        ResolveChild(pPalette, pSideBar, "GRADIENT_BOTTOM", &m_crSideBarBottom);
    }
}

CSkinInfo& GetSkinInfo()
{
    // Built once, on the first call, by this lambda, and the language makes that initialisation
    // thread-safe. Later calls return the same instance and never reload it.
    static CSkinInfo s_skin = [] {
        CSkinInfo skin;
        CMyString strLine;
        // Fills the global only when it is empty, so a path set before the first call is kept.
        if (g_strPath.IsEmpty()) {
            g_strPath = Settings().GetInstallPath();
            strLine = "g_strPath Was Empty ";
        } else {
            strLine = "g_strPath Not Empty ";
        }
        strLine += g_strPath;
        // Logs which branch ran and the path in use.
        OutputDebugString(strLine.GetText());
        CMyString strFile(g_strPath);
        strFile += "\\res\\Skin\\SkinInfo.xml";
        // The result is ignored: on failure, the defaults from the constructor stay.
        skin.LoadFile(strFile);
        return skin;
    }();
    return s_skin;
}
