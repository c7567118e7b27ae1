#pragma once

// UTF-8 one character at a time, for the conversions to and from the 8-bit code page.

#include <cstddef>
#include <string>
#include <string_view>

struct DecodedChar {
    char32_t cp;
    std::size_t length;  // 0 when the bytes at the position are not well-formed UTF-8
};

// Contract: the character whose multi-byte sequence starts at text[pos] (pos < text.size(), and
// text[pos] is no ASCII byte). Overlong forms, surrogates, values past U+10FFFF, a cut sequence
// and a lone continuation byte give length 0, so that the caller can replace each of their bytes.
DecodedChar DecodeUtf8(std::string_view text, std::size_t pos);

// Contract: appends the character (at most U+FFFF) in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
