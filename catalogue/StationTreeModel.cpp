/*
 * Serves a tree of Item nodes to Qt views. A handle is an Item's address, and kRoot stands for the
 * hidden root m_root. Each Item keeps its parent, its row within that parent and its depth, and
 * index and parent rebuild model indexes from these. BeginLoad/EndLoad fold a bulk load into one
 * model reset, and BeginAppend/EndAppend fold a run of appends into one insertion notice; inside
 * either, InsertItem sends no notices of its own. SetHasMore together with the fetcher callback
 * drives lazy loading through canFetchMore and fetchMore.
 */
#include "catalogue/StationTreeModel.h"

#include "platform/QtText.h"

#include <QSize>

CStationTreeModel::CStationTreeModel(QObject* pParent) : QAbstractItemModel(pParent) {}

CStationTreeModel::~CStationTreeModel() = default;

void CStationTreeModel::BeginLoad()
{
    // A second BeginLoad before EndLoad is ignored, so only one reset is ever open.
    if (!m_bLoading) {
        beginResetModel();
        m_bLoading = true;
    }
}

void CStationTreeModel::EndLoad()
{
    if (m_bLoading) {
        m_bLoading = false;
        endResetModel();
    }
}

QModelIndex CStationTreeModel::ParentIndex(const Item* pParent) const
{
    return pParent == &m_root ? QModelIndex() : createIndex(pParent->nRow, 0, pParent);
}

CStationTreeModel::Handle CStationTreeModel::InsertItem(Handle hParent, const CMyString& strText, int nRow)
{
    Item* pParent = hParent == kRoot ? &m_root : ItemOf(hParent);
    const int nCount = static_cast<int>(pParent->children.size());
    // A negative or too large row appends: -1 puts the item last.
    if (nRow < 0 || nRow > nCount) {
        nRow = nCount;
    }
    // While loading or appending, the views learn of the new rows at EndLoad or EndAppend instead.
    const bool bTell = !m_bLoading && !m_bAppending;
    if (bTell) {
        beginInsertRows(ParentIndex(pParent), nRow, nRow);
    }
    Item& item = m_items.emplace_back();
    item.pParent = pParent;
    item.nRow = nRow;
    item.nDepth = pParent->nDepth + 1;
    item.strText = strText;
    pParent->children.insert(pParent->children.begin() + nRow, &item);
    // Every later sibling is renumbered, so nRow always equals the item's position, which
    // ParentIndex and IndexOf depend on.
    for (size_t i = static_cast<size_t>(nRow) + 1; i < pParent->children.size(); ++i) {
        pParent->children[i]->nRow = static_cast<int>(i);
    }
    if (bTell) {
        endInsertRows();
    }
    return reinterpret_cast<Handle>(&item);
}

void CStationTreeModel::RemoveItem(Handle hItem)
{
    Item* pItem = ItemOf(hItem);
    // The root and items already removed have no parent, so nothing happens to them.
    Item* pParent = hItem == kRoot ? nullptr : pItem->pParent;
    if (pParent == nullptr) {
        return;
    }
    beginRemoveRows(ParentIndex(pParent), pItem->nRow, pItem->nRow);
    pParent->children.erase(pParent->children.begin() + pItem->nRow);
    for (size_t i = static_cast<size_t>(pItem->nRow); i < pParent->children.size(); ++i) {
        pParent->children[i]->nRow = static_cast<int>(i);
    }
    // The removed item stays in m_items but is detached, so IndexOf returns an invalid index for
    // it and SetItemText ignores it.
    pItem->pParent = nullptr;
    endRemoveRows();
}

void CStationTreeModel::SetItemText(Handle hItem, const CMyString& strText)
{
    if (hItem == kRoot || ItemOf(hItem)->pParent == nullptr) {
        return;
    }
    ItemOf(hItem)->strText = strText;
    const QModelIndex index = IndexOf(hItem);
    emit dataChanged(index, index);
}

void CStationTreeModel::SetHasMore(Handle hItem, bool bMore)
{
    if (hItem != kRoot) {
        ItemOf(hItem)->bMore = bMore;
    }
}

void CStationTreeModel::BeginAppend(Handle hParent, int nCount)
{
    const Item* pParent = hParent == kRoot ? &m_root : ItemOf(hParent);
    if (m_bLoading || m_bAppending || nCount <= 0) {
        return;
    }
    // The announced rows run from the current end: with 3 children and nCount 2, rows 3 to 4. The
    // caller must then append exactly that many children to this parent before EndAppend.
    const int nFirst = static_cast<int>(pParent->children.size());
    beginInsertRows(ParentIndex(pParent), nFirst, nFirst + nCount - 1);
    m_bAppending = true;
}

