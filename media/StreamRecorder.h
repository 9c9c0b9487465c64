// CStreamRecorder: a recording of the stream that plays, as the engine
// receives it, on the one connection that plays. It goes to the user's music
// folder (videos for a stream with a picture), below "Kestova", in a file
// named "Station yyyy-mm-dd hh-mm" with the extension of the stream's format;
// each file is written under that final name from its first byte. When the
// stream is opened again after a drop, a new part starts in a file of its
// own, so that a gap never joins two pieces into one corrupt file. It keeps
// the time and bytes recorded for the status line, and stops before the disk
// runs full. Not copyable.
#pragma once

#include "util/MyString.h"

#include <QElapsedTimer>
#include <cstdint>
#include <vector>

class CMediaEngine;

class CStreamRecorder
{
public:
    // Recording stops when less than this is free on the folder's disk.
    static constexpr int64_t kDiskReserve = 32 * 1024 * 1024;
    static constexpr char kDiskFullText[] = "The disk is full";

    CStreamRecorder() = default;
    CStreamRecorder(const CStreamRecorder&) = delete;
    CStreamRecorder& operator=(const CStreamRecorder&) = delete;

    // Starts writing what the engine plays (it must be open). False, with
    // the reason in strError, when the folder cannot be made or written.
    bool Start(CMediaEngine& engine, const CMyString& strStation, CMyString& strError);
    // The engine is opening the stream again: the rest goes to a new part.
    void OnReload(CMediaEngine& engine);
    void Stop(CMediaEngine* pEngine);
    bool IsRecording() const { return !m_parts.empty(); }
    // Whether the path is a part of this recording.
    bool Owns(const CMyString& strPath) const;
    // "Recording 1:02 (1.3 MB)"; empty when not recording.
    CMyString Describe() const;
    // False, with the reason, when the disk is about to fill up.
    bool HasRoom(CMyString& strError) const;
    const std::vector<CMyString>& GetParts() const { return m_parts; }
    // The folder recordings of audio (false) or video (true) go to.
    static CMyString Folder(bool bVideo);

private:
    CMyString NewPath(CMyString& strError) const;

    CMyString m_strStation;
    CMyString m_strFolder;
    const char* m_pExtension = "mka";
    std::vector<CMyString> m_parts;
    QElapsedTimer m_since;
};
