/*
 * Turns what was typed into the search bar into the address to open. MakeQueryUrl first asks
 * IsAddress whether the text already is an address; otherwise it puts UrlEncode's output into the
 * engine's prefix. CutToSiteRoot trims an address on its own. Everything works on bytes, and the
 * prefix tests go through StartsWithNoCase.
 */
#include "search/QueryUrl.h"

#include "search/SearchEngine.h"

#include <cstring>

namespace {

bool StartsWithNoCase(const CMyString& strText, const char* pPrefix)
{
    const uint32_t uLength = static_cast<uint32_t>(std::strlen(pPrefix));
    return strText.GetLength() >= uLength && strText.Mid(0, static_cast<int>(uLength)).EqualsNoCase(pPrefix);
}

bool IsAlphanumeric(unsigned char chByte)
{
    return (chByte >= 'a' && chByte <= 'z') || (chByte >= 'A' && chByte <= 'Z') ||
           (chByte >= '0' && chByte <= '9');
}

} // namespace

CMyString MakeQueryUrl(const CSearchEngine& engine, const CMyString& strText)
{
    if (engine.m_nId == CSearchEngine::kBuiltInId)
        return strText;
    // The browser is handed only http and https addresses (WebAddress.h).
    if (IsAddress(strText)) {
        if (!StartsWithNoCase(strText, "www."))
            return strText;
        CMyString strUrl("http://");
        strUrl += strText;
        return strUrl;
    }
    if (strText.IsEmpty())
        return engine.m_strEmptySearchUrl;
    const CMyString strEncoded = UrlEncode(strText);
    if (engine.m_strPrefix.IsEmpty())
        return strEncoded;
    CMyString strUrl = engine.m_strPrefix;
    // With no placeholder set, the prefix is returned as it stands and the encoded text goes
    // nowhere.
    if (!engine.m_strSearchTerm.IsEmpty())
        strUrl.Replace(engine.m_strSearchTerm.GetText(), strEncoded.GetText());
    return strUrl;
}

bool IsAddress(const CMyString& strText)
{
    if (strText.IsEmpty() || strText.Find(' ') >= 0)
        return false;
    return strText.FindNoCase("ftp://") >= 0 || StartsWithNoCase(strText, "http://") ||
           StartsWithNoCase(strText, "https://") || StartsWithNoCase(strText, "www.");
}

void CutToSiteRoot(CMyString& strUrl)
{
    const int nSlashes = strUrl.FindNoCase("//");
    const int nStart = nSlashes >= 0 ? nSlashes + 2 : 0;
    int nCut = strUrl.Find('/', nStart);
    if (nCut < 0)
        nCut = strUrl.Find('?', nStart);
    if (nCut < 0)
        nCut = strUrl.Find(':', nStart);
    if (nCut >= 0)
        strUrl = strUrl.Mid(0, nCut);
}

CMyString UrlEncode(const CMyString& strText)
{
    static const char kHexDigits[] = "0123456789ABCDEF";
    CMyString strEncoded;
    for (uint32_t i = 0; i < strText.GetLength(); ++i) {
        // The cast to unsigned char lets bytes above 127 index the table by their high nibble 8 to
        // 15 instead of going negative.
        const auto chByte = static_cast<unsigned char>(strText.GetAt(i));
        if (IsAlphanumeric(chByte)) {
            strEncoded.AppendChar(static_cast<char>(chByte));
        } else if (chByte == ' ') {
            strEncoded.AppendChar('+');
        } else {
            strEncoded.AppendChar('%');
            // High nibble, then low: '/' (0x2F) gives index 2 and index 15, so "%2F".
            strEncoded.AppendChar(kHexDigits[chByte >> 4]);
            strEncoded.AppendChar(kHexDigits[chByte & 15]);
        }
    }
    return strEncoded;
}
