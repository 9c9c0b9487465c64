/*
 * Handles My Stations from the main window: the tree's context menu, the station and text dialogs,
 * and playlist imports. ShowMenu builds the menu from the selection and passes the chosen id to
 * Run, which dispatches to one handler per command; each handler works on CMyStations through Mine
 * and selects what it made. Open queues playlist files and addresses, and StartNextImport runs
 * them one at a time on CPlaylistImport once OnCatalogueLoaded has run. OnImportDone adds the
 * result and then starts the next import.
 */
#include "window/FrameStations.h"

#include "catalogue/FolderEntries.h"
#include "catalogue/FolderTreeView.h"
#include "catalogue/MyStations.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"
#include "platform/QtText.h"
#include "playlist/PlaylistReader.h"
#include "skin/MenuXP.h"
#include "skin/MenuXPText.h"
#include "util/CaptionPath.h"
#include "window/MainFrame.h"
#include "window/RavelinView.h"
#include "window/StationDlg.h"
#include "window/TextPromptDlg.h"

#include <QFileDialog>
#include <QLocale>
#include <QTimer>

namespace {

// Passed to ShowMessage, and its answer compared with kYes, only when removing a folder.
constexpr unsigned kYesNo = 4;
constexpr int kYes = 6;
constexpr char kPlaylistFilter[] = "Playlists (*.m3u *.m3u8 *.pls *.xspf);;All files (*)";

// Formats the number with English digit grouping and picks the singular or plural noun: 1 gives "1
// station imported", and 1234 gives "1,234 stations imported".
CMyString Counted(uint64_t nCount, const char* pOne, const char* pMany)
{
    CMyString strText = FromQString(QLocale(QLocale::English).toString(static_cast<qulonglong>(nCount)));
    strText += " ";
    strText += nCount == 1 ? pOne : pMany;
    return strText;
}

} // namespace

CFrameStations::CFrameStations(CMainFrame& frame) : m_frame(frame) {}

CFrameStations::~CFrameStations() = default;

void CFrameStations::Install()
{
    if (CFolderTreeView* pTree = m_frame.GetTree()) {
        // The tree calls back with the global point of the click.
        pTree->SetMenuHandler([this](const QPoint& position) { ShowMenu(position); });
    }
}

void CFrameStations::OnCatalogueLoaded()
{
    // Imports requested before this point only wait in the queue; this flag lets them start.
    m_bLoaded = true;
    StartNextImport();
}

void CFrameStations::Open(const CMyString& strFileOrAddress)
{
    // An empty value is ignored, so a cancelled prompt queues nothing.
    if (strFileOrAddress.IsEmpty()) {
        return;
    }
    // Queued even before the catalogue loads; StartNextImport starts it once it can.
    m_waiting.push_back(strFileOrAddress);
    StartNextImport();
}

CMyStations* CFrameStations::Mine() const
{
    CFolderTreeView* pTree = m_frame.GetTree();
    // Returns null while the tree is missing or My Stations is not attached, and every command
    // then does nothing.
    if (pTree == nullptr || !pTree->GetCatalogue().GetMyStations().IsAttached()) {
        return nullptr;
    }
    return &pTree->GetCatalogue().GetMyStations();
}

CCatalogItem* CFrameStations::Selected() const
{
    CFolderTreeView* pTree = m_frame.GetTree();
    return pTree != nullptr ? pTree->GetSelectedItem() : nullptr;
}

CStationFolder* CFrameStations::TargetFolder() const
{
    CMyStations* pMine = Mine();
    if (pMine == nullptr) {
        return nullptr;
    }
    CStationFolder* pFolder = pMine->FolderOf(Selected());
    // A selection outside My Stations, or no selection, falls back to the root folder.
    return pFolder != nullptr ? pFolder : pMine->GetRoot();
}

