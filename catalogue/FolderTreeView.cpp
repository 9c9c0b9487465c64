/*
 * The catalogue's tree pane: a QTreeView over the catalogue's model that paints its own rows
 * (icon, caption and, on the current row, a three-dot menu square). It handles keys and clicks
 * itself and reports to the main frame by posted codes and to the document by view hints. Loading
 * starts when the view is first shown: a CCatalogueReader reads the files on a worker, and
 * FinishInitialUpdate builds the tree from the posted result. OnInitialUpdate does the same work
 * synchronously, and m_bInitialised lets only the first of the two build. A search made before the
 * build is held and replayed once the catalogue is shown.
 */
#include "catalogue/FolderTreeView.h"

#include "catalogue/CatalogueSource.h"
#include "catalogue/MyStationsFile.h"
#include "catalogue/StationSearch.h"
#include "catalogue/TreeLayout.h"
#include "net/MyDownload.h"
#include "platform/Messages.h"
#include "platform/QtText.h"
#include "skin/ColourConvert.h"
#include "skin/MyMessageBox.h"
#include "skin/SkinFont.h"
#include "skin/SkinInfo.h"
#include "skin/SkinMessages.h"
#include "util/FileHandler.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>

namespace {

constexpr int kMessageBoxOk = 1;
constexpr unsigned kMessageBoxTypeOk = 0;

} // namespace

// The colours are read from the skin once, here. Later skin changes do not reach this view's
// painting.
CFolderTreeView::CFolderTreeView(QWidget* pParent)
    : QTreeView(pParent), m_catalogue(m_model), m_crBackground(GetSkinInfo().m_crTreeBg),
      m_crText(GetSkinInfo().m_crTreeText), m_crSelectedText(GetSkinInfo().m_crTreeSelectedText),
      m_crSelectedBackground(GetSkinInfo().m_crTreeSelectedBg),
      m_uFrameMessage(RegisterWindowMessage(kMainFrameMessage)),
      // Every visible item that shares an arrived file draws it now.
      m_icons(QSize(CTreeLayout::kIconBox, CTreeLayout::kIconBox), [this] { viewport()->update(); })
{
    m_shippedStationIcon.Load(kShippedStationIcon);
    m_shippedFolderIcon.Load(kShippedFolderIcon);
    const unsigned uDownloadMessage = RegisterWindowMessage(kFileDownloadCompleteMessage);
    m_catalogue.SetNotifyWindow(this, uDownloadMessage);
    // Download reports carry success in wParam and a handle or default-icon cookie in lParam.
    // FinishIconDownload tells the two apart.
    m_messageMap.Add(uDownloadMessage, [this](uintptr_t wParam, intptr_t lParam) {
        OnIconDownloaded(wParam != 0, static_cast<Handle>(lParam));
        return intptr_t{0};
    });
    // The reader's result always passes through FinishInitialUpdate, which takes ownership of it
    // even when it ignores it.
    m_messageMap.Add(RegisterWindowMessage(kCatalogueReadMessage), [this](uintptr_t, intptr_t lParam) {
        FinishInitialUpdate(lParam);
        return intptr_t{0};
    });
    SetUpControl();
}

CFolderTreeView::~CFolderTreeView()
{
    // The reader may still be waiting on a server: it is told to stop, and
    // whatever it hands over later is dropped unseen.
    m_pReader.reset();
    // The model and the frame pointer go before the item view does: nothing
    // may report a selection change on the way.
    disconnect(selectionModel(), nullptr, this, nullptr);
    setModel(nullptr);
    // Without this the document would keep a pointer to the destroyed view.
    if (m_pDocument != nullptr) {
        m_pDocument->RemoveView(this);
    }
}

