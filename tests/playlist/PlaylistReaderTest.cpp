// The playlist reader on the quirks of real playlists and on hostile ones:
// format detection, M3U, PLS and XSPF, relative entries, the gates, cut lines
// and fields, the entry limit and stopping through the progress.
#include "playlist/PlaylistReader.h"

#include "playlist/ReadProgress.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

using Format = CPlaylistReader::Format;

const CMyString kNetworkBase = "http://host.example/dir/list.m3u?key=1";
const CMyString kFileBase = "/home/user/list.m3u";

// An entry as one line, "title|address|logo|group" and "|web" for a web page,
// so that a failure shows every field.
std::string Describe(const CPlaylistEntry& entry)
{
    std::string strLine = std::string(entry.strTitle.GetText()) + "|" + entry.strAddress.GetText() + "|" +
                          entry.strLogo.GetText() + "|" + entry.strGroup.GetText();
    return entry.nWeb == 1 ? strLine + "|web" : strLine;
}

std::vector<std::string> Describe(const std::vector<CPlaylistEntry>& entries)
{
    std::vector<std::string> lines;
    for (const CPlaylistEntry& entry : entries) {
        lines.push_back(Describe(entry));
    }
    return lines;
}

CPlaylistReader::Result ReadText(const std::string& strText, const CMyString& strBase)
{
    CPlaylistReader::Result result;
    EXPECT_TRUE(CPlaylistReader::Read(strText, strBase, result)) << result.strError.GetText();
    return result;
}

struct ReadCase
{
    const char* pWhat;
    std::string strText;
    CMyString strBase;
    std::vector<std::string> entries;
    uint32_t nSkipped;
};

void ExpectReads(const ReadCase& test)
{
    const CPlaylistReader::Result result = ReadText(test.strText, test.strBase);
    EXPECT_EQ(Describe(result.entries), test.entries) << test.pWhat;
    EXPECT_EQ(result.nSkipped, test.nSkipped) << test.pWhat;
    EXPECT_TRUE(result.strError.IsEmpty()) << test.pWhat;
}

TEST(PlaylistReader, DetectsTheFormatByContentThenNameThenAnAddress)
{
    const struct
    {
        std::string strBytes;
        const char* pName;
        Format format;
    } cases[] = {
        {"#EXTM3U\nhttp://a.example/\n", "list.pls", Format::M3u},
        {"\xEF\xBB\xBF\r\n  #extm3u\n", "", Format::M3u},
        {"[playlist]\nFile1=http://a.example/\n", "list.m3u", Format::Pls},
        {"\n[Playlist]\r\n", "", Format::Pls},
        {"<?xml version=\"1.0\"?>\n<playlist xmlns=\"http://xspf.org/ns/0/\"/>", "", Format::Xspf},
        {"<!-- made by hand --><!DOCTYPE x [<!ENTITY a \"b>\">]><x:playlist xmlns:x=\"y\">", "",
         Format::Xspf},
        // A web page or a picture is none, whatever its name says.
        {"<!DOCTYPE html><html><body>Not found</body></html>", "list.m3u", Format::None},
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "list.m3u", Format::None},
        {"", "list.m3u", Format::None},
        {" \r\n\t", "list.pls", Format::None},
        // The name, with the address's query and fragment left out.
        {"File1=x\n", "list.PLS", Format::Pls},
        {"anything", "http://host.example/get/list.m3u8?token=1#x", Format::M3u},
        {"anything", "C:\\lists\\radio.xspf", Format::Xspf},
        {"anything", "http://host.example/list.m3u/page.html", Format::None},
        // A text without a name plays when its first line is a stream address.
        {"# saved by hand\n\nhttp://a.example/live\n", "", Format::M3u},
        {"rtsp://a.example/live", "http://host.example/get", Format::M3u},
        {"file:///etc/passwd\n", "", Format::None},
        {"hello\nhttp://a.example/\n", "", Format::None},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CPlaylistReader::Detect(test.strBytes, test.pName), test.format)
            << test.strBytes << " named " << test.pName;
    }
}

