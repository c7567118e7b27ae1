#pragma once

// Windows-1252 in both directions, for the program's own table (every system) and for Windows'
// conversion of code page 1252 (Windows), which must agree byte for byte so that one settings file
// reads the same on both.

#include <string>

namespace windows_1252_cases {

using namespace std::string_literals;

struct CodeCase {
    const char* name;
    std::string windows1252;
    std::string utf8;
};

// Both directions: each row decodes to its UTF-8 text and that text encodes back to the bytes.
inline const CodeCase kBothWays[] = {
    {"ascii", "Model-Scale: 87.5", "Model-Scale: 87.5"},
    {"euro and sharp s", "\x80|\xDF", "€|ß"},
    {"umlauts", "Ma\xDF \xD6l \xFC", "Maß Öl ü"},
    {"0x80..0x96", "\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96",
     "‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–"},
    {"0x97..0x9F", "\x97\x98\x99\x9A\x9B\x9C\x9E\x9F", "—˜™š›œžŸ"},
    {"undefined bytes as C1 controls", "\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
    {"latin-1 bounds", "\x7F\xA0\xFF", "\x7F\u00A0ÿ"},
    {"empty", "", ""},
};

// Encoding only: what the code page cannot hold becomes '?', never a look-alike (a best fit would
// write "A" for "Ā" and "8" for "∞" into a file that is read back as a number), and so does each
// byte that is not UTF-8.
inline const CodeCase kEncodeOnly[] = {
    {"outside the code page", "a?b?c?", "a中b😀c\u0080"},
    {"best-fit candidates", "? ? ? ? ?", "\u0100 \u0142 \u221E \uFF21 \u2010"},
    // Past U+FFFF, whatever the low 16 bits would be on their own: "A", a Hangul syllable, a
    // character of the private use area.
    {"past U+FFFF, one ? each", "x?y?z?", "x\U00020041y\U0001D538z\U0001F600"},
    {"cut two-byte sequence", "a?z", "a\xC3z"},
    {"cut three-byte sequence", "??", "\xE2\x82"},
    {"cut four-byte sequence", "???", "\xF0\x9F\x98"},
    {"overlong slash", "??", "\xC0\xAF"},
    {"surrogate", "???", "\xED\xA0\x80"},
    {"past U+10FFFF", "????", "\xF4\x90\x80\x80"},
    {"lone continuation byte", "?", "\x80"},
    {"zero characters dropped", "abcd", "ab\0cd"s},
};

}  // namespace windows_1252_cases