void CFrameStations::ShowMenu(const QPoint& globalPosition)
{
    CMyStations* pMine = Mine();
    if (pMine == nullptr) {
        return;
    }
    const CCatalogItem* pSelected = Selected();
    // The root folder counts as not owned here, so Edit and Remove stay greyed for it.
    const bool bMine = pMine->Owns(pSelected) && pSelected != &pMine->GetRoot()->GetRecord();
    const bool bPlaying = m_frame.GetView() != nullptr && m_frame.GetView()->GetStation().CanPlay();
    CMenuXP menu;
    menu.CreatePopupMenu();
    menu.SetMenuStyle(1);
    const auto add = [&menu](int nId, const char* pText, bool bEnabled) {
        menu.AppendItem(bEnabled ? 0 : CMenuXP::kGrayed, new CMenuXPText(nId, pText));
    };
    add(kAddStation, "Add a station\u2026", true);
    add(kAddPlaying, "Add the playing station to My Stations", bPlaying);
    add(kNewFolder, "New folder\u2026", true);
    menu.AppendSeparator();
    add(kEdit, pSelected != nullptr && pSelected->IsFolder() ? "Rename\u2026" : "Edit\u2026", bMine);
    add(kRemove, "Remove", bMine);
    menu.AppendSeparator();
    add(kImportFile, "Import a playlist file\u2026", true);
    add(kImportAddress, "Import a playlist address\u2026", true);
    add(kExport, "Export as M3U\u2026", pSelected != nullptr);
    // Blocks until the menu closes; any returned id outside the commands falls to Run's default
    // case.
    Run(menu.TrackPopupMenu(globalPosition, m_frame.GetTree()));
    menu.DestroyMenu();
}

void CFrameStations::Run(int nCommand)
{
    // Checked once here so that the handlers can dereference Mine without checking again.
    if (Mine() == nullptr) {
        return;
    }
    switch (nCommand) {
    case kAddStation:
        EditStation(nullptr);
        break;
    case kAddPlaying:
        AddPlayingStation();
        break;
    case kNewFolder:
        NewFolder();
        break;
    case kEdit:
        EditStation(Selected());
        break;
    case kRemove:
        Remove();
        break;
    case kImportFile:
        ImportFile();
        break;
    case kImportAddress:
        ImportAddress();
        break;
    case kExport:
        Export();
        break;
    default:
        break;
    }
}

// A folder is renamed; a station (or none, for a new one) goes through the dialog.
void CFrameStations::EditStation(CCatalogItem* pStation)
{
    CMyStations& mine = *Mine();
    // A station from outside My Stations cannot be edited.
    if (pStation != nullptr && !mine.Owns(pStation)) {
        return;
    }
    if (pStation != nullptr && pStation->IsFolder()) {
        CStationFolder* pFolder = mine.FolderOf(pStation);
        CMyString strName = pFolder->GetName();
        // The root cannot be renamed, and a cancelled prompt leaves the name as it was.
        if (pFolder != mine.GetRoot() && AskText("Rename the folder", "Name:", strName)) {
            mine.RenameFolder(*pFolder, strName);
        }
        return;
    }
    StationForm form;
    // The dialog opens on the selection's folder, given as a path below the root.
    CStationFolder* pFolder = TargetFolder();
    form.strFolder = pFolder->PathBelow(mine.GetRoot());
    form.folders = mine.GetFolderPaths();
    if (pStation != nullptr) {
        form.strName = pStation->m_strCaption;
        form.strAddress = pStation->m_strAddress;
        form.strIconAddress = pStation->m_strIconAddress;
        form.nWeb = pStation->m_nWeb;
    }
    if (!AskStation(form)) {
        return;
    }
    CStationFolder* pInto = mine.FolderAt(form.strFolder);
    // The dialog returned a whole playlist: each entry is added to the chosen folder, and the
    // first one added is selected.
    if (!form.entries.empty()) {
        CCatalogItem* pFirst = nullptr;
        for (const CPlaylistEntry& entry : form.entries) {
            CCatalogItem* pAdded = mine.AddStation(*pInto, entry);
            pFirst = pFirst != nullptr ? pFirst : pAdded;
        }
        Select(pFirst);
        return;
    }
    CPlaylistEntry entry;
    entry.strTitle = form.strName;
    entry.strAddress = form.strAddress;
    entry.strLogo = form.strIconAddress;
    entry.nWeb = form.nWeb;
    if (pStation == nullptr) {
        pStation = mine.AddStation(*pInto, entry);
    } else {
        // The folder chosen in the dialog is passed along with the new fields.
        mine.UpdateStation(*pStation, entry, *pInto);
    }
    Select(pStation);
}

void CFrameStations::AddPlayingStation()
{
    const CRavelinView* pView = m_frame.GetView();
    if (pView == nullptr || !pView->GetStation().CanPlay()) {
        return;
    }
    CPlaylistEntry entry;
    // Only the last level of the caption path becomes the title, and the station always goes into
    // the root.
    entry.strTitle = CCaptionPath::LastLevel(pView->GetStation().m_strName);
    entry.strAddress = pView->GetStation().m_strAddress;
    entry.nWeb = pView->GetStation().m_nWeb;
    Select(Mine()->AddStation(*Mine()->GetRoot(), entry));
}