TEST(PlaylistReader, ReadsTheQuirksOfRealM3uPlaylists)
{
    const ReadCase cases[] = {
        {"byte order mark and CR LF",
         "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1,One\r\nhttp://a.example/1\r\n",
         kFileBase,
         {"One|http://a.example/1||"},
         0},
        {"lone CR",
         "#EXTM3U\r#EXTINF:-1,One\rhttp://a.example/1\r#EXTINF:-1,Two\rhttp://a.example/2",
         kFileBase,
         {"One|http://a.example/1||", "Two|http://a.example/2||"},
         0},
        {"Latin-1 and UTF-8 titles",
         "#EXTM3U\n#EXTINF:-1,Caf\xE9 M\xFCller\nhttp://a.example/1\n"
         "#EXTINF:-1,Caf\xC3\xA9\nhttp://a.example/2\n",
         kFileBase,
         {"Caf\xC3\xA9 M\xC3\xBCller|http://a.example/1||", "Caf\xC3\xA9|http://a.example/2||"},
         0},
        {"attributes with commas and quotes, a title with commas",
         "#EXTM3U\n#EXTINF:-1 tvg-id=\"\" tvg-name=\"X\" tvg-logo=\"http://l.example/x.png\" "
         "group-title=\"News, Local\",Title, with, commas\nhttp://a.example/1\n"
         "#EXTINF:-1 tvg-name=\"The \"Best\" TV\" group-title=\"A\",\nhttp://a.example/2\n"
         "#EXTINF:-1 tvg-id=\"x\"group-title=\"Glued\",Glued \"quoted\" title\nhttp://a.example/3\n",
         kFileBase,
         {"Title, with, commas|http://a.example/1|http://l.example/x.png|News, Local",
          "The \"Best\" TV|http://a.example/2||A", "Glued \"quoted\" title|http://a.example/3||Glued"},
         0},
        {"no attributes, no duration, unquoted and unclosed values",
         "#EXTINF:123,Plain\nhttp://a.example/1\n#EXTINF:,Bare\nhttp://a.example/2\n"
         "#EXTINF:-1 group-title=Sport,Unquoted\nhttp://a.example/3\n"
         "#EXTINF:-1 tvg-name=\"Open,Rest\nhttp://a.example/4\n",
         kFileBase,
         {"Plain|http://a.example/1||", "Bare|http://a.example/2||", "Unquoted|http://a.example/3||Sport",
          "Rest|http://a.example/4||"},
         0},
        {"title from tvg-name, else from the address",
         "#EXTINF:-1 tvg-name=\"Named\",\nhttp://a.example/1\n#EXTINF:-1,  \n"
         "http://user:secret@radio.example.org:8000/live.mp3?sid=1#top\nhttp://radio.example.org/\n",
         kFileBase,
         {"Named|http://a.example/1||",
          "radio.example.org:8000/live.mp3|http://user:secret@radio.example.org:8000/live.mp3?sid=1#top||",
          "radio.example.org|http://radio.example.org/||"},
         0},
        {"#EXTINF without an address is skipped once the next one or the end comes",
         "#EXTINF:-1,Lost\n#EXTINF:-1,Kept\n\n# a comment\nhttp://a.example/1\n#EXTINF:-1,Last\n",
         kFileBase,
         {"Kept|http://a.example/1||"},
         2},
        {"plain M3U",
         "http://a.example/1\n\nmms://b.example/2\n",
         kFileBase,
         {"a.example/1|http://a.example/1||", "b.example/2|mms://b.example/2||"},
         0},
        {"#EXTGRP for the next entry only; group-title wins",
         "#EXTGRP:Music\n#EXTINF:-1,A\nhttp://a.example/1\n#EXTINF:-1,B\nhttp://a.example/2\n"
         "#EXTINF:-1 group-title=\"Title\",C\n#EXTGRP:Line\nhttp://a.example/3\n"
         "#EXTINF:-1 group-title=\"\",D\n#EXTGRP:Line\nhttp://a.example/4\n",
         kFileBase,
         {"A|http://a.example/1||Music", "B|http://a.example/2||", "C|http://a.example/3||Title",
          "D|http://a.example/4||Line"},
         0},
        {"group levels trimmed, empty ones dropped",
         "#EXTINF:-1 group-title=\" A // B / \",X\nhttp://a.example/1\n#EXTGRP:/\nhttp://a.example/2\n",
         kFileBase,
         {"X|http://a.example/1||A/B", "a.example/2|http://a.example/2||"},
         0},
        {"web pages pass the page gate, not the stream gate",
         "#EXTINF:-1 web-page=\"1\",Page\nhttps://page.example/\n#EXTINF:-1 "
         "web-page=\"1\",Blank\nabout:blank\n"
         "#EXTINF:-1 web-page=\"1\",Rtsp\nrtsp://a.example/\n#EXTINF:-1,Blank stream\nabout:blank\n"
         "#EXTINF:-1 web-page=\"0\",Stream\nrtsp://a.example/\n",
         kFileBase,
         {"Page|https://page.example/|||web", "Stream|rtsp://a.example/||"},
         3},
        {"directives and comments count for nothing",
         "#EXTM3U url-tvg=\"http://g.example/\"\n#PLAYLIST:Mine\n#EXT-X-VERSION:3\n#EXTINF:-1,A\n"
         "#EXTOPT:network-caching=1000\nhttp://a.example/1\n",
         kFileBase,
         {"A|http://a.example/1||"},
         0},
        {"binary lines are skipped",
         "#EXTM3U\nhttp://a.example/\x01x\n\0\0\0\n#EXTINF:-1,\x1b[31mRed\nhttp://a.example/2\n\t\n"s,
         kFileBase,
         {"a.example/2|http://a.example/2||"},
         3},
        {"logos: http(s) only, else dropped with the entry kept",
         "#EXTINF:-1 tvg-logo=\"file:///etc/x.png\",A\nhttp://a.example/1\n"
         "#EXTINF:-1 tvg-logo=\"javascript:alert(1)\",B\nhttp://a.example/2\n"
         "#EXTINF:-1 tvg-logo=\"logo.png\",C\nhttp://a.example/3\n"
         "#EXTINF:-1 tvg-logo=\"https://l.example/a b.png\",D\nhttp://a.example/4\n",
         kFileBase,
         {"A|http://a.example/1||", "B|http://a.example/2||", "C|http://a.example/3||",
          "D|http://a.example/4||"},
         0},
    };
    for (const ReadCase& test : cases) {
        ExpectReads(test);
    }
}

