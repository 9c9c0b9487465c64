// The address gates: the scheme as parsed from the first byte, the addresses a
// page may be shown at and those the web browser may be handed.
#include "util/WebAddress.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(WebAddress, TheSchemeIsParsedFromTheFirstByte)
{
    const struct
    {
        const char* pAddress;
        const char* pScheme;
    } cases[] = {
        {"http://127.0.0.1/", "http"},
        {"HTTPS://127.0.0.1/", "https"},
        {"file:///x?http://", "file"},
        {"JavaScript:alert(1)", "javascript"},
        {"view-source:http://127.0.0.1/", "view-source"},
        {"a+b.c-d:x", "a+b.c-d"},
        {"about:blank", "about"},
        {"", ""},
        {"home.html", ""},
        {"pages/http://127.0.0.1/", ""},
        {" http://127.0.0.1/", ""},
        {"1http://x", ""},
        {"-x:y", ""},
        {"--kiosk=file:///etc/passwd", ""},
        {":x", ""},
        {"http", ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(GetAddressScheme(test.pAddress), test.pScheme) << test.pAddress;
}

struct GateCase
{
    std::string strAddress;
    bool bPage;
    bool bBrowser;
};

TEST(WebAddress, PagesAndTheBrowserGetOnlyHttpAndHttpsAddressesWithAHost)
{
    const GateCase cases[] = {
        {"http://127.0.0.1/page.html", true, true},
        {"https://example.org/a?b=c#d", true, true},
        {"HTTP://EXAMPLE.ORG", true, true},
        {"hTtPs://example.org:8443/x", true, true},
        {"http://user@example.org/", true, true},
        // The empty page is a page's, never the browser's.
        {"about:blank", true, false},
        {"ABOUT:BLANK", true, false},
        {"about:config", false, false},
        {"about:blank#http://x", false, false},
        // Other schemes, whatever the text holds further on.
        {"file:///etc/passwd", false, false},
        {"file:///x?http://", false, false},
        {"file://127.0.0.1/res/evil.html?http://127.0.0.1/", false, false},
        {"javascript:alert('http://x')", false, false},
        {"data:text/html,http://x", false, false},
        {"smb://127.0.0.1/share", false, false},
        {"mailto:someone@127.0.0.1", false, false},
        {"ftp://127.0.0.1/file", false, false},
        {"view-source:http://127.0.0.1/", false, false},
        {"httpx://127.0.0.1/", false, false},
        {"https+x://127.0.0.1/", false, false},
        // Options, and texts that are no address at all.
        {"--kiosk=file:///etc/passwd", false, false},
        {"-x", false, false},
        {"-http://x", false, false},
        {"www.example.org", false, false},
        {"/etc/passwd", false, false},
        {"", false, false},
        // No host.
        {"http://", false, false},
        {"https:///x", false, false},
        {"http:x", false, false},
        {"http:/x", false, false},
        {"http://?x", false, false},
        {"http://#x", false, false},
        {"http:\\\\127.0.0.1\\x", false, false},
        // White space and control bytes: a space may stand in a page's path,
        // which the engine encodes, but nothing else.
        {"http://127.0.0.1/a b", true, false},
        {" http://127.0.0.1/", false, false},
        {"http://127.0.0.1/\n--kiosk", false, false},
        {"http://127.0.0.1/\t", false, false},
        {"http://127.0.0.1/\x7f", false, false},
    };
    for (const GateCase& test : cases) {
        EXPECT_EQ(IsWebPageAddress(test.strAddress.c_str()), test.bPage) << "page: " << test.strAddress;
        EXPECT_EQ(IsBrowserAddress(test.strAddress.c_str()), test.bBrowser) << "browser: " << test.strAddress;
    }
}

} // namespace
