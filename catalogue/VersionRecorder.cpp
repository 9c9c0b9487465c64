/*
 * Takes a case-insensitive snapshot of the program key's text values when the recorder is made,
 * and queues only the names whose version differs from that snapshot. The destructor then writes
 * the whole queue with one SetStrings call. IsStored updates the snapshot as it checks, so a
 * second request with the same version in the same load is not queued again.
 */
#include "catalogue/VersionRecorder.h"

#include "platform/Registry.h"
#include "settings/Settings.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char kMoviesSettingsValue[] = "Movies Settings";

std::string LowerName(const CMyString& strName)
{
    CMyString strLower = strName;
    strLower.MakeLower();
    return strLower.GetText();
}

} // namespace

CVersionRecorder::CVersionRecorder()
{
    std::vector<CRegistry::Value> values;
    CRegistry().GetValues(Settings::kProgramKey, values);
    for (const CRegistry::Value& value : values) {
        // Number values are left out of the snapshot; only text values are compared with versions.
        if (!value.bNumber) {
            m_stored[LowerName(value.strName)] = value.strText.GetText();
        }
    }
}

CVersionRecorder::~CVersionRecorder()
{
    CRegistry().SetStrings(Settings::kProgramKey, m_pending);
}

void CVersionRecorder::SetMoviesSettings(const CMyString& strVersion)
{
    SetListVersion(kMoviesSettingsValue, strVersion);
}

void CVersionRecorder::SetListVersion(const CMyString& strFileName, const CMyString& strVersion)
{
    if (!IsStored(strFileName, strVersion)) {
        m_pending.emplace_back(strFileName, strVersion);
    }
}

bool CVersionRecorder::IsStored(const CMyString& strValueName, const CMyString& strVersion)
{
    // A new name is inserted with the version and counts as not stored, and an existing name with
    // other text is overwritten; either way the snapshot then holds the version.
    auto [found, bAdded] = m_stored.try_emplace(LowerName(strValueName), strVersion.GetText());
    if (bAdded || found->second != strVersion.GetText()) {
        found->second = strVersion.GetText();
        return false;
    }
    return true;
}