void CFolderTreeView::SetUpControl()
{
    setFont(MakeSkinFont("Arial", -13, 600));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ToQColor(m_crBackground));
    colours.setColor(QPalette::Window, ToQColor(m_crBackground));
    colours.setColor(QPalette::Text, ToQColor(m_crText));
    setPalette(colours);
    // setModel gives the view a new selection model, so the currentChanged connection below must
    // be made after it.
    setModel(&m_model);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    // There are no expand arrows: a click on the row opens and closes folders (mousePressEvent
    // calls ToggleItem).
    setRootIsDecorated(false);
    setIndentation(CTreeLayout::kIndent);
    // One row height for all rows: the view then never measures 30,000 of them.
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    setAnimated(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The splitter keeps the pane this wide while dragging; should the pane
    // end up narrower all the same, resizeEvent takes the width back.
    setMinimumWidth(CTreeLayout::kMinimumWidth);
    // Clicks select without taking the focus; the main frame hands it over.
    setFocusPolicy(Qt::TabFocus);
    // Any change of the current row, by key, click or code, reaches the frame only as a posted
    // code.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { PostToFrame(kSelectionChangedCode); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { OnCollapsed(index); });
}

void CFolderTreeView::SetSplitter(QSplitter* pSplitter)
{
    m_pSplitter = pSplitter;
    // Only when this view is a pane of that splitter. resizeEvent reads the splitter's first two
    // sizes as this pane and the one beside it.
    if (pSplitter != nullptr && pSplitter->indexOf(this) >= 0) {
        // A collapsed pane keeps its size out of sight, so no resize would snap it back.
        pSplitter->setCollapsible(pSplitter->indexOf(this), false);
    }
}

void CFolderTreeView::SetDocument(CRavelinDoc* pDocument)
{
    // Leaving the old document first keeps the view registered with at most one document.
    if (m_pDocument != nullptr) {
        m_pDocument->RemoveView(this);
    }
    m_pDocument = pDocument;
    if (pDocument != nullptr) {
        pDocument->AddView(this);
    }
}

void CFolderTreeView::OnInitialUpdate()
{
    if (m_bInitialised) {
        return;
    }
    // Set before reading, so a reader result that arrives afterwards is dropped by
    // FinishInitialUpdate.
    m_bInitialised = true;
    ChooseServer();
    const std::unique_ptr<CCatalogueSource> pSource = CCatalogueSource::Read(CCatalogue::kIndexFile);
    m_catalogue.Build(*pSource);
    AttachMyStations(*pSource);
    ShowLoadedCatalogue(*pSource);
}

void CFolderTreeView::StartInitialUpdate()
{
    // A later show neither starts a second reader nor rebuilds a tree that is already built.
    if (m_bInitialised || m_pReader != nullptr) {
        return;
    }
    m_pReader = std::make_unique<CCatalogueReader>(this);
    // Servers are probed only when none has been chosen yet.
    m_pReader->Start(m_catalogue.GetServerBase().IsEmpty());
}

void CFolderTreeView::FinishInitialUpdate(intptr_t lParam)
{
    // Adopted before any early return, so an ignored result is still freed.
    const std::unique_ptr<CCatalogueReader::Result> pRead = CCatalogueReader::TakeResult(lParam);
    if (m_bInitialised || pRead == nullptr || pRead->pSource == nullptr) {
        return;
    }
    m_bInitialised = true;
    // A server chosen meanwhile on this thread wins over the one the worker found.
    if (m_catalogue.GetServerBase().IsEmpty()) {
        m_catalogue.SetServerBase(pRead->strServerBase);
    }
    m_catalogue.Build(*pRead->pSource);
    AttachMyStations(*pRead->pSource);
    ShowLoadedCatalogue(*pRead->pSource);
}

void CFolderTreeView::AttachMyStations(CCatalogueSource& source)
{
    m_catalogue.AttachMyStations(source.TakeMyStations(), CMyStationsFile::DefaultPath());
}

