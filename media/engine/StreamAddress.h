// CStreamAddress: the stream gate, which decides whether the media engine may
// open an address. Station addresses come from the home server's lists and
// are hostile: the engine opens local files, filter graphs (which write files
// and load libraries), capture devices and its own internal sources as
// readily as a radio stream. Only network streams pass: an address written
// "<scheme>://..." for one of a fixed set of network schemes, compared without
// regard to case, with no control character anywhere. Holds no state.
#pragma once

#include "util/MyString.h"

class CStreamAddress
{
public:
    // Why a station shows an error when the engine cannot open it, or when
    // the gate refuses its address; the status reads "Error: " and this.
    static constexpr char kCannotOpenText[] = "Cannot open the station";

    // The address's scheme in lower case: the text before its first ":" when
    // that is one (a letter, then letters, digits, "+", "-" or "."); empty
    // when it has none.
    static CMyString Scheme(const CMyString& strAddress);
    // Whether the media engine may open the address.
    static bool IsPlayable(const CMyString& strAddress);
};
