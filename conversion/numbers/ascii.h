#pragma once

// ASCII character tests and case folding for the program's own texts (number words, date-mask
// tokens). The <cctype> functions depend on the locale and are undefined for negative chars.

#include <string_view>

inline bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool IsAsciiWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the text begins with the lower-case prefix, ASCII letter case ignored.
inline bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        if (AsciiLower(text[i]) != lowerPrefix[i]) {
            return false;
        }
    }
    return true;
}

// Whether the whole text equals the lower-case word, ASCII letter case ignored.
inline bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view lowerWord) {
    return text.size() == lowerWord.size() && StartsWithIgnoringAsciiCase(text, lowerWord);
}
