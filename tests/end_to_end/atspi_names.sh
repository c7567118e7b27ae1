#!/usr/bin/env bash
# Starts the real program on a private D-Bus session with the accessibility bus on, under a
# real X server, and checks what a screen reader is told over AT-SPI: each control's role and
# name (each its own), the help window's headings, named pictures and their caption relations,
# and the log button's press action, which starts a log as a click does.
# Usage: atspi_names.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
probe="$here/../../tools/atspi_probe.py"
source "$here/x_session.sh"
rerun_on_private_bus ATSPI_NAMES_INNER "$0" "$@"

scratch=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; stop_x_session; rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
mkdir -p "$HOME"
start_x_session
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

mkdir -p "$scratch/work" && cp -r "$build/portable/Assets" "$scratch/work/"
(cd "$scratch/work" && exec "$build/portable/vantrelo") >"$scratch/program.log" 2>&1 &
MAIN=$(wait_for_window "$MAIN_TITLE")
wait_for "the program on the accessibility bus" "$probe" tree >/dev/null

# Whether the tree read over AT-SPI has a line that starts with this text.
tree_has() {
    "$probe" tree >"$scratch/tree" 2>/dev/null && grep -q "^ *$1" "$scratch/tree"
}

# role | name | description | relations, one line per object (actions and states cut off).
seen() { "$probe" tree | awk -F' [|] ' '{ print $1 " | " $2 " | " $3 " | " $4 }' | sed 's/ *$//'; }

expected_main="filler | $MAIN_TITLE |  |"'
  push button | Speichern in Datei beginnen | Speichern in Datei beginnen |
  push button | Hilfe | Hilfe |
  text | Original-Maßstab | Original-Maßstab |
  text | Verhältnis |  |
  text | Modell-Maßstab | Modell-Maßstab |
  label | Original |  |
  text | Original-Maß | Original-Maß |
  push button | Original-Maß kopieren | Kopieren |
  push button | Original-Maß einfügen | Einfügen |
  push button | Original-Maß löschen | Löschen |
  push button | Original-Maß berechnen | Original-Maß berechnen |
  push button | Modell-Maß berechnen | Modell-Maß berechnen |
  label | Modell |  |
  text | Modell-Maß | Modell-Maß |
  push button | Modell-Maß kopieren | Kopieren |
  push button | Modell-Maß einfügen | Einfügen |
  push button | Modell-Maß löschen | Löschen |'
main_seen=$(seen)
[ "$main_seen" = "$expected_main" ] || fail "main window over AT-SPI:
$(diff <(echo "$expected_main") <(echo "$main_seen"))"
names=$(echo "$main_seen" | awk -F' [|] ' 'NR > 1 { print $2 }')
[ -z "$(echo "$names" | sort | uniq -d)" ] || fail "names taken twice: $(echo "$names" | sort | uniq -d)"
pass "main window over AT-SPI: seventeen widgets, each control with its own name"

click_widget "$MAIN" helpButton
wait_for_window "Hilfe" >/dev/null
wait_for "the help window on the accessibility bus" tree_has "dialog | Hilfe"
help_seen=$(seen | sed -n '/^dialog | Hilfe/,$p')
row() { printf '  image | %s |  | labelled by=%s\n  label | %s |  | label for=%s\n' "$1" "$2" "$2" "$1"; }
expected_help="dialog | Hilfe | Allgemeine Funktionen |
  heading | Allgemeine Funktionen |  |
$(row Fragezeichen "Hilfe-Fenster anzeigen")
$(row Liste "Speichern der Berechnungen starten")
$(row "Liste mit rotem Punkt" "Speichern der Berechnungen beenden")
  heading | Funktionen (alle Zahlen-Felder) |  |
$(row Strg+C "Zahl kopieren")
$(row Strg+V "Zahl einfügen")
$(row Esc "Zahl löschen")
  heading | Funktionen (nur Maß-Felder) |  |
$(row "Zwei Blätter" "Zahl kopieren")
$(row Klemmbrett "Zahl einfügen")
$(row "Rotes Kreuz" "Zahl löschen")
$(row "Pfeil rechts" "Modell-Maß berechnen")
$(row "Pfeil links" "Original-Maß berechnen")
$(row Eingabetaste "Das jeweils andere Maß berechnen")"
[ "$help_seen" = "$expected_help" ] || fail "help window over AT-SPI:
$(diff <(echo "$expected_help") <(echo "$help_seen"))"
pass "help window over AT-SPI: a dialog, three headings, twelve named pictures with their captions"
close_window "$(window_id Hilfe)"
wait_for "the help window to close" window_gone "Hilfe"
wait_for "the main window to be active again" window_is_active "$MAIN"

"$probe" press "Speichern in Datei beginnen" >/dev/null
wait_for_window "Hinweis" >/dev/null
press Return
wait_for "the notice to close" window_gone "Hinweis"
wait_for "the log button's new name" tree_has "push button | Speichern in Datei beenden"
logs=("$scratch"/work/Liste_*.csv)
[ "${#logs[@]}" -eq 1 ] && [ -s "${logs[0]}" ] || fail "no log after the press action"
"$probe" press "Speichern in Datei beenden" >/dev/null
wait_for "the log button's name after the stop" tree_has "push button | Speichern in Datei beginnen"
pass "the log button's press action over AT-SPI: notice, log file, new name; and stops it"
close_window "$MAIN"
wait_for "the main window to close" window_gone "$MAIN_TITLE"