void CFolderTreeView::ShowLoadedCatalogue(const CCatalogueSource& source)
{
    for (const Handle hCategory : m_catalogue.GetExpandedItems()) {
        expand(m_model.IndexOf(hCategory));
    }
    if (const CStationFolder* pMine = m_catalogue.GetMyStations().GetRoot()) {
        expand(m_model.IndexOf(pMine->GetRecord().m_hTreeItem));
    }
    // Reset after the expansions, so the view starts at the first row.
    verticalScrollBar()->setValue(0);
    PostToFrame(kCatalogueLoadedCode);
    // The held search runs only now, on the built tree, and before any message about damaged
    // files.
    if (m_bQueryHeld) {
        m_bQueryHeld = false;
        // FindNext takes a pointer it may change, so it gets a copy of the held query.
        CMyString strQuery = m_strHeldQuery;
        FindNext(&strQuery);
    }
    TellOfDamagedList(source);
    if (!source.GetMyStationsProblem().IsEmpty()) {
        CMyMessageBox box(source.GetMyStationsProblem(), kMessageBoxTypeOk, this);
        box.DoModal();
    }
}

void CFolderTreeView::TellOfDamagedList(const CCatalogueSource& source)
{
    if (source.GetDamagedIndex().IsEmpty()) {
        return;
    }
    CMyString strText = kListUnreadableText;
    strText += CFileHandler::ToSystemPath(source.GetDamagedIndex()).string().c_str();
    // The text names the unusable working index, then says whether the shipped index stood in (an
    // index was read) or nothing could be read.
    strText += source.GetIndex() != nullptr ? kShippedListUsedText : kNoShippedListText;
    CMyMessageBox box(strText, kMessageBoxTypeOk, this);
    box.DoModal();
}

void CFolderTreeView::showEvent(QShowEvent* pEvent)
{
    QTreeView::showEvent(pEvent);
    StartInitialUpdate();
}

bool CFolderTreeView::event(QEvent* pEvent)
{
    return m_messageMap.Dispatch(pEvent) || QTreeView::event(pEvent);
}

CCatalogItem* CFolderTreeView::GetSelectedItem() const
{
    const Handle hItem = CStationTreeModel::HandleOf(currentIndex());
    return m_catalogue.GetRecordOf(hItem);
}

// nNone is the start used when no row is current. Forward searches pass 0, and backward ones pass
// the last record index.
intptr_t CFolderTreeView::SelectedRecordIndex(intptr_t nNone) const
{
    const Handle hItem = CStationTreeModel::HandleOf(currentIndex());
    return hItem == CStationTreeModel::kRoot ? nNone : m_catalogue.GetRecordIndex(hItem);
}

