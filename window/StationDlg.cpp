/*
 * Builds and runs the dialog for adding or editing a station. The constructor lays out skinned
 * fields, a hidden playlist list and three owner-drawn buttons in dialog units. Save reads and
 * tidies the fields and refuses bad ones through RefusalOf. Otherwise it accepts at once when the
 * address was already found dead, or it starts a probe on a detached thread. The result comes back
 * through a queued call to OnProbeDone, which accepts, marks the address dead or offers the
 * playlist's stations. Dialog and worker share one CProbeRun, and StopProbe cuts the worker off.
 * Editing the address or ticking the box voids any probe, dead mark or offered list.
 */
#include "window/StationDlg.h"

#include "media/engine/StreamAddress.h"
#include "platform/Logging.h"
#include "platform/QtText.h"
#include "playlist/PlaylistReader.h"
#include "skin/ColourConvert.h"
#include "skin/DialogUnits.h"
#include "skin/SkinDraw.h"
#include "skin/SkinFont.h"
#include "skin/SkinInfo.h"
#include "util/WebAddress.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QStringList>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The template, in dialog units.
constexpr int kWidth = 260;
constexpr int kLabelLeft = 7;
constexpr int kLabelWidth = 50;
constexpr int kFieldLeft = 60;
constexpr int kFieldWidth = 193;
constexpr int kFieldHeight = 12;
constexpr int kNameTop = 8;
constexpr int kAddressTop = 24;
constexpr int kWebPageTop = 40;
constexpr int kIconTop = 54;
constexpr int kFolderTop = 70;
constexpr QRect kStatusRect(7, 88, 246, 18);
// The list starts here; while it is hidden the buttons take its place at this same top.
constexpr int kListTop = 110;
constexpr int kListHeight = 72;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kMargin = 7;

// A playlist may hold two million stations; the list shows the first ones.
constexpr size_t kMaxListed = 1000;

// nHeight defaults to a one-line edit; the folder combo and the web-page box pass their own
// heights.
QRect FieldRect(int nTop, int nHeight = kFieldHeight)
{
    return CDialogUnits::ToPixels(QRect(kFieldLeft, nTop, kFieldWidth, nHeight));
}

// The palette is taken by value, so the widget keeps its own palette until the caller sets the
// returned copy.
QPalette WithText(QPalette palette, COLORREF crText)
{
    palette.setColor(QPalette::WindowText, ToQColor(crText));
    return palette;
}

// "News/Local" from " News / /Local/": each level trimmed, empty ones dropped.
CMyString TidyFolder(const QString& strTyped)
{
    QStringList levels;
    // Input made only of slashes and blanks gives an empty string, which Fields reads as the top
    // of My Stations.
    for (const QString& strLevel : strTyped.split('/')) {
        if (!strLevel.trimmed().isEmpty())
            levels << strLevel.trimmed();
    }
    return FromQString(levels.join('/'));
}

// Wraps the static probe so that the constructor can store it in m_probe as the default
// ProbeFunction.
CAddressProbe::Result ProbeForReal(const CMyString& strAddress, bool bWebPage, const std::atomic<bool>* pStop)
{
    return CAddressProbe::Probe(strAddress, bWebPage, pStop);
}

} // namespace

// What the dialog and the worker of one probe share. The worker posts the
// result only under the lock and only while the dialog still listens, so it
// never posts to a dialog being destroyed; a result the dialog has stopped
// waiting for is dropped.
struct CStationDlg::CProbeRun
{
    // Handed to the probe as pStop; StopProbe sets it so that a probe which checks it can end
    // early, since the worker is never joined.
    std::atomic<bool> bStop{false};
    // Guards pDialog between StopProbe on the dialog's thread and the worker's post.
    std::mutex mutex;
    // Nulled by StopProbe; the worker posts only while it is still set.
    CStationDlg* pDialog = nullptr;
};

