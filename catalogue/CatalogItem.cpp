/*
 * Builds a station's caption path on demand. It walks the parent chain up to the record with no
 * parent, starts from that record's path root, and appends the captions of the menus below it and
 * then the station's own caption.
 */
#include "catalogue/CatalogItem.h"

#include <vector>

CMyString CCatalogItem::GetCaptionPath() const
{
    if (m_nKind != kStation) {
        return {};
    }
    // The captions from this record up to, not including, its category.
    std::vector<const CMyString*> captions{&m_strCaption};
    const CCatalogItem* pCategory = nullptr;
    for (const CCatalogItem* pFolder = m_pParent; pFolder != nullptr; pFolder = pFolder->m_pParent) {
        if (pFolder->m_pParent == nullptr) {
            pCategory = pFolder;
            break;
        }
        captions.push_back(&pFolder->m_strCaption);
    }
    // If the station has no parent, the path starts empty and holds only the station's caption.
    CMyString strPath = pCategory != nullptr ? pCategory->m_strPathRoot : CMyString();
    for (auto it = captions.rbegin(); it != captions.rend(); ++it) {
        strPath.AppendPath((*it)->GetText());
    }
    return strPath;
}