void CFolderTreeView::SelectItem(Handle hItem)
{
    const QModelIndex index = m_model.IndexOf(hItem);
    if (!index.isValid()) {
        return;
    }
    // Every ancestor is opened first, or the row could stay hidden inside a closed folder when
    // scrollTo runs.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        expand(parent);
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void CFolderTreeView::SelectRecord(CCatalogItem* pRecord)
{
    if (pRecord != nullptr) {
        // Called before m_hTreeItem is read, so the record has its item in the tree when it is
        // selected.
        m_catalogue.GetMyStations().EnsureTreeItem(*pRecord);
        SelectItem(pRecord->m_hTreeItem);
    }
}

bool CFolderTreeView::SelectNextStation()
{
    const intptr_t nFound = CStationSearch::FindNextStation(m_catalogue.GetRecords(), SelectedRecordIndex(0));
    if (nFound < 0) {
        return false;
    }
    SelectRecord(m_catalogue.GetRecord(nFound));
    return true;
}

bool CFolderTreeView::SelectPreviousStation()
{
    // With no records this is -1.
    const intptr_t nLast = static_cast<intptr_t>(m_catalogue.GetRecordCount()) - 1;
    const intptr_t nFound =
        CStationSearch::FindPreviousStation(m_catalogue.GetRecords(), SelectedRecordIndex(nLast));
    if (nFound < 0) {
        return false;
    }
    SelectRecord(m_catalogue.GetRecord(nFound));
    return true;
}

void CFolderTreeView::FindNext(CMyString* pQuery)
{
    if (pQuery != nullptr) {
        // Lowered here once, also for a query that gets held, so the replay already passes a
        // lowered copy.
        pQuery->MakeLower();
    }
    if (!m_bInitialised) {
        // An empty tree is not a catalogue without the station: the search
        // waits for the catalogue instead of offering the web.
        m_bQueryHeld = true;
        m_strHeldQuery = pQuery != nullptr ? *pQuery : CMyString();
        return;
    }
    // Starts from the selected record, or from record 0 when no row is current. A null query goes
    // through as null.
    const intptr_t nFound =
        m_catalogue.FindMatch(SelectedRecordIndex(0), pQuery != nullptr ? pQuery->GetBuffer() : nullptr);
    if (nFound >= 0) {
        SelectRecord(m_catalogue.GetRecord(nFound));
        return;
    }
    CMyMessageBox box(kNoResultsText, kMessageBoxTypeOk, this);
    // Only an OK answer sends the frame the web-search code.
    if (box.DoModal() == kMessageBoxOk) {
        PostToFrame(kSearchWebCode);
    }
}

CFolderTreeView::Handle CFolderTreeView::HitTestRow(const QPoint& point) const
{
    if (!viewport()->rect().contains(point)) {
        return CStationTreeModel::kRoot;
    }
    // x is forced to 0, so a click anywhere across a row hits it, even past the caption. A point
    // outside the viewport yields kRoot, which means no item.
    return CStationTreeModel::HandleOf(indexAt(QPoint(0, point.y())));
}

void CFolderTreeView::OnUpdate(CDocumentView*, intptr_t lHint, void* pHint)
{
    // Only the key-to-tree hint is handled. Its pointer is a heap QKeyEvent that this view deletes
    // after handling it.
    if (lHint != CRavelinDoc::kHintKeyToTree) {
        return;
    }
    setFocus();
    if (pHint != nullptr) {
        auto* pKey = static_cast<QKeyEvent*>(pHint);
        OnKeyDown(*pKey);
        delete pKey;
    }
}

void CFolderTreeView::OnKeyDown(QKeyEvent& event)
{
    const int nKey = event.key();
    if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
        // The view's own Enter handling would pass the key on to the frame,
        // which hands every key back here.
        PlaySelection();
        return;
    }
    // Left collapses the current row and, with no return, still falls through to the view's own
    // key handling below.
    if (nKey == Qt::Key_Left) {
        CollapseSelection();
    }
    // The menu key or Shift+F10 opens the menu at the current row's centre, or at the viewport's
    // corner when no row is current or visible.
    if (nKey == Qt::Key_Menu || (nKey == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier)) {
        const QModelIndex index = currentIndex();
        const QRect row = index.isValid() ? visualRect(index) : QRect();
        ShowMenu(viewport()->mapToGlobal(row.isValid() ? row.center() : QPoint(0, 0)));
        return;
    }
    QTreeView::keyPressEvent(&event);
}

void CFolderTreeView::keyPressEvent(QKeyEvent* pEvent)
{
    OnKeyDown(*pEvent);
    // Always accepted, so no key travels on to the parent, whatever OnKeyDown did with it.
    pEvent->accept();
}

void CFolderTreeView::focusInEvent(QFocusEvent* pEvent)
{
    // The item view would make its first row current on focus, which would
    // count as a selection that the user never made.
    QAbstractScrollArea::focusInEvent(pEvent);
    viewport()->update();
}

