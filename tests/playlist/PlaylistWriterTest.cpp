// The extended M3U writer: its exact text, fields that would break a line or
// an attribute, and that what the reader gives reads back the same.
#include "playlist/PlaylistWriter.h"

#include "playlist/PlaylistReader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

CPlaylistEntry Entry(const char* pTitle, const char* pAddress, const char* pLogo = "",
                     const char* pGroup = "", int32_t nWeb = 0)
{
    CPlaylistEntry entry;
    entry.strTitle = pTitle;
    entry.strAddress = pAddress;
    entry.strLogo = pLogo;
    entry.strGroup = pGroup;
    entry.nWeb = nWeb;
    return entry;
}

bool SameEntries(const std::vector<CPlaylistEntry>& first, const std::vector<CPlaylistEntry>& second)
{
    // The four-iterator std::equal also returns false when the two lengths differ, so a reader
    // that drops or adds an entry fails the check and does not read past the shorter vector.
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const CPlaylistEntry& a, const CPlaylistEntry& b) {
                          return a.strTitle == b.strTitle && a.strAddress == b.strAddress &&
                                 a.strLogo == b.strLogo && a.strGroup == b.strGroup && a.nWeb == b.nWeb;
                      });
}

// A failed read is reported with the reader's error text, but the entries the result holds are
// still returned, so the caller's own checks also fail.
std::vector<CPlaylistEntry> Read(const std::string& strText, const CMyString& strBase)
{
    CPlaylistReader::Result result;
    EXPECT_TRUE(CPlaylistReader::Read(strText, strBase, result)) << result.strError.GetText();
    return result.entries;
}

TEST(PlaylistWriter, WritesExtendedM3uWithOnlyTheAttributesThatAreSet)
{
    // The three entries cover both attributes, web-page alone, and no attributes at all.
    const std::vector<CPlaylistEntry> entries = {
        Entry("News, at ten", "http://a.example/news", "https://l.example/n.png", "TV/News", 0),
        Entry("Page", "https://page.example/", "", "", 1),
        Entry("Bare", "rtsp://b.example/live"),
    };
    // An attribute is written only when its field is set, in the order tvg-logo, group-title,
    // web-page, and nWeb 1 is written as web-page="1". The title follows the first comma
    // unchanged, including its own comma, and the duration is always -1.
    EXPECT_EQ(CPlaylistWriter::WriteM3u(entries),
              "#EXTM3U\n"
              "#EXTINF:-1 tvg-logo=\"https://l.example/n.png\" group-title=\"TV/News\",News, at ten\n"
              "http://a.example/news\n"
              "#EXTINF:-1 web-page=\"1\",Page\nhttps://page.example/\n"
              "#EXTINF:-1,Bare\nrtsp://b.example/live\n");
    // An empty list still gives the header line.
    EXPECT_EQ(CPlaylistWriter::WriteM3u({}), "#EXTM3U\n");
}

TEST(PlaylistWriter, NoFieldBreaksItsLineOrAttribute)
{
    const std::vector<CPlaylistEntry> entries = {
        Entry("Two\r\nhttp://evil.example/\n#EXTINF:-1,Lines", "http://a.example/1",
              "http://l.example/\"x\".png", "Say \"hi\"\", web-page=\"1\"/Next", 0),
    };
    const std::string strText = CPlaylistWriter::WriteM3u(entries);
    // The header, the EXTINF line and the address line give exactly three line feeds, so no line
    // break inside the title started a new line.
    EXPECT_EQ(std::count(strText.begin(), strText.end(), '\n'), 3);
    const std::vector<CPlaylistEntry> read = Read(strText, "list.m3u");
    ASSERT_EQ(read.size(), 1u);
    // Each line-break byte in the title became a space: "\r\n" gives two spaces and "\n" one. The
    // text that looked like an address and an EXTINF line therefore stays inside the title.
    EXPECT_EQ(read[0].strTitle, "Two  http://evil.example/ #EXTINF:-1,Lines");
    // A quote in the logo address comes back percent-escaped as %22, while a quote in the group
    // comes back as an apostrophe. Neither closes its attribute early, so the web-page="1" inside
    // the group is not read as an attribute and nWeb stays 0.
    EXPECT_EQ(read[0].strLogo, "http://l.example/%22x%22.png");
    EXPECT_EQ(read[0].strGroup, "Say 'hi'', web-page='1'/Next");
    EXPECT_EQ(read[0].nWeb, 0);
}

TEST(PlaylistWriter, WhatTheReaderGivesReadsBackTheSame)
{
    // Each case pairs source text with the base address that relative locations resolve against.
    // The cases are M3U with CRLF lines and nested quotes, PLS with a 2000-character title and a
    // udp address, and XSPF with a multi-line title.
    const struct
    {
        std::string strText;
        const char* pBase;
    } cases[] = {
        {"\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1 tvg-name=\"The \"Best\" TV\" "
         "tvg-logo=\"http://l.example/a\"b.png\" "
         "group-title=\" A // B, C / \",\r\nhttp://a.example/1\r\n#EXTGRP:Caf\xE9\r\n"
         "#EXTINF:0 web-page=\"1\",  Page, with commas  \r\nhttps://page.example/?a=\"b\"\r\n"
         "#EXTINF:-1,\tTabbed\ttitle\t\r\nlive.mp3\r\n",
         "http://host.example/dir/list.m3u"},
        {"[playlist]\nFile1=http://a.example/\nTitle1=" + std::string(2000, 'x') +
             "\nFile2=udp://@239.0.0.1:1234\n",
         "list.pls"},
        {"<playlist><trackList><track><location>http://a.example/</location><title> Multi\nline </title>"
         "<image>pic.png</image></track></trackList></playlist>",
         "https://host.example/list.xspf"},
    };
    for (const auto& test : cases) {
        const std::vector<CPlaylistEntry> entries = Read(test.strText, test.pBase);
        EXPECT_FALSE(entries.empty()) << test.strText;
        const std::string strWritten = CPlaylistWriter::WriteM3u(entries);
        // The written text must read back to the same fields. Writing that second read must then
        // reproduce the written text byte for byte, so one pass through the writer is stable.
        EXPECT_TRUE(SameEntries(Read(strWritten, "list.m3u"), entries)) << strWritten;
        EXPECT_EQ(CPlaylistWriter::WriteM3u(Read(strWritten, "")), strWritten);
    }
}

} // namespace
