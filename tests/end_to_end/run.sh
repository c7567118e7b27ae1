#!/usr/bin/env bash
# Plays a person's whole session with the installed program under a real X server and checks
# what they see and what they keep on disk. Usage: run.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"

scratch=$(mktemp -d)
trap 'stop_x_session; kill $(jobs -p) 2>/dev/null || true; rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
export HOME="$scratch/home"
mkdir -p "$HOME"
folder="$HOME/Vantrelo"
cmake --install "$build" --prefix "$prefix" >/dev/null
launcher="$prefix/bin/vantrelo"
program="$prefix/lib/vantrelo/vantrelo"

PROGRAM_LOG="$scratch/program.log"

# start_program [COMMAND]: starts the calculator (by default from its menu entry's launcher)
# and waits for its window; sets PROGRAM_PID and MAIN.
start_program() { launch_program . "${1:-$launcher}"; }

source "$(dirname "$(realpath "$0")")/expected_files.sh"
expect_settings() { expect_settings_in "$folder" "$1" "$2"; }

convert_to_model() {
    set_field "$MAIN" originalSizeField "$1"
    press Return
    expect_field "$MAIN" modelSizeField "$2"
}

check_install() {
    desktop-file-validate "$prefix/share/applications/de.vantrelo.vantrelo.desktop" ||
        fail "the menu entry does not validate"
    for size in 16 24 32 48 256; do
        [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/vantrelo.png" ] || fail "no ${size} px icon"
    done
    [ "$(ls "$prefix/share/vantrelo/Assets" | wc -l)" -eq 12 ] || fail "pictures not installed"
    pass "installed: program, launcher, twelve pictures, icons at five sizes, a valid menu entry"
}

check_no_display() {
    local status=0 message
    mkdir -p "$scratch/empty" && cd "$scratch/empty"
    message=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" 2>&1) || status=$?
    cd "$scratch"
    [ "$status" -eq 1 ] || fail "without a display the exit status is $status"
    [ "$message" = "vantrelo: cannot open a window: no display available" ] ||
        fail "without a display it said: $message"
    [ -z "$(ls -A "$scratch/empty")" ] || fail "something was written without a window"
    pass "no display: one line on stderr, exit status 1, nothing written"

    # A display, but no platform plugin that Qt can use: the line names that cause instead.
    status=0
    message=$(DISPLAY=:0 QT_QPA_PLATFORM=no-such-platform "$program" 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "without a usable plugin the exit status is $status"
    [ "$message" = "vantrelo: cannot open a window: no usable Qt platform plugin" ] ||
        fail "without a usable plugin it said: $message"
    # Asked for, Qt's own account of its plugins comes first, and the program's line last.
    message=$(DISPLAY=:0 QT_DEBUG_PLUGINS=1 QT_QPA_PLATFORM=no-such-platform "$program" 2>&1) || true
    [ "$(printf '%s\n' "$message" | grep -c 'qt.core.plugin')" -gt 0 ] ||
        fail "QT_DEBUG_PLUGINS gave no diagnostics: $message"
    [ "$(printf '%s\n' "$message" | tail -n 1)" = \
        "vantrelo: cannot open a window: no usable Qt platform plugin" ] ||
        fail "with QT_DEBUG_PLUGINS the last line is: $(printf '%s\n' "$message" | tail -n 1)"
    pass "no usable platform plugin: said so, and QT_DEBUG_PLUGINS output still reaches stderr"
}

check_first_conversion_and_copy() {
    start_program
    [ -d "$folder/Assets" ] && [ "$(ls "$folder/Assets" | wc -l)" -eq 12 ] ||
        fail "the launcher did not lay out ~/Vantrelo"
    [ "$(inner_size "$MAIN")" = "205x120" ] || fail "inner size is $(inner_size "$MAIN")"
    click_widget "$MAIN" originalSizeField
    type_text 250
    press Return
    expect_field "$MAIN" originalScaleField "1,0"
    click_widget "$MAIN" modelSizeField
    press ctrl+c
    wait_for "the clipboard to hold 2,87" clipboard_is "2,87"
    pass "1: from the menu's launcher, 250 and Return give 2,87, and Ctrl+C copies it"
}

check_paste_and_convert_back() {
    set_clipboard "12,5"
    click_widget "$MAIN" pasteModelButton
    expect_field "$MAIN" modelSizeField "12,50"
    click_widget "$MAIN" toOriginalButton
    expect_field "$MAIN" originalSizeField "1087,50"
    click_widget "$MAIN" originalSizeField
    press Escape ctrl+c
    wait_for "the cleared field to copy as 0,00" clipboard_is "0,00"
    pass "2: 12,5 pasted from the X clipboard converts back to 1087,50; Escape clears"
}

check_unanswering_clipboard_owner() {
    # A program that owns the clipboard but has stopped answering: the paste gives up after
    # Qt's clipboard timeout and counts as no text, and the calculator goes on.
    printf '42' | xclip -i -selection clipboard -quiet &
    local owner=$!
    wait_for "xclip to own the clipboard" clipboard_is "42"
    kill -STOP "$owner"
    click_widget "$MAIN" pasteOriginalButton
    expect_field "$MAIN" originalSizeField "0,00"
    kill -CONT "$owner" 2>/dev/null || true
    kill "$owner" 2>/dev/null || true
    pass "a clipboard owner that does not answer pastes as 0,00 and blocks nothing for long"
}

check_log() {
    rm -f "$folder"/Liste_*.csv
    start_log
    convert_to_model 100 "1,15"
    convert_to_model 1234567 "14190,42"
    convert_to_model 87 "1,00"
    click_widget "$MAIN" logToggleButton
    local logs=("$folder"/Liste_*.csv)
    [ "${#logs[@]}" -eq 1 ] || fail "expected one log, found ${logs[*]}"
    expect_log "${logs[0]}" $'1,0\t87,0\t100,00\t1,15' $'1,0\t87,0\t1234567,00\t14190,42' \
        $'1,0\t87,0\t87,00\t1,00'
    pass "3: a log of three conversions, byte for byte"
}

check_ratio_survives_restart() {
    set_field "$MAIN" modelScaleField 160
    close_window "$MAIN"
    expect_exit 0
    expect_settings 1 160
    start_program
    expect_field "$MAIN" modelScaleField "160,0"
    pass "4: 1 : 160 is saved on close (exit status 0) and comes back at the next start"
}

check_help_window() {
    click_widget "$MAIN" helpButton
    local help
    help=$(wait_for_window "Hilfe")
    [ "$(inner_size "$help")" = "305x425" ] || fail "help window is $(inner_size "$help")"
    # A click into the strip of the disabled main window that help leaves uncovered: the window
    # manager activates and raises the main window, and the program hands both back to help.
    click "$MAIN" 5 60
    wait_for "the help window to be active again" window_is_active "$help"
    wait_for "the help window to be on top" window_is_on_top "$help"
    local window
    for window in "$MAIN" "$help"; do
        [ "$(icon_sizes "$window")" = "16x16 24x24 32x32 48x48 256x256" ] ||
            fail "window $window has the icon sizes '$(icon_sizes "$window")'"
    done
    close_window "$help"
    wait_for "the help window to close" window_gone "Hilfe"
    wait_for "the main window to be active again" window_is_active "$MAIN"
    # The focus is on the help button again: the space bar presses it.
    press space
    help=$(wait_for_window "Hilfe")
    close_window "$help"
    wait_for "the help window to close" window_gone "Hilfe"
    convert_to_model 870 "5,44"
    pass "5: the help window opens at 305 x 425 with the program's icon, stays in front, closes, and gives the focus back"
}

check_termination_keeps_everything() {
    rm -f "$folder"/Liste_*.csv
    start_log
    convert_to_model 320 "2,00"
    convert_to_model 16 "0,10"
    kill -TERM "$PROGRAM_PID"
    expect_exit 0
    expect_log "$folder"/Liste_*.csv $'1,0\t160,0\t320,00\t2,00' $'1,0\t160,0\t16,00\t0,10'
    expect_settings 1 160
    pass "SIGTERM with a log open: both rows are kept and the ratio saved"

    rm -f "$folder"/Liste_*.csv
    start_program
    set_field "$MAIN" originalScaleField 2
    click_widget "$MAIN" logToggleButton
    wait_for_window "Hinweis" >/dev/null
    kill -HUP "$PROGRAM_PID"
    expect_exit 0
    expect_log "$folder"/Liste_*.csv
    expect_settings 2 160
    pass "SIGHUP while the notice shows: the log keeps its header, the ratio 2 : 160 is saved"

    start_program
    set_field "$MAIN" originalScaleField 1
    click_widget "$MAIN" helpButton
    wait_for_window "Hilfe" >/dev/null
    kill -INT "$PROGRAM_PID"
    expect_exit 0
    expect_settings 1 160
    pass "SIGINT while the help window is open: the ratio typed before, 1 : 160, is saved"
}

check_no_pictures() {
    mkdir -p "$scratch/bare" && cd "$scratch/bare"
    start_program "$program"
    set_field "$MAIN" originalSizeField 87
    click_widget "$MAIN" toModelButton
    expect_field "$MAIN" modelSizeField "1,00"
    click_widget "$MAIN" modelSizeField
    press Escape ctrl+c
    wait_for "the cleared field to copy as 0,00" clipboard_is "0,00"
    close_window "$MAIN"
    expect_exit 0
    cd "$scratch"
    pass "6: without any picture every button and key still works"
}

check_fifo_settings() {
    # A FIFO in the settings file's place must neither hang the start nor be written to.
    mkdir -p "$scratch/fifo/Assets" && cd "$scratch/fifo"
    mkfifo Assets/Korvane.ini
    start_program "$program"
    expect_field "$MAIN" modelScaleField "87,0"
    close_window "$MAIN"
    expect_exit 0
    [ -p Assets/Korvane.ini ] || fail "the FIFO was replaced"
    [ ! -e Assets/Korvane.ini.new ] || fail "a new settings file was left beside the FIFO"
    cd "$scratch"
    pass "a FIFO as the settings file: the window opens with 1 : 87, and the FIFO stays"
}

check_file_size_limit() {
    # Under `ulimit -f 0` every write that grows a file fails; without SIGXFSZ ignored the first
    # one would end the program.
    mkdir -p "$scratch/limit/Assets" && cd "$scratch/limit"
    settings_for 1 160 >Assets/Korvane.ini
    printf '#!/bin/sh\nulimit -f 0\nexec "%s"\n' "$program" >"$scratch/limited.sh"
    chmod +x "$scratch/limited.sh"
    start_program "$scratch/limited.sh"
    click_widget "$MAIN" logToggleButton
    wait_for_window "Hinweis" >/dev/null
    press Return
    wait_for "the notice to close" window_gone "Hinweis"
    set_field "$MAIN" modelScaleField 45
    close_window "$MAIN"
    expect_exit 0
    [ -z "$(ls Liste_*.csv 2>/dev/null)" ] || fail "a log without its header was left"
    [ "$(od -An -c Assets/Korvane.ini)" = "$(settings_for 1 160 | od -An -c)" ] ||
        fail "settings file under the limit: $(od -c Assets/Korvane.ini)"
    cd "$scratch"
    pass "ulimit -f 0: the writes fail, no log is left, the settings file keeps 1 : 160, exit 0"
}

# The widget tests put in a pause that takes no time, so the real one is watched here: the
# program's thread sleeps exactly 100 ms once per conversion. Counting the sleeps strace sees
# does not depend on how fast the machine is, as timing the hidden field would.
sleeps_of_100ms() { grep -c 'nanosleep(.*{tv_sec=0, tv_nsec=100000000}' "$1" || true; }

check_real_pause() {
    mkdir -p "$scratch/paused" && cd "$scratch/paused"
    strace -f -qq -e trace=clock_nanosleep,nanosleep -o "$scratch/sleeps.txt" "$program" \
        >>"$scratch/program.log" 2>&1 &
    PROGRAM_PID=$!
    MAIN=$(wait_for_window "$MAIN_TITLE")
    convert_to_model 870 "10,00"
    click_widget "$MAIN" toOriginalButton
    expect_field "$MAIN" originalSizeField "870,00"
    close_window "$MAIN"
    expect_exit 0
    cd "$scratch"
    local sleeps
    sleeps=$(sleeps_of_100ms "$scratch/sleeps.txt")
    [ "$sleeps" -eq 2 ] ||
        fail "two conversions slept 100 ms $sleeps times: $(grep nanosleep "$scratch/sleeps.txt")"
    pass "the real program sleeps 100 ms once per conversion, from the key and from the button"
}

two_main_windows() { [ "$(xdotool search --onlyvisible --name "^$MAIN_TITLE\$" | wc -l)" -eq 2 ]; }

check_two_copies() {
    rm -f "$folder"/Liste_*.csv
    start_program
    local first=$PROGRAM_PID first_window=$MAIN
    start_log
    convert_to_model 174 "1,09"
    local first_log=("$folder"/Liste_*.csv)
    # The second copy's window has the same title; wait for a second one to be shown.
    "$launcher" >>"$scratch/program.log" 2>&1 &
    local second=$!
    wait_for "a second window" two_main_windows
    MAIN=$(xdotool search --onlyvisible --name "^$MAIN_TITLE\$" | grep -v "^$first_window\$")
    wait_for "the second window to be active" window_is_active "$MAIN"
    start_log
    convert_to_model 87 "0,54"
    close_window "$MAIN"
    expect_exit 0 "$second"
    MAIN=$first_window
    xdotool windowactivate --sync "$MAIN"
    click_widget "$MAIN" logToggleButton
    close_window "$MAIN"
    expect_exit 0 "$first"
    expect_log "${first_log[0]}" $'1,0\t160,0\t174,00\t1,09'
    [ "$(ls "$folder"/Liste_*.csv | wc -l)" -eq 2 ] || fail "the second copy's log is missing"
    expect_settings 1 160
    pass "7: two copies at once keep their own logs, and the settings file stays valid"
}

cd "$scratch"
check_install
check_no_display
start_x_session
check_first_conversion_and_copy
check_paste_and_convert_back
check_unanswering_clipboard_owner
check_log
check_ratio_survives_restart
check_help_window
check_termination_keeps_everything
check_no_pictures
check_fifo_settings
check_file_size_limit
check_real_pause
check_two_copies
echo "end-to-end: all checks passed"
