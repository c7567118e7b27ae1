/*
 * Treats the code page as Windows-1252 and forwards both directions to its converters.
 */
#include "files/ansi_code_page.h"

#include "files/windows_1252.h"

std::string AnsiToUtf8(std::string_view raw) {
    return Windows1252ToUtf8(raw);
}

std::string Utf8ToAnsi(std::string_view text) {
    return Utf8ToWindows1252(text);
}
