// CAddressResolver: resolves an entry of a playlist against the playlist's own
// address the way a browser resolves a link ("stream.mp3", "/live", "../x",
// "//host/x", "?q"), and names an entry after its address. Only an http(s)
// base with a host resolves anything: a playlist read from a file has no
// address, and its relative entries, which would name local files, resolve to
// nothing. Holds no state.
#pragma once

#include "util/MyString.h"

#include <string>
#include <string_view>

class CAddressResolver
{
public:
    // Whether the text begins with a scheme ("http:", "file:", "c:"): such an
    // entry is absolute and is left to the gates.
    static bool HasScheme(std::string_view text);
    // The entry resolved against the base; the entry as it is when it has a
    // scheme; empty when it is empty or relative and the base is no http(s)
    // address with a host.
    static CMyString Resolve(std::string_view entry, const CMyString& strBase);
    // The address without its scheme, user, query and fragment, and without
    // a trailing "/"; the address itself when nothing else is left.
    static CMyString Title(std::string_view address);

private:
    // The path with its "." and ".." segments worked out, as RFC 3986 has it.
    static std::string RemoveDotSegments(std::string_view path);
};
