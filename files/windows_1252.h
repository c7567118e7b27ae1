#pragma once

// The 8-bit code page of the settings file's value lines: Windows-1252, the code page such files
// were first written in. Plain C++, no locale involved.

#include <string>
#include <string_view>

// Contract: each byte becomes its Windows-1252 character in UTF-8. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same value, so
// every byte decodes to a character and encodes back unchanged. Never fails.
std::string Windows1252ToUtf8(std::string_view raw);

// Contract: the UTF-8 text in Windows-1252. A character the code page cannot represent, and each
// byte of a malformed sequence (overlong forms, surrogates, values past U+10FFFF, a cut sequence),
// becomes '?'. Zero characters are dropped, since a zero byte would end the line for a reader.
// Never fails.
std::string Utf8ToWindows1252(std::string_view text);
