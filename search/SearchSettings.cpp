/*
 * Reads the scrambled search settings file from the working resource folder and parses it as XML.
 * It stores the VERSION text in the settings, then builds the engine list from
 * LIST_OF_SEARCH_ENGINES.
 */
#include "search/SearchSettings.h"

#include "search/SearchEngines.h"
#include "settings/Settings.h"
#include "settings/WorkingFolder.h"
#include "util/FileHandler.h"
#include "util/MyXmlDom.h"

bool LoadSearchSettings(CSearchEngines& engines)
{
    // Emptied first, so every false return leaves an empty list.
    engines.RemoveAll();
    CMyString strPath = GetResFolder();
    strPath += kSearchSettingsFile;
    CMyString strText;
    if (!CFileHandler::ReadScrambledFile(strPath, strText, CFileHandler::kListFileKey))
        return false;
    CMyXmlDom dom;
    if (!dom.Load(strText) || dom.GetRoot() == nullptr)
        return false;
    const CXmlNode* pRoot = dom.GetRoot();
    if (const CXmlNode* pVersion = pRoot->FindChild("VERSION"))
        Settings().SetSearchSettings(pVersion->GetText());
    // A missing list element gives null, which Load turns into false.
    return engines.Load(pRoot->FindChild("LIST_OF_SEARCH_ENGINES"));
}
