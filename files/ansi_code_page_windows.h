#pragma once

// The conversions of AnsiToUtf8 and Utf8ToAnsi for a code page named by its Windows number. The
// program passes the system's own (GetACP); a test can pass code pages that the machine is not
// set to, UTF-8 (65001) and a double-byte one among them.

#include <string>
#include <string_view>

// Contract: as AnsiToUtf8, for the bytes in the code page.
std::string CodePageToUtf8(unsigned int codePage, std::string_view raw);

// Contract: as Utf8ToAnsi, into the code page.
std::string Utf8ToCodePage(unsigned int codePage, std::string_view text);
