// CRecordingFiles: the file system as recordings of streams need it: a folder
// made and proven writable before anything is written to it, names that do
// not overwrite an earlier recording, and the sizes a recording's progress
// and its guard against a full disk look at. Paths are system paths. Holds no
// state; failures are false, -1 or an error text.
#pragma once

#include "util/MyString.h"

#include <cstdint>

class CRecordingFiles
{
public:
    // Makes the folder and the ones above it when missing, and writes and
    // removes a probe file in it. False, with the system's reason in
    // strError, when it is not a folder or cannot be written.
    static bool PrepareFolder(const CMyString& strFolder, CMyString& strError);
    // strFolder/strBase.strExtension, or with " (2)", " (3)"... before the
    // extension when that name is taken.
    static CMyString FreePath(const CMyString& strFolder, const CMyString& strBase, const char* pExtension);
    // The file's size in bytes; -1 when it is not there.
    static int64_t FileSize(const CMyString& strPath);
    // Bytes an unprivileged writer may still use on the folder's disk; -1 when unknown.
    static int64_t FreeBytes(const CMyString& strFolder);
    // Whether the path exists as a file or a folder.
    static bool Exists(const CMyString& strPath);
};