TEST(PlaylistReader, RefusesEveryAddressThatIsNoNetworkStream)
{
    const char* const kHostile[] = {"file:///etc/passwd",
                                    "FILE:/etc/passwd",
                                    "/etc/passwd",
                                    "../../etc/passwd",
                                    "~/.ssh/id_rsa",
                                    "javascript:alert(1)",
                                    "data:audio/mpeg;base64,AAAA",
                                    "C:\\Windows\\x.mp3",
                                    "\\\\server\\share\\x.mp3",
                                    "smb://host.example/share/x.mp3",
                                    "av://v4l2:/dev/video0",
                                    "lavfi://sine",
                                    "-http://a.example/",
                                    "http:/a.example/"};
    std::string strText = "#EXTM3U\n";
    for (const char* pAddress : kHostile) {
        strText += "#EXTINF:-1,Hostile\n"s + pAddress + "\n";
    }
    for (const CMyString& strBase : {kFileBase, kNetworkBase}) {
        const CPlaylistReader::Result result = ReadText(strText, strBase);
        for (const CPlaylistEntry& entry : result.entries) {
            // Relative paths resolve onto the playlist's own server, nowhere else.
            EXPECT_EQ(entry.strAddress.Find("http://host.example/"), 0) << entry.strAddress.GetText();
        }
        EXPECT_EQ(result.nSkipped + result.entries.size(), std::size(kHostile));
    }
    EXPECT_EQ(ReadText(strText, kFileBase).entries.size(), 0u);
}

TEST(PlaylistReader, ResolvesRelativeEntriesAgainstANetworkBaseOnly)
{
    const std::string strText = "stream.mp3\n/live\n../up.mp3\n//cdn.example/x\n?q=2\n./a/./b/../c\n";
    const ReadCase cases[] = {
        {"against the playlist's address",
         strText,
         kNetworkBase,
         {"host.example/dir/stream.mp3|http://host.example/dir/stream.mp3||",
          "host.example/live|http://host.example/live||", "host.example/up.mp3|http://host.example/up.mp3||",
          "cdn.example/x|http://cdn.example/x||",
          "host.example/dir/list.m3u|http://host.example/dir/list.m3u?q=2||",
          "host.example/dir/a/c|http://host.example/dir/a/c||"},
         0},
        {"from a file", strText, kFileBase, {}, 6},
        {"against a base that is no web address", strText, "ftp://host.example/list.m3u", {}, 6},
    };
    for (const ReadCase& test : cases) {
        ExpectReads(test);
    }
}

TEST(PlaylistReader, ResolvesAsABrowserWould)
{
    const struct
    {
        const char* pEntry;
        const char* pBase;
        const char* pResolved;
    } cases[] = {
        {"x.mp3", "http://h.example", "http://h.example/x.mp3"},
        {"x.mp3", "https://h.example:8443/a/b?c#d", "https://h.example:8443/a/x.mp3"},
        {"../../../x", "http://h.example/a/b/c", "http://h.example/x"},
        {"..", "http://h.example/a/b/c", "http://h.example/a/"},
        {"#f", "http://h.example/a?q#old", "http://h.example/a?q#f"},
        {"//other.example", "https://h.example/a", "https://other.example"},
        {"rtmp://s.example/live", "http://h.example/", "rtmp://s.example/live"},
        {"file:///etc/passwd", "http://h.example/", "file:///etc/passwd"},
        {"x.mp3", "about:blank", ""},
        {"x.mp3", "/home/user/list.m3u", ""},
        {"x.mp3", "", ""},
        {"", "http://h.example/", ""},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CPlaylistReader::Resolve(test.pEntry, test.pBase), test.pResolved)
            << test.pEntry << " against " << test.pBase;
    }
}

