// CMyStationsFile: reads My Stations' file, an extended M3U playlist in the
// main folder whose "#FOLDER:" lines name the folders (so that empty ones are
// kept). The file is the user's own work and is never lost: when it cannot be
// read whole (not a playlist, or lines that had to be skipped) it is copied
// aside before the program writes it again, and the caller tells the user
// where. Reading needs no settings store, so it runs on the catalogue's
// worker. Holds no state.
#pragma once

#include "catalogue/StationFolder.h"

#include <memory>

class CMyStationsFile
{
public:
    // The largest file read: ten times a 200,000-station playlist.
    static constexpr uint64_t kMaxBytes = 512ull * 1024 * 1024;
    static constexpr char kAsideSuffix[] = ".unread";

    // The file's path: the main folder + CMyStations::kFileName; empty when
    // the user has no data folder. Asks the settings, so call it on the
    // user-interface thread.
    static CMyString DefaultPath();
    // My Stations as the file holds it; an empty folder when the file is
    // missing. strProblem tells what could not be read and where the file was
    // copied to; it is empty when the file was read whole.
    static std::unique_ptr<CStationFolder> Read(const CMyString& strFile, CMyString& strProblem);
};
