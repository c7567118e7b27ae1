#pragma once

// The system's 8-bit code page, in which the settings file keeps its values: on Windows the code
// page the system is set to (GetACP: 1252 on a German or English Windows), through the system's
// own conversion; elsewhere, where no such setting exists, Windows-1252.

#include <string>
#include <string_view>

// Contract: the bytes in the code page, as UTF-8. Each byte (each character of a double-byte
// code page) becomes its character; in Windows-1252 every byte decodes to a character and encodes
// back unchanged. Never fails.
std::string AnsiToUtf8(std::string_view raw);

// Contract: the UTF-8 text in the code page. A character the code page cannot represent exactly
// (no look-alike is taken in its place), and each byte of a malformed sequence, becomes '?'. Zero
// characters are dropped, since a zero byte would end the line for a reader. Never fails.
std::string Utf8ToAnsi(std::string_view text);
