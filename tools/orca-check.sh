#!/usr/bin/env bash
# Runs the calculator with the Orca screen reader on a private X server and D-Bus session, does
# what a blind user does (convert a length from the keyboard, open and read the help, start and
# stop a log) and prints what Orca said, from its own debug output. Nothing is heard: speech is
# on, so that Orca logs everything it would say, but its speech server cannot be reached.
# Not part of make test: Orca takes its time to start and its words depend on its version (43 on
# Debian 12). Install it with `tools/install-deps.sh orca`. Usage: orca-check.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
root=$(dirname "$(dirname "$(realpath "$0")")")
probe="$root/tools/atspi_probe.py"
source "$root/tests/end_to_end/x_session.sh"
rerun_on_private_bus ORCA_CHECK_INNER "$0" "$@"
E2E_TIMEOUT=${E2E_TIMEOUT:-30}

scratch=$(mktemp -d)
trap '[ -z "${ORCA_CHECK_KEEP:-}" ] || cp "$scratch/orca.debug" "$ORCA_CHECK_KEEP"; kill $(jobs -p) 2>/dev/null || true; stop_x_session; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_DATA_HOME="$scratch/home/.local/share"
mkdir -p "$HOME"
start_x_session
# A German desktop, so that Orca's own words (roles, states) are German too.
export LANG=de_DE.UTF-8 LANGUAGE=de
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# With speech disabled Orca would leave some messages out of its log; a speech server that is
# not there keeps it silent instead.
export SPEECHD_ADDRESS="unix_socket:$scratch/no-speech-server"
spoken="$scratch/orca.debug"
# Orca writes its debug output through a buffer unless the file is a terminal: a pseudo-terminal
# (script) gets it line by line, as it speaks.
script -qfec "orca --disable braille --debug-file /dev/stdout" "$spoken" \
    >/dev/null 2>&1 </dev/null &
E2E_TIMEOUT=90 wait_for "Orca to start" grep -q "ATSPI registry initialized" "$spoken"

mkdir -p "$scratch/work" && cp -r "$build/portable/Assets" "$scratch/work/"
(cd "$scratch/work" && exec "$build/portable/vantrelo") >"$scratch/program.log" 2>&1 &
MAIN=$(wait_for_window "$MAIN_TITLE")
wait_for "the program on the accessibility bus" "$probe" tree >/dev/null

# What Orca said after byte MARK of its log, one utterance a line. Each entry of the log starts
# with a time; an utterance may span lines, and is followed by its voice (None, {…}, [{…}]).
said_since() {
    tail -c +"$(($1 + 1))" "$spoken" | tr -d '\r' | perl -0777 -ne '
        for my $entry (split /^(?=\d\d:\d\d:\d\d\.\d+ - )/m) {
            next unless $entry =~ /SPEECH OUTPUT: \x27(.*?)\x27(?:None| ?\{| ?\[| voice=|\s*$)/s;
            (my $text = $1) =~ s/\s*\n\s*/ /g;
            print "$text\n";
        }'
}
mark() { stat -c %s "$spoken"; }
speaks() { said_since "$1" | grep -qF -- "$2"; }
# expect_speech MARK TEXT TITLE: waits until Orca says TEXT after MARK, then prints what it said.
expect_speech() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until speaks "$1" "$2"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            said_since "$1" | sed 's/^/   said: /' >&2
            fail "Orca did not say '$2' ($3)"
        fi
        sleep 0.05
    done
    echo "== Orca, $3:"
    said_since "$1" | sed 's/^/   /'
}

echo "== What AT-SPI shows of the main window:"
"$probe" tree | sed 's/^/   /'

at=$(mark)
click_widget "$MAIN" originalSizeField
type_text 250
press Return
expect_speech "$at" "2,87" "a conversion (250, Return in the Original field)"

at=$(mark)
click_widget "$MAIN" helpButton
HELP=$(wait_for_window "Hilfe")
expect_speech "$at" "Allgemeine Funktionen" "opening the help window"
echo "== What AT-SPI shows of both windows with help open:"
"$probe" tree | sed 's/^/   /'
at=$(mark)
press KP_Add KP_Add
expect_speech "$at" "Das jeweils andere Maß berechnen" "reading the help window (flat review, read all)"
close_window "$HELP"
wait_for "the help window to close" window_gone "Hilfe"
wait_for "the main window to be active again" window_is_active "$MAIN"

# The log button is first in the tab order, before the help button and the first field.
click_widget "$MAIN" originalScaleField
at=$(mark)
press shift+Tab shift+Tab
expect_speech "$at" "Speichern in Datei beginnen" "the log button, focused"
at=$(mark)
press space
wait_for_window "Hinweis" >/dev/null
expect_speech "$at" "gespeichert" "starting a log (Space on the button): the notice opens"
echo "== What AT-SPI shows of the notice:"
"$probe" tree | sed -n '/Hinweis/,$p' | sed 's/^/   /'
at=$(mark)
press Return
wait_for "the notice to close" window_gone "Hinweis"
expect_speech "$at" "Speichern in Datei beenden" "back from the notice"
at=$(mark)
press space
expect_speech "$at" "Speichern in Datei beginnen" "stopping the log (Space on the button)"

at=$(mark)
"$probe" press "Speichern in Datei beginnen"
wait_for_window "Hinweis" >/dev/null
expect_speech "$at" "gespeichert" "starting a log through the button's AT-SPI action"
at=$(mark)
press Return
wait_for "the notice to close" window_gone "Hinweis"
expect_speech "$at" "Speichern in Datei beenden" "back from the notice"
at=$(mark)
"$probe" press "Speichern in Datei beenden"
expect_speech "$at" "Speichern in Datei beginnen" "stopping it through the AT-SPI action"
echo "== The logs written:"
for log in "$scratch"/work/Liste_*.csv; do
    echo "   $(basename "$log"): $(wc -l <"$log") line(s), the first: $(head -n 1 "$log" | tr '\t\r' ' ')"
done
close_window "$MAIN"
echo "orca-check: done"
