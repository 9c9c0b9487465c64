/*
 * Finds the address the browser pane opens by default. FindHomePage reads the scrambled catalogue
 * index from the resource folder, ReadFirstUrl takes its FIRST_URL text, and MakeHomePage turns
 * that text into a web address or into nothing. Each step returns an empty string on failure, and
 * the next one stops there.
 */
#include "window/HomePage.h"

#include "platform/Logging.h"
#include "settings/WorkingFolder.h"
#include "util/FileHandler.h"
#include "util/MyXmlDom.h"
#include "util/WebAddress.h"

CMyString FindHomePage(const CMyString& strServer)
{
    if (strServer.IsEmpty())
        return {};
    CMyString strIndex = GetResFolder();
    strIndex += kCatalogueIndexFile;
    const CMyString strFirstUrl = ReadFirstUrl(strIndex);
    if (strFirstUrl.IsEmpty())
        return {};
    // An empty result here means the index was read but named no web page, and only that case is
    // logged.
    const CMyString strPage = MakeHomePage(strServer, strFirstUrl);
    if (strPage.IsEmpty())
        qCWarning(lcWeb, "the catalogue's home page is no web page's address; none shows: \"%s\"",
                  strFirstUrl.GetText());
    return strPage;
}

CMyString ReadFirstUrl(const CMyString& strIndexFile)
{
    CMyString strText;
    CMyXmlDom dom;
    if (!CFileHandler::ReadScrambledFile(strIndexFile, strText, CFileHandler::kListFileKey) ||
        !dom.Load(strText) || dom.GetRoot() == nullptr) {
        return {};
    }
    const CXmlNode* pFirstUrl = dom.GetRoot()->FindChild("FIRST_URL");
    return pFirstUrl == nullptr ? CMyString() : pFirstUrl->GetText();
}

CMyString MakeHomePage(const CMyString& strServer, const CMyString& strFirstUrl)
{
    // A text with a scheme is an address, and only a web address makes a page:
    // "file:///x?http://" is a local file, whatever its query says.
    CMyString strPage = strFirstUrl;
    // For example, "home/index.html" has no scheme, so it becomes the server address with that
    // path appended; a text with a scheme is kept as it is and only checked.
    if (GetAddressScheme(strFirstUrl).IsEmpty()) {
        strPage = strServer;
        strPage.AppendPath(strFirstUrl.GetText());
    }
    if (!IsWebPageAddress(strPage) || GetAddressScheme(strPage) == "about")
        return {};
    return strPage;
}
