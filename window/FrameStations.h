// CFrameStations: what the user does with their own stations from the main
// window. It gives the station tree its menu (add, edit and remove stations
// and folders of My Stations, add the playing station, import a playlist from
// a file or an address, export a folder as M3U), runs the station dialog, and
// runs imports on a worker with their progress and outcome in the status
// line. Playlists opened from outside the window (the command line, the
// desktop, a drop) come here too, and wait until the catalogue has loaded.
// Imports run one at a time, the others waiting their turn. Not copyable.
#pragma once

#include "catalogue/PlaylistImport.h"
#include "util/MyString.h"

#include <QPoint>
#include <deque>
#include <functional>
#include <memory>

class CMainFrame;
class CMyStations;
class CStationFolder;
struct CCatalogItem;

class CFrameStations
{
public:
    // The menu's commands.
    enum Command
    {
        kAddStation = 1,
        kAddPlaying,
        kNewFolder,
        kEdit,
        kRemove,
        kImportFile,
        kImportAddress,
        kExport
    };

    // Asks for a line of text; false when the user cancels.
    using TextPrompt =
        std::function<bool(const CMyString& strTitle, const CMyString& strLabel, CMyString& strText)>;
    // Asks for a file to open (bSave false) or to write; empty when cancelled.
    using FilePrompt = std::function<CMyString(bool bSave, const CMyString& strSuggested)>;
    // Runs the station dialog from the given fields; false when cancelled.
    // On success the fields hold the station, or entries the whole playlist
    // the user chose to add.
    struct StationForm;
    using StationPrompt = std::function<bool(StationForm& form)>;

    static constexpr int kOutcomeMs = 10000;
    static constexpr char kImportingText[] = "Importing stations\u2026";
    static constexpr char kCannotImportText[] = "The playlist could not be imported:\n";
    static constexpr char kCannotExportText[] = "The stations could not be written to the file.";
    static constexpr char kRemoveFolderText[] = "Remove the folder and every station in it?";

    explicit CFrameStations(CMainFrame& frame);
    ~CFrameStations();
    CFrameStations(const CFrameStations&) = delete;
    CFrameStations& operator=(const CFrameStations&) = delete;

    // Gives the tree its menu; call once the panes exist.
    void Install();
    // Runs the playlists that waited for the catalogue.
    void OnCatalogueLoaded();
    // Imports a playlist file or address into My Stations and selects it.
    void Open(const CMyString& strFileOrAddress);
    void ShowMenu(const QPoint& globalPosition);
    // Does what the menu's command does, for the selected row.
    void Run(int nCommand);
    // Whether an import runs or waits.
    bool IsImporting() const { return m_pImport != nullptr || !m_waiting.empty(); }

    void SetTextPrompt(TextPrompt prompt) { m_textPrompt = std::move(prompt); }
    void SetFilePrompt(FilePrompt prompt) { m_filePrompt = std::move(prompt); }
    void SetStationPrompt(StationPrompt prompt) { m_stationPrompt = std::move(prompt); }

private:
    CMyStations* Mine() const;
    CCatalogItem* Selected() const;
    // The folder of My Stations the selection is in (the top when it is not).
    CStationFolder* TargetFolder() const;
    void EditStation(CCatalogItem* pStation);
    void AddPlayingStation();
    void NewFolder();
    void Remove();
    void ImportFile();
    void ImportAddress();
    void Export();
    void StartNextImport();
    void OnImportProgress(int nPerMille);
    void OnImportDone(CPlaylistImport::Result& result);
    void ShowOutcome(const CMyString& strText);
    void Select(CCatalogItem* pRecord);
    int Tell(const CMyString& strText, unsigned uType = 0);
    bool AskText(const CMyString& strTitle, const CMyString& strLabel, CMyString& strText);
    CMyString AskFile(bool bSave, const CMyString& strSuggested);
    bool AskStation(StationForm& form);

    CMainFrame& m_frame;
    bool m_bLoaded = false;
    std::deque<CMyString> m_waiting;
    std::unique_ptr<CPlaylistImport> m_pImport;
    CMyString m_strImporting;
    // Counts outcomes, so that an old one's timer leaves a newer one alone.
    unsigned m_uOutcome = 0;
    TextPrompt m_textPrompt;
    FilePrompt m_filePrompt;
    StationPrompt m_stationPrompt;
};

struct CFrameStations::StationForm
{
    CMyString strName;
    CMyString strAddress;
    CMyString strIconAddress;
    CMyString strFolder;
    int32_t nWeb = 0;
    std::vector<CMyString> folders;
    std::vector<CPlaylistEntry> entries;
};