void CFrameStations::NewFolder()
{
    CMyString strName = "New folder";
    // A cancelled prompt or an empty name adds nothing; otherwise the folder goes into the
    // selection's folder.
    if (AskText("New folder", "Name:", strName) && !strName.IsEmpty()) {
        CStationFolder* pFolder = Mine()->AddFolder(*TargetFolder(), strName);
        Select(&pFolder->GetRecord());
    }
}

void CFrameStations::Remove()
{
    CCatalogItem* pRecord = Selected();
    if (pRecord == nullptr || !Mine()->Owns(pRecord)) {
        return;
    }
    // Only folders ask for confirmation; a station is removed without a question.
    if (pRecord->IsFolder() && Tell(kRemoveFolderText, kYesNo) != kYes) {
        return;
    }
    Mine()->Remove(*pRecord);
}

void CFrameStations::ImportFile()
{
    const CMyString strFile = AskFile(false, CMyString());
    if (!strFile.IsEmpty()) {
        Open(strFile);
    }
}

void CFrameStations::ImportAddress()
{
    CMyString strAddress;
    if (AskText("Import a playlist", "Address of the playlist:", strAddress)) {
        // Trimmed so that stray spaces do not end up in the address; an all-space entry becomes
        // empty, and Open ignores it.
        strAddress.Trim();
        Open(strAddress);
    }
}

void CFrameStations::Export()
{
    CFolderTreeView* pTree = m_frame.GetTree();
    const CCatalogItem* pRecord = Selected();
    if (pTree == nullptr || pRecord == nullptr) {
        return;
    }
    CMyString strSuggested = pRecord->m_strCaption;
    strSuggested += ".m3u";
    const CMyString strFile = AskFile(true, strSuggested);
    if (strFile.IsEmpty()) {
        return;
    }
    const CCatalogue& catalogue = pTree->GetCatalogue();
    // WriteM3u receives all the records plus the index of the selected one.
    const intptr_t nIndex = catalogue.GetRecordIndex(pRecord->m_hTreeItem);
    const std::string strText =
        CFolderEntries::WriteM3u(catalogue.GetRecords(), static_cast<uint32_t>(nIndex));
    // The file is written through CAtomicFile, and a failed write shows a message box.
    if (!CAtomicFile::Write(strFile, strText)) {
        Tell(kCannotExportText);
    }
}

void CFrameStations::StartNextImport()
{
    // Waits while the catalogue has not loaded, another import runs, nothing is queued, or My
    // Stations is absent; OnCatalogueLoaded, Open and the end of each import all call here again.
    if (!m_bLoaded || m_pImport != nullptr || m_waiting.empty() || Mine() == nullptr) {
        return;
    }
    m_strImporting = m_waiting.front();
    m_waiting.pop_front();
    qCDebug(lcUser, "importing %s", m_strImporting.GetText());
    m_pImport =
        std::make_unique<CPlaylistImport>([this](int nPerMille) { OnImportProgress(nPerMille); },
                                          [this](CPlaylistImport::Result& result) { OnImportDone(result); });
    // The progress notice appears at zero before the worker's first report.
    OnImportProgress(0);
    m_pImport->Start(m_strImporting);
}

void CFrameStations::OnImportProgress(int nPerMille)
{
    if (CRavelinView* pView = m_frame.GetView()) {
        pView->SetNotice(kImportingText, nPerMille);
    }
}

