// CSongNotifier: tells of a new song with a desktop notification
// (org.freedesktop.Notifications on the session bus): the title as its
// summary, the station as its body and the station's icon. Each one replaces
// the one before (the server's id of the last is handed back as replaces-id),
// so that a long evening of songs leaves one notification, not a pile. Calls
// are asynchronous with a time-out; a title that comes while the server has
// not yet answered waits for that answer, so that it still replaces rather
// than adds. Without a session bus or a notification server nothing shows.
// Not copyable.
#pragma once

#include "util/MyString.h"

#include <cstdint>
#include <memory>

class QObject;

class CSongNotifier
{
public:
    static constexpr char kService[] = "org.freedesktop.Notifications";
    static constexpr char kPath[] = "/org/freedesktop/Notifications";
    static constexpr int kCallTimeoutMs = 2000;

    CSongNotifier();
    ~CSongNotifier();
    CSongNotifier(const CSongNotifier&) = delete;
    CSongNotifier& operator=(const CSongNotifier&) = delete;

    // Shows the title of the station, replacing the last notification.
    // strIconFile is a local picture file; empty or missing: the program's icon.
    void Show(const CMyString& strTitle, const CMyString& strStation, const CMyString& strIconFile);
    // The server's id of the last notification shown; 0 before the first.
    uint32_t GetLastId() const { return m_uLastId; }

    // The body text of a station's name: the server may read markup there.
    static CMyString EscapeBody(const CMyString& strText);

private:
    struct CPending
    {
        CMyString strTitle;
        CMyString strStation;
        CMyString strIconFile;
    };
    void Send(const CPending& notice);
    void OnReply(uint32_t uId, bool bAnswered);

    uint32_t m_uLastId = 0;
    bool m_bWaiting = false;
    std::unique_ptr<CPending> m_pNext;
    // Receives the server's answers; goes first, so that none arrives late.
    std::unique_ptr<QObject> m_pReceiver;
};
