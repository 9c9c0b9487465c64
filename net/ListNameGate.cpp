/*
 * Decides which list file names a manifest entry may bring into the working folder. AddIndex reads
 * the scrambled index file and records each CATEGORY's FILE_NAME that passes MayBeCategory, keyed
 * by its lower-case form. Admit accepts a name for a fixed kind only when it is that kind's own
 * file, and for CATEGORY only when an index named it, returning the spelling from the table or the
 * index. AddIndex must run before Admit can pass any category, and may be called for more than one
 * index.
 */
#include "net/ListNameGate.h"

#include "net/UpdateCheck.h"
#include "settings/ServerList.h"
#include "settings/WorkingFolder.h"
#include "util/FileHandler.h"
#include "util/MyXmlDom.h"

namespace {

// A manifest entry kind and the one list it may bring.
struct FixedList
{
    const char* pKind;
    const char* pFile;
};
// Each kind may bring exactly one file, and IsReserved keeps these same files from being claimed
// as categories.
constexpr FixedList kFixedLists[] = {
    {"SEARCH_SETTINGS", CListNameGate::kSearchFile},
    {"MOVIES_SETTINGS", CListNameGate::kIndexFile},
    {"SERVERS", kServerSettingsFile},
};

// The program's own files of the folder, which no category may replace.
bool IsReserved(const CMyString& strName)
{
    for (const FixedList& list : kFixedLists) {
        if (strName.EqualsNoCase(list.pFile))
            return true;
    }
    return strName.EqualsNoCase(CUpdateCheck::kManifestName) || strName.EqualsNoCase(kInstallSettingsFile);
}

std::string LowerCase(const CMyString& strText)
{
    CMyString strLower = strText;
    strLower.MakeLower();
    return strLower.GetText();
}

bool IsListFileName(const CMyString& strName)
{
    // sizeof counts the terminating null, hence the minus one; the name must be longer than the
    // suffix, so the bare extension alone is refused.
    const uint32_t uSuffix = sizeof(CListNameGate::kListExtension) - 1;
    return IsPlainFileName(strName) && strName.GetLength() > uSuffix &&
           strName.Mid(static_cast<int>(strName.GetLength() - uSuffix), static_cast<int>(uSuffix))
               .EqualsNoCase(CListNameGate::kListExtension);
}

} // namespace

bool CListNameGate::AddIndex(const CMyString& strIndexFile)
{
    CMyString strText;
    CMyXmlDom dom;
    // False only when the file cannot be read or parsed; an index without MOVIES still returns
    // true with nothing added.
    if (!CFileHandler::ReadScrambledFile(strIndexFile, strText, CFileHandler::kListFileKey) ||
        !dom.Load(strText) || dom.GetRoot() == nullptr)
        return false;
    const CXmlNode* pMovies = dom.GetRoot()->FindChild("MOVIES");
    for (int i = 0; pMovies != nullptr && i < pMovies->GetChildCount(); ++i) {
        const CXmlNode* pChild = pMovies->GetChild(i);
        const CXmlNode* pFile =
            pChild->GetName().EqualsNoCase("CATEGORY") ? pChild->FindChild("FILE_NAME") : nullptr;
        // emplace leaves an existing key alone, so when two entries differ only in case the first
        // spelling is kept.
        if (pFile != nullptr && MayBeCategory(pFile->GetText()))
            m_categories.emplace(LowerCase(pFile->GetText()), pFile->GetText());
    }
    return true;
}

CMyString CListNameGate::Admit(const CMyString& strKind, const CMyString& strName) const
{
    if (!IsListFileName(strName))
        return {};
    for (const FixedList& list : kFixedLists) {
        if (strKind.EqualsNoCase(list.pKind))
            return strName.EqualsNoCase(list.pFile) ? CMyString(list.pFile) : CMyString();
    }
    if (!strKind.EqualsNoCase("CATEGORY") || IsReserved(strName))
        return {};
    // The lookup ignores case through the lower-case key, but the name returned is the index's own
    // spelling, not the manifest's.
    const auto found = m_categories.find(LowerCase(strName));
    return found == m_categories.end() ? CMyString() : found->second;
}

bool CListNameGate::MayBeCategory(const CMyString& strName)
{
    return IsListFileName(strName) && !IsReserved(strName);
}
