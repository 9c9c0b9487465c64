// CCatalogueHome: a private home for a benchmark, holding a generated catalogue
// of 30,000 stations in its working "res" folder: 300 category files, each
// with two nested menus (of a category's 100 stations, the last 30 sit one
// menu down and the last 15 of those one deeper). While it lives, the
// program's folders (HOME and the XDG folders) point into it, and any child
// process inherits that; it removes itself at the end.
#pragma once

#include "util/FileHandler.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class CCatalogueHome
{
public:
    static constexpr int kCategories = 300;
    static constexpr int kStationsPerCategory = 100;
    static constexpr int kStations = kCategories * kStationsPerCategory;
    // Records: a category, its stations, and two nested menus per category.
    static constexpr int kRecords = kStations + kCategories * 3;

    // Each station names an icon under strIconServer, when it is not empty.
    explicit CCatalogueHome(const std::string& strIconServer = {}) : m_strIconServer(strIconServer)
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "kestova-bench-XXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_root = strTemplate;
        for (const char* pName : {"config", "data", "runtime"}) {
            std::filesystem::create_directories(m_root / pName);
        }
        std::filesystem::permissions(m_root / "runtime", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        ::setenv("HOME", m_root.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (m_root / "runtime").c_str(), 1);
        const std::filesystem::path res = m_root / "data" / "Kestova" / "res";
        std::filesystem::create_directories(res);
        WriteScrambled(res / "MoviesSettings.txt", IndexFile());
        for (int nCategory = 0; nCategory < kCategories; ++nCategory) {
            WriteScrambled(res / ("Category" + std::to_string(nCategory) + ".txt"), CategoryFile(nCategory));
        }
    }
    ~CCatalogueHome() { std::filesystem::remove_all(m_root); }
    CCatalogueHome(const CCatalogueHome&) = delete;
    CCatalogueHome& operator=(const CCatalogueHome&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

private:
    static constexpr int kNested = 70;
    static constexpr int kDeeper = 85;

    std::string Station(int nCategory, int nStation) const
    {
        const std::string strId = std::to_string(nCategory) + "/" + std::to_string(nStation);
        std::string strIcon;
        if (!m_strIconServer.empty()) {
            strIcon = "<ICON_URL>" + m_strIconServer + std::to_string(nCategory) + ".gif</ICON_URL>";
        }
        return "<MENU_ITEM><CAPTION>Station " + strId + " News &amp; Talk</CAPTION><URL>http://stream" +
               std::to_string(nCategory) + ".example.net:8000/live/" + std::to_string(nStation) +
               ".m3u</URL>" + strIcon + "<WEB>" + (nStation % 10 == 0 ? "TRUE" : "FALSE") +
               "</WEB></MENU_ITEM>\r\n";
    }

    std::string Stations(int nCategory, int nFirst, int nEnd) const
    {
        std::string strXml;
        for (int nStation = nFirst; nStation < nEnd; ++nStation) {
            strXml += Station(nCategory, nStation);
        }
        return strXml;
    }

    std::string CategoryFile(int nCategory) const
    {
        return "<LIST><VERSION>1.0.0." + std::to_string(nCategory) + "</VERSION><MENU><CAPTION>Category " +
               std::to_string(nCategory) + "</CAPTION>\r\n" + Stations(nCategory, 0, kNested) +
               "<MENU><CAPTION>Regional</CAPTION>" + Stations(nCategory, kNested, kDeeper) +
               "<MENU><CAPTION>Local</CAPTION>" + Stations(nCategory, kDeeper, kStationsPerCategory) +
               "</MENU></MENU></MENU></LIST>\r\n";
    }

    static std::string IndexFile()
    {
        std::string strXml = "<MOVIES_SETTINGS><VERSION>2.0.1.3</VERSION><MOVIES>";
        for (int nCategory = 0; nCategory < kCategories; ++nCategory) {
            const std::string strId = std::to_string(nCategory);
            strXml += "<CATEGORY><NAME>Category " + strId + "</NAME><FILE_NAME>Category" + strId +
                      ".txt</FILE_NAME></CATEGORY>\r\n";
        }
        return strXml + "</MOVIES></MOVIES_SETTINGS>\r\n";
    }

    static void WriteScrambled(const std::filesystem::path& path, std::string strXml)
    {
        CFileHandler::Scramble(reinterpret_cast<unsigned char*>(strXml.data()), strXml.size(),
                               CFileHandler::kListFileKey);
        std::ofstream(path, std::ios::binary) << strXml;
    }

    std::string m_strIconServer;
    std::filesystem::path m_root;
};