CStationDlg::CStationDlg(QWidget* pParent, const Fields& initial, const std::vector<CMyString>& folders)
    : QDialog(pParent), m_nameLabel(this), m_name(this), m_addressLabel(this), m_address(this),
      m_webPage(this), m_iconLabel(this), m_icon(this), m_folderLabel(this), m_folder(this), m_status(this),
      m_streams(this), m_btnAddAll(this), m_btnSave(this), m_btnCancel(this), m_probe(ProbeForReal)
{
    const CSkinInfo& skin = GetSkinInfo();
    m_crGradientTop = skin.m_crDialogGradientTop;
    m_crGradientBottom = skin.m_crDialogGradientBottom;
    m_crText = skin.m_crDialogText;
    // An empty initial address means a new station; focus then starts on the address, and for an
    // edit it starts on the name.
    setWindowTitle(initial.strAddress.IsEmpty() ? QStringLiteral("Add a Station")
                                                : QStringLiteral("Edit Station"));
    setModal(true);
    setFont(MakeSkinFont("MS Sans Serif", -11, 400));
    SetUpFields(initial, folders);
    SetUpStreamList();
    SetUpButton(m_btnAddAll, "Add all", kAddAllId);
    SetUpButton(m_btnSave, kSaveText, kSaveId);
    SetUpButton(m_btnCancel, "Cancel", kCancelId);
    // Add all stays hidden until a probe finds a playlist.
    m_btnAddAll.hide();
    SetTabOrder();
    // Sizes the dialog for the hidden list, so it starts at its short height.
    LayOut();
    (initial.strAddress.IsEmpty() ? m_address : m_name).setFocus();
}

// StopProbe clears the worker's pointer to this dialog under the lock, so a result that arrives
// later is never posted here.
CStationDlg::~CStationDlg()
{
    StopProbe();
}

void CStationDlg::SetUpLabel(QLabel& label, const char* pText, QWidget& buddy)
{
    label.setText(QString::fromUtf8(pText));
    label.setBuddy(&buddy);
    label.setPalette(WithText(label.palette(), m_crText));
    label.setAutoFillBackground(false);
    const QRect field = buddy.geometry();
    // The label's top is taken from its buddy's geometry, plus 2 dialog units. The buddy must
    // therefore be placed first, which is why SetUpFields sets up the labels last.
    label.setGeometry(CDialogUnits::ToPixelsX(kLabelLeft), field.top() + CDialogUnits::ToPixelsY(2),
                      CDialogUnits::ToPixelsX(kLabelWidth), CDialogUnits::ToPixelsY(9));
}

void CStationDlg::SetUpEdit(QLineEdit& edit, int nTop, const CMyString& strText, const char* pName)
{
    edit.setGeometry(FieldRect(nTop));
    edit.setText(ToQString(strText));
    edit.setAccessibleName(pName);
}

void CStationDlg::SetUpFolders(const CMyString& strFolder, const std::vector<CMyString>& folders)
{
    m_folder.setGeometry(FieldRect(kFolderTop, kFieldHeight + 1));
    m_folder.setEditable(true);
    // A typed folder is not added to the list; ReadFields reads it through currentText.
    m_folder.setInsertPolicy(QComboBox::NoInsert);
    for (const CMyString& strName : folders)
        m_folder.addItem(ToQString(strName));
    m_folder.setCurrentText(ToQString(strFolder));
    m_folder.lineEdit()->setPlaceholderText("The top of My Stations");
    m_folder.setAccessibleName("Folder");
}

