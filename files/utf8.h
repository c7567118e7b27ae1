#pragma once

// UTF-8 one character at a time, and the characters of a line that goes into an 8-bit file, for
// the conversions to and from the 8-bit code pages.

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

// Contract: appends the character (a code point up to U+10FFFF that is no surrogate) in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Contract: the characters of the UTF-8 text as they go into a line in an 8-bit code page, before
// the code page maps them: each byte of a malformed sequence (as DecodeUtf8 tells them) becomes
// '?', and zero characters are dropped, since a zero byte would end the line for a reader. What
// the code page cannot hold is left to the code page. Never fails.
std::u32string CharactersForCodePage(std::string_view text);
