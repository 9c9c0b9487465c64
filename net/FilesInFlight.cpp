#include "net/FilesInFlight.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

namespace {

struct CFiles
{
    std::mutex mutex;
    std::multiset<std::string> paths; // system paths; one entry per download writing it
    bool bEnding = false;
};

// Never destroyed: download workers are detached and may still call in while
// the process ends, after static objects are gone.
CFiles& Files()
{
    static CFiles* s_pFiles = [] {
        auto* pFiles = new CFiles;
        std::atexit(CFilesInFlight::RemoveAll);
        return pFiles;
    }();
    return *s_pFiles;
}

} // namespace

bool CFilesInFlight::Begin(const std::filesystem::path& file)
{
    CFiles& files = Files();
    std::lock_guard<std::mutex> lock(files.mutex);
    if (files.bEnding)
        return false;
    files.paths.insert(file.string());
    return true;
}

void CFilesInFlight::End(const std::filesystem::path& file)
{
    CFiles& files = Files();
    std::lock_guard<std::mutex> lock(files.mutex);
    const auto found = files.paths.find(file.string());
    if (found != files.paths.end())
        files.paths.erase(found);
}

void CFilesInFlight::RemoveAll()
{
    CFiles& files = Files();
    std::lock_guard<std::mutex> lock(files.mutex);
    files.bEnding = true;
    std::error_code error;
    for (const std::string& strPath : files.paths)
        std::filesystem::remove(strPath, error);
    files.paths.clear();
}