void CStationDlg::SetUpFields(const Fields& initial, const std::vector<CMyString>& folders)
{
    SetUpEdit(m_name, kNameTop, initial.strName, "Name");
    m_name.setPlaceholderText("Taken from the address when left empty");
    SetUpEdit(m_address, kAddressTop, initial.strAddress, "Address");
    m_address.setAccessibleDescription("The stream's address, or the web page's when Web page is ticked");
    m_webPage.setGeometry(FieldRect(kWebPageTop, 10));
    m_webPage.setText("&Web page");
    m_webPage.setChecked(initial.nWeb != 0);
    m_webPage.setAccessibleName("Web page");
    m_webPage.setPalette(WithText(m_webPage.palette(), m_crText));
    SetUpEdit(m_icon, kIconTop, initial.strIconAddress, "Icon address");
    m_icon.setPlaceholderText("Optional: the address of a picture");
    SetUpFolders(initial.strFolder, folders);
    // These run after every field has its geometry, because SetUpLabel aligns each label with its
    // buddy's top.
    SetUpLabel(m_nameLabel, "&Name:", m_name);
    SetUpLabel(m_addressLabel, "&Address:", m_address);
    SetUpLabel(m_iconLabel, "&Icon:", m_icon);
    SetUpLabel(m_folderLabel, "&Folder:", m_folder);
    m_status.setGeometry(CDialogUnits::ToPixels(kStatusRect));
    m_status.setTextFormat(Qt::PlainText);
    m_status.setWordWrap(true);
    m_status.setAccessibleName("Status");
    m_status.setPalette(WithText(m_status.palette(), m_crText));
    // Only a change of what was tried voids the try; the name, icon and folder
    // are read when the station is saved.
    connect(&m_address, &QLineEdit::textEdited, this, &CStationDlg::OnFieldsEdited);
    // textEdited and clicked fire only on the user's own edits, not on setText or setChecked. A
    // pick that rewrites these fields therefore does not void the offered list.
    connect(&m_webPage, &QCheckBox::clicked, this, &CStationDlg::OnFieldsEdited);
    // A name the user types stops later picks from replacing it.
    connect(&m_name, &QLineEdit::textEdited, this, [this] { m_bNameFromPick = false; });
}

// The playlist's stations, in the station tree's colours.
void CStationDlg::SetUpStreamList()
{
    const CSkinInfo& skin = GetSkinInfo();
    QPalette palette = m_streams.palette();
    palette.setColor(QPalette::Base, ToQColor(skin.m_crTreeBg));
    palette.setColor(QPalette::Text, ToQColor(skin.m_crTreeText));
    palette.setColor(QPalette::Highlight, ToQColor(skin.m_crTreeSelectedBg));
    palette.setColor(QPalette::HighlightedText, ToQColor(skin.m_crTreeSelectedText));
    m_streams.setPalette(palette);
    m_streams.setAccessibleName("Stations of the playlist");
    m_streams.setSelectionMode(QAbstractItemView::SingleSelection);
    m_streams.hide();
    // This also fires for setCurrentRow(0) in OfferStreams. When clear empties the list it can
    // report row -1, which OnStreamPicked ignores.
    connect(&m_streams, &QListWidget::currentRowChanged, this, &CStationDlg::OnStreamPicked);
}

void CStationDlg::SetUpButton(CMyOwnButton& button, const char* pCaption, int nId)
{
    // Created at a 1×1 placeholder; LayOut gives the real geometry.
    button.Create(pCaption, QRect(0, 0, 1, 1), this, nId);
    button.SetType(2);
    button.SetGradient(true);
    button.SetGradientInversion(0);
    button.SetColors(GetSkinInfo().m_toolbarButtons);
    // Tab reaches the button; the keys that press it are read by the dialog.
    button.setFocusPolicy(Qt::StrongFocus);
    // Key presses on the button go to eventFilter and then PressKey, so Return and Space act as
    // the dialog decides.
    button.installEventFilter(this);
    // Any id other than Save and Add all rejects, which is the Cancel button's path.
    connect(&button, &QAbstractButton::clicked, this, [this, nId] {
        if (nId == kSaveId)
            Save();
        else if (nId == kAddAllId)
            AddAll();
        else
            reject();
    });
}

