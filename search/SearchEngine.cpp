/*
 * Fills one engine entry from its XML element. The list loader numbers the entries afterwards. The
 * image address goes to FetchEngineImage, whose result is the path the menu and the button draw
 * from.
 */
#include "search/SearchEngine.h"

#include "search/EngineImage.h"
#include "util/MyXmlDom.h"

bool CSearchEngine::Load(const CXmlNode* pElement)
{
    // The id is cleared before any return, so even a failed load leaves 0 for the list to
    // overwrite.
    m_nId = 0;
    if (pElement == nullptr)
        return false;
    if (pElement->GetName().EqualsNoCase("SEPARATOR")) {
        // A separator returns here, with its other fields left as they were.
        m_nSeparator = 1;
        return true;
    }
    m_nSeparator = 0;
    if (pElement->GetChildCount() == 0)
        return false;
    // The image is fetched once, for the last IMAGE_URL: earlier ones would be
    // replaced anyway.
    bool bHasImage = false;
    CMyString strImageUrl;
    // Children with other names are ignored. A field whose child is absent keeps whatever value
    // the entry already held.
    for (int i = 0; i < pElement->GetChildCount(); ++i) {
        const CXmlNode* pChild = pElement->GetChild(i);
        const CMyString strName = pChild->GetName();
        if (strName.EqualsNoCase("PREFIX"))
            m_strPrefix = pChild->GetText();
        else if (strName.EqualsNoCase("SEARCH_TERM_TO_REPLACE"))
            m_strSearchTerm = pChild->GetText();
        else if (strName.EqualsNoCase("INPUT_CHARSET"))
            m_strInputCharset = pChild->GetText();
        else if (strName.EqualsNoCase("CAPTION"))
            m_strCaption = pChild->GetText();
        else if (strName.EqualsNoCase("IMAGE_URL")) {
            strImageUrl = pChild->GetText();
            bHasImage = true;
        } else if (strName.EqualsNoCase("EMPTY_SEARCH_URL"))
            m_strEmptySearchUrl = pChild->GetText();
    }
    // The flag, not the text, decides: an IMAGE_URL with empty text is still passed on.
    if (bHasImage)
        m_strImage = FetchEngineImage(strImageUrl);
    return true;
}
