/*
 * Removes half-written downloads from the working "res" folder and its icon cache, and copies the
 * program's shipped data into the working folder. The paths come from the settings and
 * working-folder helpers.
 */
#include "settings/FirstRun.h"

#include "settings/Settings.h"
#include "settings/WorkingFolder.h"
#include "util/FileHandler.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The files of one folder (not below it) whose names end in kPartialSuffix.
int RemovePartialFiles(const CMyString& strFolder)
{
    namespace fs = std::filesystem;
    const std::string strSuffix = kPartialSuffix;
    std::error_code error;
    std::vector<fs::path> partial;
    // Errors end the scan quietly: a missing or unreadable folder yields no files, and a failed
    // step stops the loop.
    for (fs::directory_iterator it(CFileHandler::ToSystemPath(strFolder), error), end; !error && it != end;
         it.increment(error)) {
        const std::string strName = it->path().filename().string();
        // The name must be longer than the suffix, so a file named exactly ".part" is kept.
        if (strName.size() > strSuffix.size() &&
            strName.compare(strName.size() - strSuffix.size(), strSuffix.size(), strSuffix) == 0 &&
            !it->is_directory(error))
            partial.push_back(it->path());
    }
    int nRemoved = 0;
    // Removal runs after the scan rather than during it; a file that cannot be removed is simply
    // not counted.
    for (const fs::path& path : partial)
        nRemoved += fs::remove(path, error) ? 1 : 0;
    return nRemoved;
}

} // namespace

int RemoveLeftoverDownloads()
{
    const CMyString strRes = GetResFolder();
    CMyString strIcons = strRes;
    strIcons += "CacheIcons\\";
    return RemovePartialFiles(strRes) + RemovePartialFiles(strIcons);
}

bool CopyShippedData()
{
    CMyString strSource = Settings().GetInstallPath();
    if (strSource.IsEmpty())
        return false;
    strSource += "\\res\\";
    return CFileHandler::CopyFolder(strSource, GetResFolder());
}
