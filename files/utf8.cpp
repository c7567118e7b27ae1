/*
 * Turns code points into UTF-8 bytes and reads UTF-8 back one character at a time, rejecting any
 * malformed sequence. CharactersForCodePage uses the decoder to split text into characters, with
 * '?' for each bad byte and no zero characters.
 */
#include "files/utf8.h"

// The byte count follows from thresholds on cp; for example, U+00E9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// pos must lie inside text. Returns length 0 when the lead byte is invalid, the sequence is cut
// short, a continuation byte is wrong, or the value is overlong, a surrogate or above 0x10FFFF.
DecodedChar DecodeUtf8(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return {0, 0};
    }
    if (text.size() - pos < length) {
        return {0, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) {
            return {0, 0};
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // For example, E0 80 80 yields 0, below the 0x800 minimum, so it is rejected as overlong.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {0, 0};
    }
    return {cp, length};
}

std::u32string CharactersForCodePage(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            // Zero bytes are dropped.
            if (byte != 0) {
                characters += char32_t{byte};
            }
            ++pos;
            continue;
        }
        const DecodedChar decoded = DecodeUtf8(text, pos);
        // A bad sequence consumes only its lead byte, so the bytes after it are tried again as new
        // leads.
        if (decoded.length == 0) {
            characters += U'?';
            ++pos;
        } else {
            characters += decoded.cp;
            pos += decoded.length;
        }
    }
    return characters;
}
