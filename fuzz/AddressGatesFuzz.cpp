// Fuzzes the gates that addresses from lists and pages pass (WebAddress.h,
// StreamAddress.h) and the updater's list-name gate (ListNameGate.h) on texts
// taken from the input. Checks: a scheme is lower case and begins the text
// before a ":"; a playable address is one of the network schemes followed by
// "://" with no control byte; a page address is "about:blank" or http(s) with
// a host; a browser address is a page address without white space and never
// reads as an option; an admitted list name is a plain ".txt" file name.
#include "FuzzSupport.h"
#include "media/engine/StreamAddress.h"
#include "net/ListNameGate.h"
#include "util/WebAddress.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

bool StartsWithNoCase(const std::string& strText, const std::string& strPrefix)
{
    return AsciiLower(strText.substr(0, strPrefix.size())) == strPrefix;
}

void CheckScheme(const std::string& strText, const CMyString& strAddress)
{
    const std::string strScheme = CStreamAddress::Scheme(strAddress).GetText();
    Check(strScheme == GetAddressScheme(strAddress).GetText(), "the gates read one scheme");
    if (strScheme.empty())
        return;
    Check(strScheme == AsciiLower(strScheme), "a scheme is in lower case");
    Check(strText.size() > strScheme.size() && strText[strScheme.size()] == ':', "a scheme ends at a \":\"");
    Check(AsciiLower(strText.substr(0, strScheme.size())) == strScheme, "a scheme begins the text");
}

void CheckStream(const std::string& strText, const CMyString& strAddress)
{
    if (!CStreamAddress::IsPlayable(strAddress))
        return;
    const std::string strScheme = CStreamAddress::Scheme(strAddress).GetText();
    static const char* const kNetwork[] = {"http", "https", "mms", "mmsh", "rtsp", "rtsps",
                                           "rtmp", "rtmps", "rtp", "udp",  "srt"};
    bool bNetwork = false;
    for (const char* pScheme : kNetwork)
        bNetwork = bNetwork || strScheme == pScheme;
    Check(bNetwork, "only a network scheme plays");
    Check(strText.compare(strScheme.size(), 3, "://") == 0, "a playable scheme is followed by \"://\"");
    Check(!HasControlByte(strAddress), "a playable address holds no control byte");
}

void CheckPages(const std::string& strText, const CMyString& strAddress)
{
    const bool bPage = IsWebPageAddress(strAddress);
    if (bPage && !strAddress.EqualsNoCase("about:blank"))
        Check(StartsWithNoCase(strText, "http://") || StartsWithNoCase(strText, "https://"),
              "a page address is http or https");
    if (IsBrowserAddress(strAddress)) {
        Check(bPage, "a browser address is a page address");
        Check(strText.find_first_of(" \t\r\n") == std::string::npos,
              "a browser address holds no white space");
        Check(!strText.empty() && strText[0] != '-', "a browser address never reads as an option");
    }
}

void CheckListName(const CListNameGate& gate, const CMyString& strKind, const CMyString& strName)
{
    const std::string strAdmitted = gate.Admit(strKind, strName).GetText();
    if (strAdmitted.empty())
        return;
    Check(strAdmitted.find_first_of("/\\") == std::string::npos && strAdmitted != "." && strAdmitted != "..",
          "an admitted list is a plain file name");
    Check(AsciiLower(strAdmitted).size() > 4 &&
              AsciiLower(strAdmitted).compare(strAdmitted.size() - 4, 4, ".txt") == 0,
          "an admitted list is a .txt file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    FuzzedDataProvider input(pData, uSize);
    const std::string strKind = input.ConsumeRandomLengthString(24);
    const std::string strText = input.ConsumeRemainingBytesAsString();
    const CMyString strAddress(strText.c_str());
    // The program's texts end at their first zero byte.
    const std::string strSeen = strAddress.GetText();
    CheckScheme(strSeen, strAddress);
    CheckStream(strSeen, strAddress);
    CheckPages(strSeen, strAddress);
    CListNameGate gate;
    CheckListName(gate, CMyString(strKind.c_str()), strAddress);
    return 0;
}
