# The bytes the program writes, as both end-to-end runs (Linux and Windows) expect them. Sourced;
# needs a `fail` function.

# The settings file for a ratio ORIGINAL : MODEL.
settings_for() { printf 'Korvane Init File\r\nOriginal-Scale:\r\n%s\r\nModel-Scale:\r\n%s\r\n' "$1" "$2"; }

# expect_settings_in FOLDER ORIGINAL MODEL: FOLDER/Assets/Korvane.ini holds that ratio, byte for
# byte.
expect_settings_in() {
    [ "$(od -An -c "$1/Assets/Korvane.ini")" = "$(settings_for "$2" "$3" | od -An -c)" ] ||
        fail "settings file: $(od -c "$1/Assets/Korvane.ini")"
}

log_header=$'Original-Ma\xc3\x9fstab\tModell-Ma\xc3\x9fstab\tOriginal-Ma\xc3\x9f\tModell-Ma\xc3\x9f\r'

# expect_log FILE ROW...: the log's bytes are the header, then one row per argument (each given
# without its CR LF).
expect_log() {
    local file=$1
    shift
    local expected="$log_header"
    for row in "$@"; do expected+=$'\n'"$row"$'\r'; done
    [ "$(od -An -c "$file")" = "$(printf '%s\n' "$expected" | od -An -c)" ] ||
        fail "log $file: $(od -c "$file")"
}
