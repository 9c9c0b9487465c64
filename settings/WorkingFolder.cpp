/*
 * Works out where the program's files live: the per-user working folder and its "res" subfolder,
 * both created when asked for and ending in a backslash, and the shipped data folder, found by
 * looking for "res" beside the program and then below an installed prefix. It also checks list
 * names before they reach "res", reads one element from the scrambled install settings, and turns
 * image addresses into icon file names, hashing and cutting those that are too long. The functions
 * keep no state; GetResFolder builds on GetMainFolder, and GetIconFileName on Shortened and
 * HashText.
 */
#include "settings/WorkingFolder.h"

#include "platform/XdgFolders.h"
#include "util/FileHandler.h"
#include "util/MyXmlDom.h"

#include <cstdio>

namespace {

constexpr char kMainFolderTemplate[] = "\\MAIN_FOLDER\\";
constexpr char kProductFolder[] = "Kestova";
constexpr char kResFolder[] = "res\\";

// 64-bit FNV-1a: a stable hash that needs no library.
uint64_t HashText(const CMyString& strText)
{
    uint64_t uHash = 14695981039346656037ull;
    for (uint32_t i = 0; i < strText.GetLength(); ++i) {
        uHash ^= static_cast<unsigned char>(strText.GetAt(i));
        uHash *= 1099511628211ull;
    }
    return uHash;
}

// Cuts a long name and appends "_" and 16 hex digits of its hash.
CMyString Shortened(const CMyString& strName)
{
    const uint32_t uSuffix = 17;
    // At most 183 bytes are kept, so with the 17-byte suffix the result never exceeds
    // kMaxIconFileName. The only caller passes names longer than that, so GetAt(uKeep) stays
    // inside the string.
    uint32_t uKeep = kMaxIconFileName - uSuffix;
    // Never cut a UTF-8 sequence in two.
    while (uKeep > 0 && (static_cast<unsigned char>(strName.GetAt(uKeep)) & 0xc0) == 0x80)
        --uKeep;
    // An underscore, 16 hex digits and the terminating zero make 18 bytes.
    char suffix[uSuffix + 1];
    std::snprintf(suffix, sizeof suffix, "_%016llx", static_cast<unsigned long long>(HashText(strName)));
    CMyString strShort = strName.Mid(0, static_cast<int>(uKeep));
    strShort += suffix;
    return strShort;
}

} // namespace

CMyString FolderOf(const CMyString& strPath)
{
    int nCut = strPath.ReverseFind('\\');
    if (nCut < 0)
        nCut = strPath.ReverseFind('/');
    // For example "/usr/bin" gives "/usr", and a bare "kestova" gives an empty string.
    return nCut < 0 ? CMyString() : strPath.Mid(0, nCut);
}

CMyString FindShippedDataFolder(const CMyString& strProgramFolder)
{
    if (strProgramFolder.IsEmpty())
        return {};
    // For "/usr/bin" the second candidate is "/usr/share/kestova". The program's own folder is
    // tried first, so a build tree wins when both have "res".
    CMyString strInstalled = FolderOf(strProgramFolder);
    strInstalled += "/";
    strInstalled += kInstalledDataFolder;
    for (const CMyString& strFolder : {strProgramFolder, strInstalled}) {
        CMyString strRes = strFolder;
        strRes.AppendPath("res");
        if (CFileHandler::FileExists(strRes))
            return strFolder;
    }
    return {};
}

CMyString GetMainFolder()
{
    CMyString strFolder = GetDataHome();
    if (strFolder.IsEmpty())
        return {};
    CMyString strName(kMainFolderTemplate);
    // This gives "\Kestova\", so the folder ends in a backslash and "res\" can be appended to it
    // directly.
    strName.Replace("MAIN_FOLDER", kProductFolder);
    strFolder += strName;
    // Under its own name: a tree installed with the data folder's parent as
    // its prefix (~/.local) has "share/kestova" there, which the case-blind
    // matching of names would otherwise take for the working folder.
    CFileHandler::CreateDirectoriesAsWritten(strFolder);
    return strFolder;
}

CMyString GetResFolder()
{
    CMyString strFolder = GetMainFolder();
    // The relative fallback is returned without creating anything.
    if (strFolder.IsEmpty())
        return CMyString(kResFolder);
    strFolder += kResFolder;
    CFileHandler::CreateDirectories(strFolder);
    return strFolder;
}

bool IsPlainFileName(const CMyString& strName)
{
    return !strName.IsEmpty() && strName.Find('/') < 0 && strName.Find('\\') < 0 && !(strName == ".") &&
           !(strName == "..");
}

CMyString ReadInstallSettingsUrl(const CMyString& strFile, const char* pElement)
{
    CMyString strText;
    CMyXmlDom dom;
    if (!CFileHandler::ReadScrambledFile(strFile, strText, CFileHandler::kListFileKey) ||
        !dom.Load(strText) || dom.GetRoot() == nullptr)
        return {};
    const CXmlNode* pRoot = dom.GetRoot();
    for (int i = 0; i < pRoot->GetChildCount(); ++i) {
        const CXmlNode* pChild = pRoot->GetChild(i);
        // Only the first matching child counts; later ones with the same name are ignored.
        if (pChild->GetName().EqualsNoCase(pElement))
            return pChild->GetText();
    }
    return {};
}

CMyString GetIconFileName(const CMyString& strAddress)
{
    static const char* const kReplaced[] = {"\\", "/", ":", ".", ",", "?", "<", ">", "]", "[", "}", "{"};
    CMyString strName(strAddress);
    for (const char* pText : kReplaced)
        strName.Replace(pText, "_");
    return strName.GetLength() > kMaxIconFileName ? Shortened(strName) : strName;
}
