/*
 * Resolves playlist entries against an http(s) base and turns addresses into titles, working on
 * string views over its inputs. Resolve passes an entry with a scheme through unchanged, splits
 * the base with SplitBase and joins the entry onto the part it replaces, with RemoveDotSegments
 * cleaning the joined path. Title peels the scheme, the "//", any user info, the query and the
 * fragment off an address before handing the rest to CPlaylistText::Field.
 */
#include "playlist/AddressResolver.h"

#include "playlist/PlaylistText.h"
#include "util/WebAddress.h"

#include <vector>

namespace {

bool IsLetter(char chByte)
{
    return (chByte >= 'a' && chByte <= 'z') || (chByte >= 'A' && chByte <= 'Z');
}

bool IsSchemeByte(char chByte)
{
    return IsLetter(chByte) || (chByte >= '0' && chByte <= '9') || chByte == '+' || chByte == '-' ||
           chByte == '.';
}

CMyString ToString(std::string_view text)
{
    return CMyString(text.data(), static_cast<uint32_t>(text.size()));
}

// The parts of an http(s) address that a relative entry keeps.
struct BaseParts
{
    // "http://host:port", with no "/" after it.
    std::string_view origin;
    // The path, "/" when the address has none.
    std::string_view path;
    // "?..." or empty.
    std::string_view query;
};

BaseParts SplitBase(std::string_view base)
{
    BaseParts parts;
    const size_t uHost = base.find("//") + 2;
    const size_t uPath = std::min(base.find_first_of("/?#", uHost), base.size());
    parts.origin = base.substr(0, uPath);
    const size_t uQuery = std::min(base.find_first_of("?#", uPath), base.size());
    parts.path = uPath < uQuery ? base.substr(uPath, uQuery - uPath) : std::string_view("/");
    if (uQuery < base.size() && base[uQuery] == '?') {
        parts.query = base.substr(uQuery, std::min(base.find('#', uQuery), base.size()) - uQuery);
    }
    return parts;
}

} // namespace

bool CAddressResolver::HasScheme(std::string_view text)
{
    if (text.empty() || !IsLetter(text[0])) {
        return false;
    }
    size_t uEnd = 1;
    while (uEnd < text.size() && IsSchemeByte(text[uEnd])) {
        ++uEnd;
    }
    // A single letter before the colon is enough, so a drive path such as "c:\x" counts as
    // absolute and is never joined to the base.
    return uEnd < text.size() && text[uEnd] == ':';
}

CMyString CAddressResolver::Resolve(std::string_view entry, const CMyString& strBase)
{
    if (entry.empty() || HasScheme(entry)) {
        return ToString(entry);
    }
    // The web page gate without its empty page: http(s) with a host.
    if (!IsWebPageAddress(strBase) || GetAddressScheme(strBase) == "about") {
        return {};
    }
    const std::string_view base(strBase.GetText(), strBase.GetLength());
    if (entry.size() >= 2 && entry[0] == '/' && entry[1] == '/') {
        return ToString(std::string(base.substr(0, base.find(':') + 1)) + std::string(entry));
    }
    const BaseParts parts = SplitBase(base);
    const size_t uEntryPath = std::min(entry.find_first_of("?#"), entry.size());
    const std::string_view entryPath = entry.substr(0, uEntryPath);
    const std::string_view entryRest = entry.substr(uEntryPath);
    std::string strPath;
    if (entryPath.empty()) {
        // "?q" keeps the base's path; "#f" keeps its query too.
        strPath = std::string(parts.path) + std::string(entry[0] == '#' ? parts.query : "");
        return ToString(std::string(parts.origin) + strPath + std::string(entryRest));
    }
    if (entryPath[0] == '/') {
        strPath = RemoveDotSegments(entryPath);
    } else {
        // A relative path replaces the base's last segment. "/dir/list.m3u" and "../x.mp3" join to
        // "/dir/../x.mp3", which the dot removal turns into "/x.mp3".
        const std::string_view folder = parts.path.substr(0, parts.path.rfind('/') + 1);
        strPath = RemoveDotSegments(std::string(folder) + std::string(entryPath));
    }
    return ToString(std::string(parts.origin) + strPath + std::string(entryRest));
}

std::string CAddressResolver::RemoveDotSegments(std::string_view path)
{
    std::vector<std::string_view> segments;
    // A leading "/" is not a segment of its own. The join below puts one before every segment, so
    // a path without one also comes out absolute.
    size_t uStart = path.empty() || path[0] != '/' ? 0 : 1;
    while (true) {
        const size_t uSlash = path.find('/', uStart);
        const bool bLast = uSlash == std::string_view::npos;
        const std::string_view segment =
            path.substr(uStart, bLast ? std::string_view::npos : uSlash - uStart);
        // A ".." pops the previous segment and is then dropped itself. At the root there is
        // nothing to pop, so "/../a" becomes "/a".
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
        }
        if (segment == "." || segment == "..") {
            // A path that ends in a dot segment names the folder: keep its "/".
            if (bLast) {
                segments.emplace_back();
            }
        } else {
            segments.push_back(segment);
        }
        if (bLast) {
            break;
        }
        uStart = uSlash + 1;
    }
    std::string strPath;
    for (const std::string_view segment : segments) {
        strPath += '/';
        strPath += segment;
    }
    // Trace of "/a/b/../c/.": the segments go a, b, b popped, c, then an empty one for the
    // trailing dot, which gives "/a/c/".
    return strPath.empty() ? "/" : strPath;
}

CMyString CAddressResolver::Title(std::string_view address)
{
    std::string_view rest = address;
    if (HasScheme(rest)) {
        rest.remove_prefix(rest.find(':') + 1);
    }
    const bool bAuthority = rest.substr(0, 2) == "//";
    if (bAuthority) {
        rest.remove_prefix(2);
    }
    rest = rest.substr(0, std::min(rest.find_first_of("?#"), rest.size()));
    if (bAuthority) {
        const size_t uPath = std::min(rest.find('/'), rest.size());
        const size_t uAt = rest.substr(0, uPath).rfind('@');
        if (uAt != std::string_view::npos) {
            rest.remove_prefix(uAt + 1);
        }
    }
    while (!rest.empty() && rest.back() == '/') {
        rest.remove_suffix(1);
    }
    const CMyString strTitle = CPlaylistText::Field(rest);
    return strTitle.IsEmpty() ? CPlaylistText::Field(address) : strTitle;
}
