/*
 * Builds the update manifest text. Each source is loaded as XML, and a list whose root element
 * maps to a published kind adds one line with its VERSION child text and the name the program asks
 * for. Lists with other root elements are skipped. A file that does not load, or a published list
 * without a VERSION, ends the run with a message on err and false, and strManifest is left partly
 * built.
 */
#include "tools/lists/Manifest.h"

#include "util/MyXmlDom.h"

#include <filesystem>

namespace kestova {
namespace {

// The manifest's element for a list's root element; empty for lists that are
// not published.
std::string EntryKind(const CMyString& strRoot)
{
    // The comparisons ignore case. SERVER_SETTINGS and SERVERS both become SERVERS, and
    // CATEGORY_LIST becomes CATEGORY.
    if (strRoot.EqualsNoCase("MOVIES_SETTINGS"))
        return "MOVIES_SETTINGS";
    if (strRoot.EqualsNoCase("SEARCH_SETTINGS"))
        return "SEARCH_SETTINGS";
    if (strRoot.EqualsNoCase("SERVER_SETTINGS") || strRoot.EqualsNoCase("SERVERS"))
        return "SERVERS";
    if (strRoot.EqualsNoCase("CATEGORY_LIST"))
        return "CATEGORY";
    return {};
}

// The file name the program asks the server for: "RadioByGenre.txt.xml" gives "RadioByGenre.txt".
std::string PublishedName(const std::string& strSource)
{
    // Only a final ".xml" is dropped and directories always are: "lists/a.txt.xml" gives "a.txt",
    // while "lists/a.txt" stays "a.txt".
    std::filesystem::path path(strSource);
    return path.extension() == ".xml" ? path.stem().string() : path.filename().string();
}

} // namespace

bool MakeManifest(const std::vector<std::string>& sources, std::string& strManifest, std::ostream& err)
{
    // Assigns rather than appends, so earlier contents of strManifest are lost.
    strManifest = "<UPDATE>\n";
    for (const std::string& strSource : sources) {
        CMyXmlDom dom;
        if (!dom.LoadFile(strSource.c_str()) || dom.GetRoot() == nullptr) {
            err << "kestova-lists: " << strSource << " is no list\n";
            return false;
        }
        const std::string strKind = EntryKind(dom.GetRoot()->GetName());
        if (strKind.empty())
            continue;
        const CMyString strVersion = dom.GetRoot()->GetChildText("VERSION");
        if (strVersion.IsEmpty()) {
            err << "kestova-lists: " << strSource << " has no VERSION\n";
            return false;
        }
        // Example: a SERVERS root with VERSION 7, from "Servers.xml", adds "
        // <SERVERS><VERSION>7</VERSION><NAME>Servers</NAME></SERVERS>".
        strManifest += "  <" + strKind + "><VERSION>" + strVersion.GetText() + "</VERSION><NAME>" +
                       PublishedName(strSource) + "</NAME></" + strKind + ">\n";
    }
    strManifest += "</UPDATE>\n";
    return true;
}

} // namespace kestova
