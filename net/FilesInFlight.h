// CFilesInFlight: the files that background downloads are writing right now.
// Nothing completes them once the process ends, so when it ends normally (the
// user closed the window while icons were arriving) they are removed rather
// than left half written in the working folder; a download that would start a
// file after that is refused. A process that is killed leaves them to the
// sweep of the next start. Thread-safe; all static.
#pragma once

#include <filesystem>

class CFilesInFlight
{
public:
    // Records that a download is about to write the file. False once the
    // process is ending: the download must then not create it.
    static bool Begin(const std::filesystem::path& file);
    // The download has closed the file (complete or not).
    static void End(const std::filesystem::path& file);
    // Removes every file still being written and refuses new ones; runs by
    // itself when the process exits.
    static void RemoveAll();
};