void CFolderTreeView::mousePressEvent(QMouseEvent* pEvent)
{
    // Other buttons do nothing, and the base press handling is never called, so the view makes no
    // selection of its own.
    if (pEvent->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = pEvent->position().toPoint();
    // Checked before the row hit test: the square lies inside the current row, which would
    // otherwise be toggled.
    if (HitsMenuSquare(point)) {
        const QRect visual = visualRect(currentIndex());
        const QRect square =
            CTreeLayout::MenuRect(QRect(0, visual.top(), viewport()->width(), visual.height()));
        ShowMenu(viewport()->mapToGlobal(square.bottomLeft()));
        return;
    }
    const Handle hItem = HitTestRow(point);
    // A single click both selects a row and opens or closes it when it has children.
    if (hItem != CStationTreeModel::kRoot) {
        SelectItem(hItem);
        ToggleItem(hItem);
    }
}

void CFolderTreeView::mouseMoveEvent(QMouseEvent*)
{
    // Nothing follows the mouse: no drag selection, no drag and drop.
}

void CFolderTreeView::mouseReleaseEvent(QMouseEvent*) {}

void CFolderTreeView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // The press before a double click has already toggled a folder once; the double click itself
    // only plays.
    if (pEvent->button() == Qt::LeftButton) {
        PlaySelection();
    }
}

void CFolderTreeView::ShowMenu(const QPoint& globalPosition)
{
    // With no handler set, the menu key and the square do nothing, and the square is neither drawn
    // nor hit.
    if (m_menuHandler) {
        m_menuHandler(globalPosition);
    }
}

void CFolderTreeView::PlaySelection()
{
    if (m_pDocument != nullptr) {
        m_pDocument->UpdateAllViews(this, CRavelinDoc::kHintPlaySelected, nullptr);
    }
}

void CFolderTreeView::CollapseSelection()
{
    const QModelIndex index = currentIndex();
    if (index.isValid()) {
        collapse(index);
    }
}

void CFolderTreeView::ToggleItem(Handle hItem)
{
    const QModelIndex index = m_model.IndexOf(hItem);
    if (m_model.hasChildren(index)) {
        setExpanded(index, !isExpanded(index));
    }
}