TEST(PlaylistReader, NamesAnEntryAfterItsAddress)
{
    const struct
    {
        const char* pAddress;
        const char* pTitle;
    } cases[] = {
        {"http://radio.example.org/live.mp3", "radio.example.org/live.mp3"},
        {"HTTPS://u:p@radio.example.org:8000/a/?x=1#f", "radio.example.org:8000/a"},
        {"rtsp://cam@10.0.0.1", "10.0.0.1"},
        {"http://a.example/p@th", "a.example/p@th"},
        {"udp://@239.0.0.1:1234", "239.0.0.1:1234"},
        {"http://?", "http://?"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CPlaylistReader::TitleFromAddress(test.pAddress), test.pTitle) << test.pAddress;
    }
}

TEST(PlaylistReader, CutsLongLinesAndFields)
{
    const std::string strLongPath(CPlaylistReader::kMaxLineBytes, 'p');
    // 1,023 bytes and a two-byte character: the cut falls before the character.
    const std::string strLongTitle = std::string(CPlaylistReader::kMaxFieldBytes - 1, 't') + "\xC3\xA9 end";
    const std::string strLongGroup = std::string(CPlaylistReader::kMaxLineBytes * 2, 'g');
    const std::string strText = "#EXTM3U\nhttp://a.example/" + strLongPath + "\n#EXTINF:-1," + strLongTitle +
                                "\nhttp://a.example/1\n#EXTINF:-1 group-title=\"" + strLongGroup +
                                "\",G\nhttp://a.example/2\n";
    const CPlaylistReader::Result result = ReadText(strText, kFileBase);
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.nSkipped, 1u);
    EXPECT_EQ(result.entries[0].strTitle, std::string(CPlaylistReader::kMaxFieldBytes - 1, 't').c_str());
    EXPECT_EQ(result.entries[1].strGroup.GetLength(), CPlaylistReader::kMaxFieldBytes);
    // A cut line ends there: its rest, with the title, is no line of its own.
    EXPECT_EQ(result.entries[1].strTitle, "a.example/2");
}

TEST(PlaylistReader, ReadsPlsWhateverItsEntryCountSays)
{
    const ReadCase cases[] = {
        {"a wrong count, gaps, a title without a file, keys in any case",
         "[playlist]\r\nNumberOfEntries=7\r\nFile3=http://c.example/\r\nTitle3=C\r\nFILE1=http://a.example/"
         "\r\n"
         "title1=A\r\nLength1=-1\r\nTitle2=No file\r\nFile10=http://j.example/\r\nVersion=2\r\n",
         kFileBase,
         {"A|http://a.example/||", "C|http://c.example/||", "j.example|http://j.example/||"},
         1},
        {"no count, Latin-1, other sections and refused files",
         "[playlist]\n; comment\nFile1 = http://a.example/\nTitle1 = R\xE9seau\nFile2=file:///etc/passwd\n"
         "File3=stream.mp3\nFileX=http://x.example/\n[other]\nFile4=http://z.example/\n",
         kNetworkBase,
         {"R\xC3\xA9seau|http://a.example/||",
          "host.example/dir/stream.mp3|http://host.example/dir/stream.mp3||"},
         1},
        {"keys before any section",
         "File1=http://a.example/\n",
         "list.pls",
         {"a.example|http://a.example/||"},
         0},
        {"empty", "[playlist]\nNumberOfEntries=0\n", kFileBase, {}, 0},
    };
    for (const ReadCase& test : cases) {
        ExpectReads(test);
    }
}

