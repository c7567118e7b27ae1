#!/usr/bin/env bash
# Prints deb-src entries (deb822) for the machine's own Debian archive entries of its release:
# the same addresses, suites, components and key as its "deb" entries, whether those are written
# as deb822 stanzas or as one-line entries. Other archives (vendors' extra repositories) are left
# out, since they rarely carry sources.
set -euo pipefail
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")
{
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && cat "$file" && echo
    done
    # One-line entries, turned into stanzas: deb [options] URI SUITE COMPONENT...
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\+//p' "$file" | while read -r first rest; do
            signed=
            if [[ $first == \[* ]]; then
                options=$first
                while [[ $options != *\] ]]; do read -r first rest <<<"$rest"; options+=" $first"; done
                signed=$(grep -o 'signed-by=[^] ]*' <<<"$options" | cut -d= -f2 || true)
                read -r first rest <<<"$rest"
            fi
            read -r suite components <<<"$rest"
            printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: %s\n' "$first" "$suite" "$components"
            [ -z "$signed" ] || printf 'Signed-By: %s\n' "$signed"
            echo
        done
    done
} | awk -v codename="$codename" '
    # One stanza per paragraph; keep those of type deb whose suites are all of this release.
    BEGIN { RS = ""; FS = "\n" }
    {
        deb = 0; ours = 1; out = ""
        for (i = 1; i <= NF; i++) {
            line = $i
            if (line ~ /^#/) continue
            if (line ~ /^Types:/) { if (line ~ /[ \t]deb([ \t]|$)/) deb = 1; line = "Types: deb-src" }
            if (line ~ /^Suites:/) {
                n = split(substr(line, 8), suites, /[ \t]+/)
                for (j = 1; j <= n; j++)
                    if (suites[j] != "" && suites[j] !~ ("^" codename "(-|$)")) ours = 0
            }
            if (line ~ /^Enabled:[ \t]*no/) deb = 0
            out = out line "\n"
        }
        if (deb && ours) printf "%s\n", out
    }'