void CFrameStations::OnImportDone(CPlaylistImport::Result& result)
{
    // The import object goes after this call: its worker is done.
    QTimer::singleShot(0, m_frame.GetView(), [this] {
        m_pImport.reset();
        // Starts the next import only after the finished one is gone, because StartNextImport
        // needs m_pImport to be null.
        StartNextImport();
    });
    CMyStations* pMine = Mine();
    // A failure shows both a short outcome in the status line and the error text in a message box.
    if (result.pFolder == nullptr || pMine == nullptr) {
        ShowOutcome("Nothing was imported");
        CMyString strText = kCannotImportText;
        strText += result.strError;
        Tell(strText);
        return;
    }
    CCatalogItem* pSelect = nullptr;
    // A playlist of a single station is added to the root as a plain station, not as a folder
    // holding it.
    if (result.bSingleStation) {
        CPlaylistEntry entry;
        const CCatalogItem& station = *result.pFolder->GetStations().front();
        entry.strTitle = station.m_strCaption;
        entry.strAddress = station.m_strAddress;
        entry.nWeb = station.m_nWeb;
        pSelect = pMine->AddStation(*pMine->GetRoot(), entry);
    } else {
        // Otherwise the imported folder is moved under the root, and its record is selected.
        pSelect = &pMine->Adopt(*pMine->GetRoot(), std::move(result.pFolder))->GetRecord();
    }
    // For example, 12 stations and 3 skipped lines give "12 stations imported, 3 lines skipped";
    // the skipped part is left out when nothing was skipped.
    CMyString strOutcome = Counted(result.nStations, "station imported", "stations imported");
    if (result.nSkipped > 0) {
        strOutcome += ", ";
        strOutcome += Counted(result.nSkipped, "line skipped", "lines skipped");
    }
    ShowOutcome(strOutcome);
    Select(pSelect);
    // The playlist's groups show at once; their stations when opened.
    if (CFolderTreeView* pTree = m_frame.GetTree(); pTree != nullptr && pSelect->IsFolder()) {
        pTree->expand(pTree->GetModel().IndexOf(pSelect->m_hTreeItem));
    }
}

void CFrameStations::ShowOutcome(const CMyString& strText)
{
    CRavelinView* pView = m_frame.GetView();
    if (pView == nullptr) {
        return;
    }
    pView->SetNotice(strText);
    // Each outcome gets a fresh number, and only the newest one's timer may clear the notice.
    const unsigned uOutcome = ++m_uOutcome;
    QTimer::singleShot(kOutcomeMs, pView, [this, pView, uOutcome] {
        // While an import runs, the notice shows that import's progress, so the timer leaves it in
        // place.
        if (uOutcome == m_uOutcome && m_pImport == nullptr) {
            pView->ClearNotice();
        }
    });
}

void CFrameStations::Select(CCatalogItem* pRecord)
{
    if (CFolderTreeView* pTree = m_frame.GetTree()) {
        pTree->SelectRecord(pRecord);
    }
}

int CFrameStations::Tell(const CMyString& strText, unsigned uType)
{
    // Returns ShowMessage's answer; uType defaults to 0.
    return m_frame.GetCommands().ShowMessage(strText, uType);
}

bool CFrameStations::AskText(const CMyString& strTitle, const CMyString& strLabel, CMyString& strText)
{
    // An injected prompt, when set, replaces the dialog; AskFile and AskStation work the same way.
    if (m_textPrompt) {
        return m_textPrompt(strTitle, strLabel, strText);
    }
    return CTextPromptDlg::Ask(&m_frame, strTitle, strLabel, strText);
}

CMyString CFrameStations::AskFile(bool bSave, const CMyString& strSuggested)
{
    if (m_filePrompt) {
        return m_filePrompt(bSave, strSuggested);
    }
    const QString strFilter = QString::fromLatin1(kPlaylistFilter);
    const QString strFile =
        bSave
            ? QFileDialog::getSaveFileName(&m_frame, QStringLiteral("Export as M3U"), ToQString(strSuggested),
                                           QStringLiteral("M3U playlists (*.m3u *.m3u8)"))
            : QFileDialog::getOpenFileName(&m_frame, QStringLiteral("Import a playlist file"), QString(),
                                           strFilter);
    // Empty when the user cancels the file dialog.
    return FromQString(strFile);
}

bool CFrameStations::AskStation(StationForm& form)
{
    if (m_stationPrompt) {
        return m_stationPrompt(form);
    }
    // Copies the form into the dialog's fields and, once the dialog is accepted, copies them back
    // along with every entry the dialog returns.
    CStationDlg::Fields fields;
    fields.strName = form.strName;
    fields.strAddress = form.strAddress;
    fields.strIconAddress = form.strIconAddress;
    fields.strFolder = form.strFolder;
    fields.nWeb = form.nWeb;
    CStationDlg dialog(&m_frame, fields, form.folders);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    fields = dialog.GetFields();
    form.strName = fields.strName;
    form.strAddress = fields.strAddress;
    form.strIconAddress = fields.strIconAddress;
    form.strFolder = fields.strFolder;
    form.nWeb = fields.nWeb;
    form.entries = dialog.GetAllEntries();
    return true;
}