TEST(PlaylistReader, ReadsXspfInAnyNamespaceForm)
{
    const ReadCase cases[] = {
        {"default namespace",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" "
         "xmlns=\"http://xspf.org/ns/0/\">"
         "<title>Mine</title><trackList><track><location>http://a.example/1</location><title>One\nTwo</title>"
         "<image>http://l.example/1.png</image><extension application=\"x\"><location>http://no/</location>"
         "</extension></track><track><title>No location</title></track>"
         "<track><location>file:///etc/passwd</location><location> http://a.example/2 </location></track>"
         "</trackList></playlist>",
         kFileBase,
         {"One Two|http://a.example/1|http://l.example/1.png|", "a.example/2|http://a.example/2||"},
         1},
        {"prefixed, relative, Latin-1 declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x:playlist xmlns:x=\"http://xspf.org/ns/0/\">"
         "<x:trackList><x:track><x:location>s.mp3</x:location><x:title>Caf\xE9</x:title></x:track>"
         "</x:trackList></x:playlist>",
         kNetworkBase,
         {"Caf\xC3\xA9|http://host.example/dir/s.mp3||"},
         0},
        {"malformed after a track: the track is kept, the error skipped once",
         "<playlist><trackList><track><location>http://a.example/1</location></track>"
         "<track><location>http://a.example/2</location><<<</track></trackList></playlist>",
         kFileBase,
         {"a.example/1|http://a.example/1||"},
         1},
        {"cut off",
         "<playlist><trackList><track><location>http://a.example/1</location></track><track>",
         kFileBase,
         {"a.example/1|http://a.example/1||"},
         1},
    };
    for (const ReadCase& test : cases) {
        ExpectReads(test);
    }
}

TEST(PlaylistReader, RefusesWhatIsNoPlaylist)
{
    std::string strRandom;
    uint32_t uState = 7;
    for (int i = 0; i < 4096; ++i) {
        uState = uState * 1103515245u + 12345u;
        strRandom += static_cast<char>(uState >> 24);
    }
    const struct
    {
        std::string strBytes;
        const char* pName;
    } cases[] = {
        {"<!DOCTYPE html>\n<html><head><title>404</title></head></html>", "http://host.example/list.m3u"},
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10"s, "list.m3u"},
        {strRandom, "list.pls"},
        {"", "list.m3u"},
        {"Dear user,\nhere is the list you asked for.\n", ""},
        {"not markup at all", "list.xspf"},
        {"<rss><channel/></rss>", "list.xspf"},
    };
    for (const auto& test : cases) {
        CPlaylistReader::Result result;
        result.nSkipped = 9;
        EXPECT_FALSE(CPlaylistReader::Read(test.strBytes, test.pName, result)) << test.strBytes;
        EXPECT_EQ(result.strError, CPlaylistReader::kNotAPlaylistText);
        EXPECT_TRUE(result.entries.empty());
        EXPECT_EQ(result.nSkipped, 0u);
    }
}

TEST(PlaylistReader, AnEmptyPlaylistIsRead)
{
    const CPlaylistReader::Result result = ReadText("#EXTM3U\n", kFileBase);
    EXPECT_EQ(result.format, Format::M3u);
    EXPECT_TRUE(result.entries.empty());
}

TEST(PlaylistReader, StopsAtTheEntryLimitAndCountsTheRest)
{
    std::string strText = "#EXTM3U\n";
    const std::string strLine = "http://a.example/\n";
    strText.reserve(strLine.size() * (CPlaylistReader::kMaxEntries + 3));
    for (uint32_t i = 0; i < CPlaylistReader::kMaxEntries + 3; ++i) {
        strText += strLine;
    }
    const CPlaylistReader::Result result = ReadText(strText, kFileBase);
    EXPECT_EQ(result.entries.size(), CPlaylistReader::kMaxEntries);
    EXPECT_EQ(result.nSkipped, 3u);
}

TEST(PlaylistReader, ReportsProgressNowAndThenAndStopsWhenTold)
{
    std::string strText = "#EXTM3U\n";
    while (strText.size() < 1024 * 1024) {
        strText += "#EXTINF:-1 group-title=\"G\",Station\nhttp://a.example/live\n";
    }
    std::vector<uint64_t> reports;
    CPlaylistReader::Result result;
    ASSERT_TRUE(CPlaylistReader::Read(strText, kFileBase, result, [&](uint64_t uDone, uint64_t uTotal) {
        EXPECT_EQ(uTotal, strText.size());
        reports.push_back(uDone);
        return true;
    }));
    EXPECT_GE(reports.size(), 3u);
    EXPECT_LE(reports.size(), 8u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));

    for (const std::string& strPlaylist : {strText, "<playlist><trackList>" + std::string(1024 * 1024, ' ') +
                                                        "<track><location>http://a.example/"
                                                        "</location></track></trackList></playlist>"}) {
        EXPECT_FALSE(
            CPlaylistReader::Read(strPlaylist, kFileBase, result, [](uint64_t, uint64_t) { return false; }));
        EXPECT_EQ(result.strError, CReadProgress::kStoppedText);
        EXPECT_TRUE(result.entries.empty());
    }
}

} // namespace