void CStationTreeModel::EndAppend()
{
    if (m_bAppending) {
        m_bAppending = false;
        endInsertRows();
    }
}

void CStationTreeModel::SetItemData(Handle hItem, intptr_t nData)
{
    if (hItem != kRoot) {
        ItemOf(hItem)->nData = nData;
    }
}

void CStationTreeModel::SetItemImage(Handle hItem, int nImage, int nSelectedImage)
{
    if (hItem != kRoot) {
        ItemOf(hItem)->nImage = nImage;
        ItemOf(hItem)->nSelectedImage = nSelectedImage;
    }
}

intptr_t CStationTreeModel::GetItemData(Handle hItem) const
{
    return hItem == kRoot ? 0 : ItemOf(hItem)->nData;
}

CMyString CStationTreeModel::GetItemText(Handle hItem) const
{
    return hItem == kRoot ? CMyString() : ItemOf(hItem)->strText;
}

int CStationTreeModel::GetItemImage(Handle hItem) const
{
    return hItem == kRoot ? -1 : ItemOf(hItem)->nImage;
}

CStationTreeModel::Handle CStationTreeModel::GetParentItem(Handle hItem) const
{
    // Top-level items and detached items both report kRoot as their parent.
    if (hItem == kRoot || ItemOf(hItem)->pParent == &m_root || ItemOf(hItem)->pParent == nullptr) {
        return kRoot;
    }
    return reinterpret_cast<Handle>(ItemOf(hItem)->pParent);
}

int CStationTreeModel::GetItemDepth(Handle hItem) const
{
    return hItem == kRoot ? -1 : ItemOf(hItem)->nDepth;
}

std::vector<CStationTreeModel::Handle> CStationTreeModel::GetChildItems(Handle hParent) const
{
    const Item* pParent = hParent == kRoot ? &m_root : ItemOf(hParent);
    std::vector<Handle> handles;
    handles.reserve(pParent->children.size());
    for (const Item* pChild : pParent->children) {
        handles.push_back(reinterpret_cast<Handle>(pChild));
    }
    return handles;
}

QModelIndex CStationTreeModel::IndexOf(Handle hItem) const
{
    if (hItem == kRoot || ItemOf(hItem)->pParent == nullptr) {
        return {};
    }
    return createIndex(ItemOf(hItem)->nRow, 0, ItemOf(hItem));
}

CStationTreeModel::Handle CStationTreeModel::HandleOf(const QModelIndex& index)
{
    return index.isValid() ? reinterpret_cast<Handle>(index.internalPointer()) : kRoot;
}

const CStationTreeModel::Item* CStationTreeModel::ParentOf(const QModelIndex& parent) const
{
    return parent.isValid() ? static_cast<const Item*>(parent.internalPointer()) : &m_root;
}

QModelIndex CStationTreeModel::index(int nRow, int nColumn, const QModelIndex& parent) const
{
    const Item* pParent = ParentOf(parent);
    // The model has one column; anything else yields an invalid index.
    if (nColumn != 0 || nRow < 0 || nRow >= static_cast<int>(pParent->children.size())) {
        return {};
    }
    return createIndex(nRow, 0, pParent->children[static_cast<size_t>(nRow)]);
}

QModelIndex CStationTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid()) {
        return {};
    }
    const Item* pParent = static_cast<const Item*>(child.internalPointer())->pParent;
    return pParent == &m_root ? QModelIndex() : createIndex(pParent->nRow, 0, pParent);
}

int CStationTreeModel::rowCount(const QModelIndex& parent) const
{
    // Following Qt's convention, only column 0 has children.
    if (parent.column() > 0) {
        return 0;
    }
    return static_cast<int>(ParentOf(parent)->children.size());
}

int CStationTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool CStationTreeModel::hasChildren(const QModelIndex& parent) const
{
    // A folder that can still fetch counts as having children, so the view shows an expander
    // before any rows exist.
    return rowCount(parent) > 0 || canFetchMore(parent);
}

bool CStationTreeModel::canFetchMore(const QModelIndex& parent) const
{
    // The root never fetches, and nothing fetches until a fetcher has been set.
    return parent.isValid() && ParentOf(parent)->bMore && m_fetcher;
}

void CStationTreeModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent)) {
        m_fetcher(HandleOf(parent));
    }
}

QVariant CStationTreeModel::data(const QModelIndex& index, int nRole) const
{
    if (!index.isValid()) {
        return {};
    }
    const Item* pItem = static_cast<const Item*>(index.internalPointer());
    switch (nRole) {
    case Qt::DisplayRole:
        return ToQString(pItem->strText);
    case Qt::SizeHintRole:
        // A width of 0 leaves the width to the view; every row gets the same fixed height.
        return QSize(0, kRowHeight);
    default:
        return {};
    }
}
