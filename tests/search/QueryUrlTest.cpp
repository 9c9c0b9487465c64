// What the search bar sends: the encoding of the typed text, the address rule,
// the site root and the query address of an engine.
#include "search/QueryUrl.h"

#include "search/SearchEngine.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Id 1 makes this a web engine. pTerm is the placeholder replaced in the prefix, and pEmptyUrl is
// what empty text opens.
CSearchEngine WebEngine(const char* pPrefix, const char* pTerm, const char* pEmptyUrl = "")
{
    CSearchEngine engine;
    engine.m_nId = 1;
    engine.m_strCaption = "Web";
    engine.m_strPrefix = pPrefix;
    engine.m_strSearchTerm = pTerm;
    engine.m_strEmptySearchUrl = pEmptyUrl;
    return engine;
}

// Only the id and caption are set. With kBuiltInId, MakeQueryUrl returns the typed text unchanged,
// as the last two table rows show.
CSearchEngine BuiltInEngine()
{
    CSearchEngine engine;
    engine.m_nId = CSearchEngine::kBuiltInId;
    engine.m_strCaption = "Search";
    return engine;
}

TEST(UrlEncode, LettersAndDigitsStaySpaceIsPlusEveryOtherByteIsEscaped)
{
    struct Case
    {
        std::string strText;
        const char* pExpected;
    };
    // ASCII letters and digits pass unchanged, and each space becomes '+'. Every other byte,
    // including - _ . ~ and each byte of a multi-byte character, becomes % plus two upper-case hex
    // digits. So "x+y" gives "x%2By", and a literal plus is never read back as a space.
    const Case cases[] = {
        {"", ""},
        {"hello world", "hello+world"},
        {"a&b=c", "a%26b%3Dc"},
        {"x+y", "x%2By"},
        {"line\nbreak", "line%0Abreak"},
        {"AZaz09", "AZaz09"},
        {"-_.~*/", "%2D%5F%2E%7E%2A%2F"},
        {"caf\xC3\xA9", "caf%C3%A9"}, // UTF-8 bytes, each escaped
        {"\xE9\xFF", "%E9%FF"},
        {"  ", "++"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(UrlEncode(c.strText.c_str()).GetText(), c.pExpected) << c.strText;
}

TEST(IsAddress, SchemesAndWwwWithoutSpaces)
{
    struct Case
    {
        const char* pText;
        bool bAddress;
    };
    const Case cases[] = {
        {"", false},
        {"www.example.org", true},
        {"WWW.EXAMPLE.ORG", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"https://example.org/a?b=c", true}, // https is today's normal address
        {"HtTpS://example.org", true},
        {"get-ftp://host/file", true}, // ftp:// counts anywhere
        {"www.example.org news", false},
        {"http://example.org now", false},
        {"example.org", false},
        {"xhttp://example.org", false}, // http:// only at the start
        {"awww.example.org", false},
        {"httpx://example.org", false},
        {"mailto:someone", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAddress(c.pText), c.bAddress) << c.pText;
}

TEST(CutToSiteRoot, CutsBeforeThePathElseTheQueryElseThePort)
{
    struct Case
    {
        const char* pUrl;
        const char* pExpected;
    };
    // Cuts at the first '/' after the scheme, else at the first '?', else at a port colon; the
    // scheme's own colon never counts. A port therefore survives when a path follows it, as in
    // "host.example:8080/path", but not when it ends the address. Case is kept, and an empty
    // string stays empty.
    const Case cases[] = {
        {"http://host.example:8080/path/page?q=1", "http://host.example:8080"},
        {"http://host.example?q=1", "http://host.example"},
        {"http://host.example:8080", "http://host.example"},
        {"http://host.example", "http://host.example"},
        {"HTTP://Host.Example/Path", "HTTP://Host.Example"},
        {"www.example.org/a/b", "www.example.org"},
        {"www.example.org?x=1", "www.example.org"},
        {"", ""},
    };
    for (const Case& c : cases) {
        CMyString strUrl(c.pUrl);
        // CutToSiteRoot edits the string in place, so the check reads the same object back.
        CutToSiteRoot(strUrl);
        EXPECT_STREQ(strUrl.GetText(), c.pExpected) << c.pUrl;
    }
}

// One table row. pName is both the test-name suffix and what a failure prints.
struct QueryCase
{
    const char* pName;
    CSearchEngine engine;
    const char* pText;
    const char* pExpected;
};

// Printing only the name keeps gtest from dumping the row's raw bytes when a case fails.
std::ostream& operator<<(std::ostream& stream, const QueryCase& query)
{
    return stream << query.pName;
}

class MakeQueryUrlTable : public ::testing::TestWithParam<QueryCase>
{
};

TEST_P(MakeQueryUrlTable, BuildsTheAddressToOpen)
{
    const QueryCase& query = GetParam();
    EXPECT_STREQ(MakeQueryUrl(query.engine, query.pText).GetText(), query.pExpected);
}

const CSearchEngine kEngine =
    WebEngine("https://search.example/?q={q}&lang=en", "{q}", "https://search.example/");

INSTANTIATE_TEST_SUITE_P(
    Table, MakeQueryUrlTable,
    ::testing::Values(
        QueryCase{"WordsReplaceThePlaceholder", kEngine, "hello world",
                  "https://search.example/?q=hello+world&lang=en"},
        QueryCase{"SpecialBytesAreEscaped", kEngine, "a&b=c", "https://search.example/?q=a%26b%3Dc&lang=en"},
        QueryCase{"EveryPlaceholderIsReplaced", WebEngine("https://s.example/{q}/?q={q}", "{q}"), "x y",
                  "https://s.example/x+y/?q=x+y"},
        QueryCase{"PlaceholderIsCaseSensitive", WebEngine("https://s.example/?q={Q}", "{q}"), "x",
                  "https://s.example/?q={Q}"},
        QueryCase{"PrefixWithoutPlaceholderIsSentAsItIs", WebEngine("https://s.example/", "{q}"), "x",
                  "https://s.example/"},
        QueryCase{"EmptySearchTermReplacesNothing", WebEngine("https://s.example/?q=", ""), "x",
                  "https://s.example/?q="},
        QueryCase{"EmptyPrefixSendsTheEncodedText", WebEngine("", "{q}"), "a b&c", "a+b%26c"},
        // The browser takes only http and https addresses.
        QueryCase{"WwwAddressIsSentAsAnHttpAddress", kEngine, "WWW.Example.org/a?b=1",
                  "http://WWW.Example.org/a?b=1"},
        QueryCase{"HttpAddressInCapitalsIsSentUnchanged", kEngine, "HTTP://EXAMPLE.ORG",
                  "HTTP://EXAMPLE.ORG"},
        QueryCase{"HttpsAddressIsSentUnchanged", kEngine, "https://example.org/x", "https://example.org/x"},
        QueryCase{"FtpAnywhereIsSentUnchanged", kEngine, "get-ftp://host/f", "get-ftp://host/f"},
        QueryCase{"AddressWithAWordIsASearch", kEngine, "www.example.org news",
                  "https://search.example/?q=www%2Eexample%2Eorg+news&lang=en"},
        QueryCase{"EmptyTextOpensTheEmptySearchAddress", kEngine, "", "https://search.example/"},
        QueryCase{"EmptyTextWithoutEmptySearchAddressSendsNothing",
                  WebEngine("https://s.example/?q={q}", "{q}"), "", ""},
        QueryCase{"BuiltInEngineTakesTheRawText", BuiltInEngine(), "two words&more", "two words&more"},
        QueryCase{"BuiltInEngineTakesAnAddressAsText", BuiltInEngine(), "www.example.org",
                  "www.example.org"}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.pName); });

} // namespace
