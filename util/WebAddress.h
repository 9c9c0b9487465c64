// The gates for addresses that come from lists, pages and servers before they
// reach a web page or the user's web browser. A page is shown only at an http
// or https address (or the empty page), and only an http or https address is
// handed to the browser: a local file, a script, a data page or another
// scheme's handler could read the user's files or start programs, and a text
// beginning with "-" would read as a browser's option. The scheme is parsed
// from the first byte, as the address grammar has it, so a scheme named later
// in the text ("file:///x?http://") counts for nothing.
#pragma once

#include "util/MyString.h"

// The address's scheme in lower case ("https" for "HTTPS://x"), or empty when
// the text does not begin with one: a letter, then letters, digits, "+", "-"
// or ".", then ":".
CMyString GetAddressScheme(const CMyString& strAddress);

// Whether a byte of the text is a control byte (below 0x20, or 0x7f): no
// address of any gate may hold one.
bool HasControlByte(const CMyString& strText);

// Whether a web page may be shown at the address: "about:blank", or http or
// https followed by "//" and a host, with no control byte anywhere.
bool IsWebPageAddress(const CMyString& strAddress);

// Whether the address may be handed to the web browser: http or https followed
// by "//" and a host, with no white space or control byte anywhere. Such an
// address never begins with "-".
bool IsBrowserAddress(const CMyString& strAddress);