void CStationDlg::SetTabOrder()
{
    const std::vector<QWidget*> order = {&m_name,    &m_address,   &m_webPage, &m_icon,     &m_folder,
                                         &m_streams, &m_btnAddAll, &m_btnSave, &m_btnCancel};
    // Chains each widget to the next in the listed order.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The buttons sit below the status line, or below the playlist while it shows.
void CStationDlg::LayOut()
{
    // Hidden list: buttons at 110 and a dialog 110+14+7 = 131 dialog units high. Shown list:
    // buttons at 110+72+7 = 189 and a height of 210.
    const int nButtonsTop = m_streams.isHidden() ? kListTop : kListTop + kListHeight + kMargin;
    m_streams.setGeometry(
        CDialogUnits::ToPixels(QRect(kMargin, kListTop, kWidth - 2 * kMargin, kListHeight)));
    // Buttons go right to left: Cancel at 260−7−50 = 203, Save at 146, Add all at 89.
    int nLeft = kWidth - kMargin - kButtonWidth;
    for (CMyOwnButton* pButton : {&m_btnCancel, &m_btnSave, &m_btnAddAll}) {
        pButton->setGeometry(CDialogUnits::ToPixels(QRect(nLeft, nButtonsTop, kButtonWidth, kButtonHeight)));
        nLeft -= kButtonWidth + kMargin;
    }
    setFixedSize(CDialogUnits::ToPixels(QSize(kWidth, nButtonsTop + kButtonHeight + kMargin)));
}

// Besides setting the text, it logs non-empty text and raises NameChanged so that screen readers
// announce the new status. Empty text clears the line without logging.
void CStationDlg::ShowStatus(const CMyString& strText)
{
    m_status.setText(ToQString(strText));
    if (!strText.IsEmpty())
        qCDebug(lcUser, "station dialog: \"%s\"", strText.GetText());
    QAccessibleEvent event(&m_status, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

CStationDlg::Fields CStationDlg::ReadFields() const
{
    Fields fields;
    fields.strName = FromQString(m_name.text().trimmed());
    fields.strAddress = FromQString(m_address.text().trimmed());
    fields.strIconAddress = FromQString(m_icon.text().trimmed());
    fields.strFolder = TidyFolder(m_folder.currentText());
    fields.nWeb = m_webPage.isChecked() ? 1 : 0;
    return fields;
}

// The first failing check wins, so only one reason shows: empty address, then the gate that
// matches the web-page box, then the icon.
CMyString CStationDlg::RefusalOf(const Fields& fields) const
{
    if (fields.strAddress.IsEmpty())
        return kNoAddressText;
    if (fields.nWeb != 0 && !IsWebPageAddress(fields.strAddress))
        return CAddressProbe::kCannotShowText;
    if (fields.nWeb == 0 && !CStreamAddress::IsPlayable(fields.strAddress))
        return CAddressProbe::kCannotPlayText;
    if (!fields.strIconAddress.IsEmpty() && !IsBrowserAddress(fields.strIconAddress))
        return kBadIconText;
    return "";
}

// True only when this exact address, with this state of the web-page box, was found dead by the
// last probe.
bool CStationDlg::IsSaveAnyway(const Fields& fields) const
{
    return !m_strDeadAddress.IsEmpty() && fields.strAddress == m_strDeadAddress &&
           (fields.nWeb != 0) == m_bDeadWeb;
}

void CStationDlg::Save()
{
    // Return on a field reaches Save through PressKey even while the buttons are disabled, so a
    // running probe makes Save do nothing.
    if (IsProbing())
        return;
    const Fields fields = ReadFields();
    const CMyString strRefusal = RefusalOf(fields);
    if (!strRefusal.IsEmpty()) {
        ShowStatus(strRefusal);
        (strRefusal == kBadIconText ? m_icon : m_address).setFocus();
        return;
    }
    if (IsSaveAnyway(fields))
        Accept(fields);
    else
        StartProbe(fields);
}

void CStationDlg::StartProbe(const Fields& fields)
{
    // Each probe gets a fresh run; comparing against m_pRun later tells the current result from
    // stale ones.
    auto pRun = std::make_shared<CProbeRun>();
    pRun->pDialog = this;
    m_pRun = pRun;
    ShowStatus(kTryingText);
    m_btnSave.setEnabled(false);
    m_btnAddAll.setEnabled(false);
    // The lambda captures its own copies of the probe function and the address, so the worker
    // reaches the dialog only through pRun.
    std::thread([pRun, probe = m_probe, strAddress = fields.strAddress, bWebPage = fields.nWeb != 0] {
        const CAddressProbe::Result result = probe(strAddress, bWebPage, &pRun->bStop);
        // The lock is held across the check and the post, so StopProbe cannot null pDialog in
        // between.
        std::lock_guard<std::mutex> lock(pRun->mutex);
        CStationDlg* pDialog = pRun->pDialog;
        if (pDialog != nullptr) {
            // Queued, so that OnProbeDone runs on the dialog's thread; pRun travels with the
            // result so a superseded run can be recognised.
            QMetaObject::invokeMethod(
                pDialog, [pDialog, pRun, result] { pDialog->OnProbeDone(pRun, result); },
                Qt::QueuedConnection);
        }
    }).detach();
}

void CStationDlg::StopProbe()
{
    if (m_pRun == nullptr)
        return;
    {
        // Once pDialog is null under the lock, the worker can no longer post.
        std::lock_guard<std::mutex> lock(m_pRun->mutex);
        m_pRun->pDialog = nullptr;
    }
    m_pRun->bStop = true;
    // Resetting the run makes IsProbing false and turns any later result for it stale.
    m_pRun.reset();
    m_btnSave.setEnabled(true);
    m_btnAddAll.setEnabled(true);
}

void CStationDlg::OnProbeDone(const std::shared_ptr<CProbeRun>& pRun, const CAddressProbe::Result& result)
{
    // Ignores a result from a run that was stopped or replaced.
    if (pRun != m_pRun)
        return;
    StopProbe();
    // The fields are read afresh rather than taken from the probe, so Accept checks them again.
    const Fields fields = ReadFields();
    switch (result.kind) {
    case CAddressProbe::Kind::Playlist:
        OfferStreams(result.playlist);
        break;
    case CAddressProbe::Kind::Dead:
        // Records the exact address and box state, so that the next Save passes IsSaveAnyway and
        // accepts without probing.
        m_strDeadAddress = fields.strAddress;
        m_bDeadWeb = fields.nWeb != 0;
        m_btnSave.SetWindowText(kSaveAnywayText);
        ShowStatus(result.strReason);
        break;
    // Any other kind of result accepts at once.
    default:
        Accept(fields);
        break;
    }
}

void CStationDlg::OfferStreams(const CPlaylistReader::Result& playlist)
{
    // All entries are kept for Add all, and list rows match their indices. Only the first 1000 are
    // listed: with 2500 entries, rows 0–999 show and the status names the limit.
    m_offered = playlist.entries;
    m_streams.clear();
    for (size_t i = 0; i < m_offered.size() && i < kMaxListed; ++i) {
        auto* pItem = new QListWidgetItem(ToQString(m_offered[i].strTitle), &m_streams);
        pItem->setToolTip(ToQString(m_offered[i].strAddress));
    }
    m_streams.show();
    m_btnAddAll.show();
    // Relayout after showing the list, so the buttons move below it and the dialog grows.
    LayOut();
    CMyString strStatus(kPickText);
    if (m_offered.size() > kMaxListed)
        strStatus += (" (the first " + std::to_string(kMaxListed) + " are listed)").c_str();
    ShowStatus(strStatus);
    // The first station stands picked, so that Save right away saves it.
    m_streams.setCurrentRow(0);
    m_streams.setFocus();
}

// The picked station replaces what was typed, and names a station that has no
// name yet (or only the name of an earlier pick).
void CStationDlg::OnStreamPicked(int nRow)
{
    // Rejects -1, which comes when there is no current row, and any row past the entries.
    if (nRow < 0 || static_cast<size_t>(nRow) >= m_offered.size())
        return;
    const CPlaylistEntry& entry = m_offered[static_cast<size_t>(nRow)];
    m_address.setText(ToQString(entry.strAddress));
    m_webPage.setChecked(entry.nWeb != 0);
    // m_bNameFromPick lets one pick's title replace another's, but not a name the user typed.
    if (m_name.text().trimmed().isEmpty() || m_bNameFromPick) {
        m_name.setText(ToQString(entry.strTitle));
        m_bNameFromPick = true;
    }
    // The logo fills the icon field only when that field is empty.
    if (m_icon.text().trimmed().isEmpty() && !entry.strLogo.IsEmpty())
        m_icon.setText(ToQString(entry.strLogo));
    // A newly picked address drops any dead mark and restores "Save".
    m_strDeadAddress.Empty();
    m_btnSave.SetWindowText(kSaveText);
}

void CStationDlg::AddAll()
{
    if (IsProbing() || m_offered.empty())
        return;
    // Set before Accept because accept() closes the dialog; cleared when refused, so GetAllEntries
    // stays empty.
    m_allEntries = m_offered;
    if (!Accept(ReadFields()))
        m_allEntries.clear();
}

// A field changed while waiting for a try could have become unsaveable.
bool CStationDlg::Accept(const Fields& fields)
{
    const CMyString strRefusal = RefusalOf(fields);
    if (!strRefusal.IsEmpty()) {
        ShowStatus(strRefusal);
        return false;
    }
    m_saved = fields;
    // An empty name is filled with the title derived from the address.
    if (m_saved.strName.IsEmpty())
        m_saved.strName = CPlaylistReader::TitleFromAddress(m_saved.strAddress);
    accept();
    return true;
}

void CStationDlg::OnFieldsEdited()
{
    // Read before StopProbe, which would clear it.
    const bool bWasProbing = IsProbing();
    StopProbe();
    // The status is cleared only when it showed something about the old text (trying, a dead
    // reason, a pick prompt); a refusal message stays.
    if (bWasProbing || !m_strDeadAddress.IsEmpty() || !m_offered.empty())
        ShowStatus("");
    m_strDeadAddress.Empty();
    m_btnSave.SetWindowText(kSaveText);
    // Removing the list also shrinks the dialog back to its short height.
    if (!m_offered.empty()) {
        m_offered.clear();
        m_streams.clear();
        m_streams.hide();
        m_btnAddAll.hide();
        LayOut();
    }
}

void CStationDlg::reject()
{
    // Stopping first lets no worker post to the closing dialog; Cancel, Escape and closing all
    // come through here.
    StopProbe();
    QDialog::reject();
}

CMyOwnButton* CStationDlg::FocusedButton()
{
    for (CMyOwnButton* pButton : {&m_btnAddAll, &m_btnSave, &m_btnCancel}) {
        if (focusWidget() == pButton)
            return pButton;
    }
    return nullptr;
}

bool CStationDlg::PressKey(const QKeyEvent& key)
{
    // Only unmodified keys count, apart from the keypad flag, so keypad Enter counts as Return.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    CMyOwnButton* pButton = FocusedButton();
    const bool bOnButton = pButton != nullptr;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return is always consumed: it presses the focused button, or saves from anywhere else.
        if (bOnButton)
            pButton->click();
        else
            Save();
        return true;
    case Qt::Key_Space:
        if (bOnButton)
            pButton->click();
        // Space is consumed only on a button; elsewhere it reaches the focused widget or the
        // dialog.
        return bOnButton;
    default:
        return false;
    }
}

void CStationDlg::keyPressEvent(QKeyEvent* pEvent)
{
    if (!PressKey(*pEvent))
        QDialog::keyPressEvent(pEvent);
}

bool CStationDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Only key presses on the dialog's direct children, the buttons that installed this filter,
    // are handled here.
    if (pEvent->type() != QEvent::KeyPress || pWatched->parent() != this)
        return QDialog::eventFilter(pWatched, pEvent);
    const auto& key = *static_cast<QKeyEvent*>(pEvent);
    if (key.key() == Qt::Key_Escape) {
        // Escape is handled here because a focused button would otherwise take it.
        reject();
        return true;
    }
    return PressKey(key);
}

void CStationDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the whole dialog; labels have autoFillBackground off, so the gradient shows through
    // them.
    FillGradient(painter, rect(), m_crGradientTop, m_crGradientBottom);
}
