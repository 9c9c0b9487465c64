// CStationDlg: the dialog in which the user adds one of their own stations to
// My Stations, or edits one: its name, its address, whether that is a web page,
// an optional icon address and its folder (an existing one picked, or a new
// one typed, its levels joined with "/"; empty for the top).
//
// Save refuses an empty address, one that the gate of its kind refuses and an
// icon address that is not http(s), in the dialog's own status line. Otherwise
// it tries the address first, on a worker thread (CAddressProbe unless a test
// gives another probe), while the dialog says so and stays responsive: a
// stream, a web page or a scheme that cannot be tried is saved at once; a
// playlist shows its stations, the first one picked, and the one picked
// replaces the address (and names a nameless station) for the next Save, or
// "Add all" takes them all; an address where nothing usable answers shows why, and Save
// becomes "Save anyway", since a station may only be off the air for now.
// An empty name is filled from the address. Cancel, Escape or closing the
// dialog stops a probe without waiting for it.
//
// Skinned as the program's other dialogs: the dialog gradient and text colour,
// framed owner-drawn buttons, the station tree's colours for the list. Return
// presses the focused button and saves anywhere else. Widgets are not copyable.
#pragma once

#include "net/AddressProbe.h"
#include "playlist/PlaylistEntry.h"
#include "skin/Colour.h"
#include "skin/MyOwnButton.h"
#include "util/MyString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CStationDlg : public QDialog
{
public:
    struct Fields
    {
        CMyString strName;
        CMyString strAddress;
        CMyString strIconAddress;
        // Levels joined with "/" ("News/Local"); empty for the top of My Stations.
        CMyString strFolder;
        // 1 when the address is a web page for the web view.
        int32_t nWeb = 0;
    };

    // Tries an address as CAddressProbe::Probe does; runs on a worker thread.
    using ProbeFunction = std::function<CAddressProbe::Result(const CMyString& strAddress, bool bWebPage,
                                                              const std::atomic<bool>* pStop)>;

    static constexpr int kSaveId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kAddAllId = 3;
    static constexpr char kTryingText[] = "Trying the address\u2026";
    static constexpr char kNoAddressText[] = "Type the station's address";
    static constexpr char kBadIconText[] = "The icon address must begin with http:// or https://";
    static constexpr char kPickText[] = "This is a playlist: pick a station and save it, or add them all";
    static constexpr char kSaveText[] = "Save";
    static constexpr char kSaveAnywayText[] = "Save anyway";

    // The dialog for a new station when initial has no address, else for
    // editing it. folders: the folders of My Stations, offered in the combo.
    CStationDlg(QWidget* pParent, const Fields& initial, const std::vector<CMyString>& folders);
    ~CStationDlg() override;

    // A stand-in for the probe (tests); by default CAddressProbe::Probe.
    void SetProbe(ProbeFunction probe) { m_probe = std::move(probe); }

    // The station as saved: trimmed, the folder's levels tidied, the name
    // never empty. Meaningful once the dialog was accepted.
    Fields GetFields() const { return m_saved; }
    // Every station of the playlist, when the user chose "Add all"; else empty.
    const std::vector<CPlaylistEntry>& GetAllEntries() const { return m_allEntries; }

    QLineEdit& GetNameEdit() { return m_name; }
    QLineEdit& GetAddressEdit() { return m_address; }
    QCheckBox& GetWebPageBox() { return m_webPage; }
    QLineEdit& GetIconEdit() { return m_icon; }
    QComboBox& GetFolderCombo() { return m_folder; }
    QListWidget& GetStreamList() { return m_streams; }
    const QLabel& GetStatusLine() const { return m_status; }
    CMyOwnButton& GetSaveButton() { return m_btnSave; }
    CMyOwnButton& GetCancelButton() { return m_btnCancel; }
    CMyOwnButton& GetAddAllButton() { return m_btnAddAll; }
    bool IsProbing() const { return m_pRun != nullptr; }

    // Presses Save: checks the fields, then tries the address or saves.
    void Save();
    void reject() override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    // Keys typed on a button, which would swallow them, are the dialog's.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct CProbeRun;

    void SetUpLabel(QLabel& label, const char* pText, QWidget& buddy);
    void SetUpEdit(QLineEdit& edit, int nTop, const CMyString& strText, const char* pName);
    void SetUpFolders(const CMyString& strFolder, const std::vector<CMyString>& folders);
    void SetUpFields(const Fields& initial, const std::vector<CMyString>& folders);
    void SetUpStreamList();
    void SetUpButton(CMyOwnButton& button, const char* pCaption, int nId);
    void SetTabOrder();
    void LayOut();
    void ShowStatus(const CMyString& strText);
    // The fields as typed, tidied.
    Fields ReadFields() const;
    // Why the fields cannot be saved as they are; empty when they can.
    CMyString RefusalOf(const Fields& fields) const;
    bool IsSaveAnyway(const Fields& fields) const;
    void StartProbe(const Fields& fields);
    void StopProbe();
    void OnProbeDone(const std::shared_ptr<CProbeRun>& pRun, const CAddressProbe::Result& result);
    void OfferStreams(const CPlaylistReader::Result& playlist);
    void OnStreamPicked(int nRow);
    void AddAll();
    // Saves the fields and closes the dialog; false, with the reason shown, when they cannot be saved.
    bool Accept(const Fields& fields);
    // The user changed what was tried: any result about the old text is void.
    void OnFieldsEdited();
    // The dialog's button that has the focus, or null.
    CMyOwnButton* FocusedButton();
    // Presses a button when the key does so; false for any other key.
    bool PressKey(const QKeyEvent& key);

    COLORREF m_crGradientTop;
    COLORREF m_crGradientBottom;
    COLORREF m_crText;
    QLabel m_nameLabel;
    QLineEdit m_name;
    QLabel m_addressLabel;
    QLineEdit m_address;
    QCheckBox m_webPage;
    QLabel m_iconLabel;
    QLineEdit m_icon;
    QLabel m_folderLabel;
    QComboBox m_folder;
    QLabel m_status;
    QListWidget m_streams;
    CMyOwnButton m_btnAddAll;
    CMyOwnButton m_btnSave;
    CMyOwnButton m_btnCancel;
    ProbeFunction m_probe;
    std::shared_ptr<CProbeRun> m_pRun;
    // The playlist offered, and whether the name came from a pick of it.
    std::vector<CPlaylistEntry> m_offered;
    bool m_bNameFromPick = false;
    // Nothing usable answered at this address: the next Save keeps it.
    CMyString m_strDeadAddress;
    bool m_bDeadWeb = false;
    Fields m_saved;
    std::vector<CPlaylistEntry> m_allEntries;
};
