#pragma once

#include <string>
#include <string_view>

// Makes a readable trace label even for texts with control characters or NUL inside.
inline std::string Printable(std::string_view text) {
    std::string label = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            label.push_back(c);
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            label += "\\x";
            label.push_back(kHex[byte >> 4]);
            label.push_back(kHex[byte & 0xf]);
        }
    }
    return label + "\"";
}