void CFolderTreeView::OnCollapsed(const QModelIndex& index)
{
    // A selection inside a folder that closes moves to the folder, so that the
    // selected row stays in sight.
    for (QModelIndex parent = currentIndex().parent(); parent.isValid(); parent = parent.parent()) {
        if (parent == index) {
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

void CFolderTreeView::resizeEvent(QResizeEvent* pEvent)
{
    QTreeView::resizeEvent(pEvent);
    // SnapWidths compares this pane's width with the two panes' total and decides whether the
    // splitter gets new sizes.
    if (m_pSplitter == nullptr || m_pSplitter->count() < 2) {
        return;
    }
    const QList<int> sizes = m_pSplitter->sizes();
    int nTree = 0;
    int nOther = 0;
    if (CTreeLayout::SnapWidths(width(), sizes[0] + sizes[1], nTree, nOther)) {
        m_pSplitter->setSizes({nTree, nOther});
    }
}

void CFolderTreeView::OnIconDownloaded(bool bSuccess, Handle hItem)
{
    // kRoot stands for no item, and such a report is ignored.
    if (hItem == CStationTreeModel::kRoot) {
        return;
    }
    // The file has changed on disk: it is decoded again when next drawn.
    m_icons.Forget(m_catalogue.FinishIconDownload(hItem, bSuccess));
    viewport()->update();
}

void CFolderTreeView::PostToFrame(uintptr_t uCode)
{
    PostMessage(m_pFrame, m_uFrameMessage, uCode, 0);
}

void CFolderTreeView::drawRow(QPainter* pPainter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const Handle hItem = CStationTreeModel::HandleOf(index);
    // The row spans the full viewport width. The text rectangle is then indented by the item's
    // depth in the tree.
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    DrawItem(*pPainter, CTreeLayout::TextRect(row, m_model.GetItemDepth(hItem)), row, hItem);
}

void CFolderTreeView::DrawItem(QPainter& painter, const QRect& text, const QRect& row, Handle hItem) const
{
    // The row painted as selected is the current row, not the selection model's selected set.
    const bool bSelected = CStationTreeModel::HandleOf(currentIndex()) == hItem;
    if (bSelected) {
        painter.fillRect(CTreeLayout::SelectionRect(row, text), ToQColor(m_crSelectedBackground));
    }
    DrawIcon(painter, text, row, hItem);
    painter.setFont(font());
    painter.setPen(ToQColor(bSelected ? m_crSelectedText : m_crText));
    const QFontMetrics metrics = painter.fontMetrics();
    QRect caption = CTreeLayout::CaptionRect(text, metrics.ascent(), metrics.descent(), metrics.capHeight());
    if (bSelected && m_menuHandler) {
        DrawMenuSquare(painter, row);
        // The caption ends left of the menu square, so the elided text never runs under the dots.
        caption.setRight(CTreeLayout::MenuRect(row).left() - 1);
    }
    const QString strText =
        metrics.elidedText(ToQString(m_model.GetItemText(hItem)), Qt::ElideRight, caption.width());
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, strText);
}

void CFolderTreeView::DrawMenuSquare(QPainter& painter, const QRect& row) const
{
    const QRect square = CTreeLayout::MenuRect(row);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(m_crSelectedText));
    const QPointF centre = QRectF(square).center();
    for (int i = -1; i <= 1; ++i) {
        // Three dots of radius 1.6, 5 pixels apart vertically, centred on the square.
        painter.drawEllipse(centre + QPointF(0, i * 5), 1.6, 1.6);
    }
    painter.restore();
}

bool CFolderTreeView::HitsMenuSquare(const QPoint& point) const
{
    const QModelIndex index = currentIndex();
    if (!m_menuHandler || !index.isValid()) {
        return false;
    }
    const QRect visual = visualRect(index);
    const QRect row(0, visual.top(), viewport()->width(), visual.height());
    // Only the current row carries a square, so the point is tested against that row alone.
    return row.contains(point) && CTreeLayout::MenuRect(row).contains(point);
}

// The item's own icon when it has been fetched and decoded; otherwise the
// home server's default for its kind, or the shipped picture for its kind when
// no server default is at hand (offline, or not fetched yet). The own icon is
// decoded on a worker: the default shows until it arrives.
void CFolderTreeView::DrawIcon(QPainter& painter, const QRect& text, const QRect& row, Handle hItem) const
{
    const CCatalogItem* pRecord = m_catalogue.GetRecordOf(hItem);
    if (pRecord == nullptr) {
        return;
    }
    painter.save();
    painter.setClipRect(row);
    QImage icon;
    // The file is checked on disk at each draw. A missing file, or one not yet decoded, falls back
    // to the default icon.
    if (!pRecord->m_strIconFile.IsEmpty() && CFileHandler::FileExists(pRecord->m_strIconFile)) {
        icon = m_icons.Find(pRecord->m_strIconFile);
    }
    if (!icon.isNull()) {
        painter.drawImage(CTreeLayout::IconRect(text, icon.size()), icon);
    } else {
        DrawDefaultIcon(painter, text, pRecord->IsFolder());
    }
    painter.restore();
}

void CFolderTreeView::DrawDefaultIcon(QPainter& painter, const QRect& text, bool bFolder) const
{
    const QImage image = m_catalogue.GetImageList().GetImage(bFolder ? m_catalogue.GetFolderIconIndex()
                                                                     : m_catalogue.GetStationIconIndex());
    // No image from the list means that no server default is loaded, and the shipped picture is
    // drawn instead.
    if (!image.isNull()) {
        painter.drawImage(CTreeLayout::IconRect(text, image.size()), image);
        return;
    }
    CPicture& picture = bFolder ? m_shippedFolderIcon : m_shippedStationIcon;
    int nWidth = 0;
    int nHeight = 0;
    // Nothing is drawn when the shipped picture reports no size.
    if (picture.GetSize(nWidth, nHeight)) {
        picture.Render(painter, CTreeLayout::IconRect(text, QSize(nWidth, nHeight)), true);
    }
}
