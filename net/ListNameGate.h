// CListNameGate: the one check of what an entry of the update manifest may
// write into the working "res" folder. The updater writes lists and nothing
// else: the three fixed lists, each under its own entry kind, and the category
// files that a catalogue index names. Whatever else a server names (a page, a
// program, a path, the manifest itself, a file the index does not know) is
// refused, so that no file the program or a page would trust can be planted
// there. Names are compared without regard to case, and an admitted list is
// written under the name the program reads it by.
#pragma once

#include "util/MyString.h"

#include <string>
#include <unordered_map>

class CListNameGate
{
public:
    // The lists the program reads by a fixed name: the catalogue's index (as
    // CCatalogue reads it) and the search engines (as search/SearchSettings
    // reads it); the server list is kServerSettingsFile of ServerList.h.
    static constexpr char kIndexFile[] = "MoviesSettings.txt";
    static constexpr char kSearchFile[] = "SearchSettings.txt";
    // Every list file ends so.
    static constexpr char kListExtension[] = ".txt";

    // Learns the category files that the scrambled index file names (the
    // FILE_NAME of each CATEGORY below MOVIES). False when it cannot be read.
    bool AddIndex(const CMyString& strIndexFile);
    // The file name to write for a manifest entry of the kind (its element
    // name) with this NAME, spelt as the program reads it; empty when refused.
    CMyString Admit(const CMyString& strKind, const CMyString& strName) const;
    // Whether a CATEGORY NAME could be admitted once an index names it: a
    // plain list file name that is none of the program's own files.
    static bool MayBeCategory(const CMyString& strName);

private:
    // The FILE_NAME texts of the indexes added, as they are spelt there (the
    // first spelling wins), by their lower-case form: an index may name many.
    std::unordered_map<std::string, CMyString> m_categories;
};
