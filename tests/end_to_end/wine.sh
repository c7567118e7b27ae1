#!/usr/bin/env bash
# The Windows program under Wine on a private X server: the folder of the zip, unpacked, and then
# the setup, installed silently and started from its Start-menu entry, driven as a person drives
# them. What a person sees and keeps on disk is checked as on Linux.
#   wine.sh BUILD_FOLDER        (the folder of `make windows`, build-windows by default)
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# A Wine program's first start loads Qt's DLLs through Wine: slower than on Linux.
export E2E_TIMEOUT=${E2E_TIMEOUT:-60}
source "$here/x_session.sh"
WINE_ROOT=$build/wine
source "$here/../../tools/windows/wine-env.sh"

zip=$build/vantrelo-$VANTRELO_VERSION-windows-x86_64.zip
setup=$build/vantrelo-$VANTRELO_VERSION-setup.exe
shots=$build/screenshots
scratch=$WINEPREFIX/drive_c/vantrelo-e2e
scratch_windows='C:\vantrelo-e2e'
program_log=$WINE_ROOT/program.log
PROGRAM_LOG=$program_log

cleanup() {
    wine_server_stop
    stop_x_session
    kill $(jobs -p) 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

source "$here/expected_files.sh"

# start_program FOLDER: starts the unpacked vantrelo.exe in FOLDER and waits for its window; sets
# PROGRAM_PID (Wine's process, which ends with the program's exit code) and MAIN.
start_program() { launch_program "$1" wine "$unpacked/vantrelo.exe"; }

# Wine hands no field selection to X, so a field is read through the program's own copy
# (Ctrl+C copies its number with two decimals) and the X clipboard that Wine keeps in step.
expect_copy() {
    click_widget "$MAIN" "$1"
    press ctrl+c
    wait_for "$1 to copy as '$2' (the clipboard holds '$(clipboard_text)')" clipboard_is "$2"
}

convert_to_model() {
    set_field "$MAIN" originalSizeField "$1"
    press Return
    expect_copy modelSizeField "$2"
}

# Where the inner area lies on the screen. Under Wine the X window manager draws the frame, and
# Wine keeps the inner area where Windows' own frame, placed at (300, 300), would put it: a
# border's width right of 300, below Windows' title bar. (The frame's exact place is checked in
# Wine's virtual desktop, by wine_desktop.sh.)
inner_position() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        END {print x "," y}'
}
placed_at_300() {
    local x y
    IFS=, read -r x y < <(inner_position "$1")
    [ "$x" -gt 300 ] && [ "$x" -le 310 ] && [ "$y" -gt 300 ] && [ "$y" -le 340 ]
}

screenshot() {
    local window=$1 name=$2 x y w h
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
    read -r w h < <(inner_size "$window" | tr x ' ')
    local left right top bottom
    read -r left right top bottom < <(xprop -id "$window" -notype _NET_FRAME_EXTENTS |
        sed 's/.*= *//; s/,/ /g')
    mkdir -p "$shots"
    import -window root -crop \
        "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage \
        "$shots/$name.png"
}

check_zip() {
    rm -rf "$scratch"
    mkdir -p "$scratch/unzipped"
    unzip -q "$zip" -d "$scratch/unzipped"
    unpacked=$scratch/unzipped/Vantrelo
    local file
    for file in vantrelo.exe platforms/qwindows.dll styles/qwindowsvistastyle.dll Qt6Core.dll \
        Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        [ -f "$unpacked/$file" ] || fail "the zip has no Vantrelo/$file"
    done
    [ "$(ls "$unpacked/Assets" | wc -l)" -eq 12 ] || fail "the zip's Assets: $(ls "$unpacked/Assets")"
    [ "$(ls "$scratch/unzipped")" = "Vantrelo" ] || fail "the zip holds more than Vantrelo/"
    pass "the zip: Vantrelo/ with the program, Qt, the C++ runtime, qwindows, the style, 12 pictures"
}

check_window_and_conversions() {
    start_program "$unpacked"
    [ "$(inner_size "$MAIN")" = "205x120" ] || fail "inner size is $(inner_size "$MAIN")"
    placed_at_300 "$MAIN" || fail "inner area at $(inner_position "$MAIN")"
    [ -n "$(icon_sizes "$MAIN")" ] || fail "the window gives the window manager no icon"
    screenshot "$MAIN" main-window-start
    # The paste comes first, while Wine owns no clipboard yet: once Wine has copied, it notices
    # only some time later that another X program took the clipboard over.
    set_clipboard "12,5"
    click_widget "$MAIN" pasteModelButton
    click_widget "$MAIN" toOriginalButton
    expect_copy originalSizeField "1087,50"
    screenshot "$MAIN" main-window
    pass "1: 12,5 pasted from the X clipboard converts back to 1087,50, and Ctrl+C copies it"

    set_field "$MAIN" originalSizeField 250
    press Return
    expect_copy modelSizeField "2,87"
    pass "2: the window at (300, 300) (inner area at $(inner_position "$MAIN")), 205 x 120 inside; 250 and Return give 2,87"
}

check_log() {
    rm -f "$unpacked"/Liste_*.csv
    local before after
    before=$(date +%s)
    start_log
    after=$(date +%s)
    convert_to_model 100 "1,15"
    convert_to_model 1234567 "14190,42"
    click_widget "$MAIN" logToggleButton
    local logs=("$unpacked"/Liste_*.csv)
    [ "${#logs[@]}" -eq 1 ] || fail "expected one log, found ${logs[*]}"
    local name second named=""
    name=$(basename "${logs[0]}")
    for ((second = before; second <= after; second++)); do
        [ "$name" = "$(date -d "@$second" +Liste_%Y-%m-%d_%H-%M-%S.csv)" ] && named=yes
    done
    [ -n "$named" ] || fail "the log is named $name, not after the local time of its start"
    expect_log "${logs[0]}" $'1,0\t87,0\t100,00\t1,15' $'1,0\t87,0\t1234567,00\t14190,42'
    pass "3: the log $name, named after the local time, byte for byte"
}

check_help_window() {
    click_widget "$MAIN" helpButton
    local help
    help=$(wait_for_window "Hilfe")
    [ "$(inner_size "$help")" = "305x425" ] || fail "help window is $(inner_size "$help")"
    screenshot "$help" help-window
    close_window "$help"
    wait_for "the help window to close" window_gone "Hilfe"
    wait_for "the main window to be active again" window_is_active "$MAIN"
    pass "4: the help window opens at 305 x 425, closes and hands the main window back"
}

check_ratio_survives_restart() {
    set_field "$MAIN" modelScaleField 160
    close_window "$MAIN"
    expect_exit 0
    expect_settings_in "$unpacked" 1 160
    start_program "$unpacked"
    expect_copy modelScaleField "160,00"
    pass "5: 1 : 160 is saved on close (exit status 0), the file byte for byte, and comes back"
}

# While the first copy holds its log, a second copy whose settings file is that very file (a
# link to it) must neither read it nor replace it when it saves.
check_second_copy_refused() {
    local first=$PROGRAM_PID first_window=$MAIN
    rm -f "$unpacked"/Liste_*.csv
    start_log
    convert_to_model 174 "1,09"
    local held=("$unpacked"/Liste_*.csv)
    mkdir -p "$scratch/second/Assets"
    ln -s "${held[0]}" "$scratch/second/Assets/Korvane.ini"
    (cd "$scratch/second" && exec wine "$unpacked/vantrelo.exe" >>"$program_log" 2>&1) &
    local second=$!
    two_main_windows() { [ "$(xdotool search --onlyvisible --name "^$MAIN_TITLE\$" | wc -l)" -eq 2 ]; }
    wait_for "a second window" two_main_windows
    MAIN=$(xdotool search --onlyvisible --name "^$MAIN_TITLE\$" | grep -v "^$first_window\$")
    wait_for "the second window to be active" window_is_active "$MAIN"
    expect_copy modelScaleField "87,00"
    set_field "$MAIN" modelScaleField 45
    close_window "$MAIN"
    expect_exit 0 "$second"
    MAIN=$first_window
    xdotool windowactivate --sync "$MAIN"
    click_widget "$MAIN" logToggleButton
    expect_log "${held[0]}" $'1,0\t160,0\t174,00\t1,09'
    close_window "$MAIN"
    expect_exit 0 "$first"
    expect_settings_in "$unpacked" 1 160
    pass "6: a second copy is refused the log the first holds: it neither reads nor overwrites it"
}

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrelo'
# A value of the registry, empty when there is none.
registry_value() {
    { wine reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' |
        awk -v n="$2" '$1 == n {$1 = $2 = ""; sub(/^ +/, ""); print}'
}

# Whether a vantrelo.exe of this test's Wine runs (not one of another prefix on this machine).
program_runs() {
    local pid
    for pid in $(pgrep -f 'vantrelo\.exe'); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            return 0
    done
    return 1
}
program_ended() { ! program_runs; }
process_gone() { ! kill -0 "$1" 2>/dev/null; }
listed_gone() { [ -z "$(registry_value "$uninstall_key" DisplayName)" ]; }

# The files below a folder, one relative path a line.
files_below() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# A run that stopped half-way may have left its installation behind.
remove_earlier_install() {
    local folder earlier
    folder=$(registry_value 'HKCU\Software\Vantrelo' InstallDir)
    [ -n "$folder" ] || return 0
    earlier=$(winepath -u "$folder")
    wine "$earlier/uninstall.exe" /S </dev/null >>"$program_log" 2>&1 || true
    wait_for "the earlier installation to go" test ! -e "$earlier/vantrelo.exe"
}

# run_setup EXPECTED_STATUS SETUP: runs a setup silently for the user.
run_setup() {
    local status=0
    wine "$2" /S </dev/null >>"$program_log" 2>&1 || status=$?
    [ "$status" -eq "$1" ] || fail "the silent setup $(basename "$2") ended with $status, expected $1"
}

# What this build's setup installs: its staged files, the uninstaller and the note of the mode.
expected_installed_files() {
    { files_below "$build/packaging/windows/stage/setup/files"; printf '%s\n' uninstall.exe uninstall.ini; } |
        LC_ALL=C sort
}

# An older build to upgrade from: version 1.9, with a DLL that this version no longer has and a
# program file of other bytes (a few more at its end, which Windows does not read).
check_older_setup() {
    remove_earlier_install
    local older=$scratch/older
    mkdir -p "$older"
    cp -R "$build/packaging/windows/stage/Vantrelo" "$older/"
    cp "$older/Vantrelo/libwinpthread-1.dll" "$older/Vantrelo/Qt5Alt.dll"
    printf '1.9' >>"$older/Vantrelo/vantrelo.exe"
    "$build/packaging/windows/make-setup.sh" "$older/vantrelo-1.9-setup.exe" 1.9 1.9.0.0 \
        "$older/Vantrelo" "$older/stage" >>"$program_log" 2>&1
    run_setup 0 "$older/vantrelo-1.9-setup.exe"
    local folder
    folder=$(registry_value 'HKCU\Software\Vantrelo' InstallDir)
    [ -n "$folder" ] || fail "the setup recorded no folder"
    installed=$(winepath -u "$folder")
    [ "$(registry_value "$uninstall_key" DisplayVersion)" = "1.9" ] || fail "1.9 not installed"
    [ -f "$installed/Qt5Alt.dll" ] || fail "1.9 installed without its own DLL"
    # Whatever the user keeps in the program folder is theirs.
    printf 'meins' >"$installed/Notizen.txt"
    pass "7: an older build (1.9) installs silently for the user into $folder"
}

check_setup() {
    run_setup 0 "$setup"
    [ "$(registry_value 'HKCU\Software\Vantrelo' InstallDir)" = "$(winepath -w "$installed")" ] ||
        fail "the upgrade went elsewhere"
    diff <({ expected_installed_files; echo Notizen.txt; } | LC_ALL=C sort) <(files_below "$installed") ||
        fail "after the upgrade the folder does not hold exactly the new files and the user's"
    cmp -s "$installed/vantrelo.exe" "$build/packaging/windows/stage/setup/files/vantrelo.exe" ||
        fail "vantrelo.exe is not the new one"
    [ "$(cat "$installed/Notizen.txt")" = "meins" ] || fail "the user's file was changed"
    [ "$(registry_value "$uninstall_key" DisplayName)" = "Vantrelo" ] ||
        fail "no entry in the programs list"
    [ "$(registry_value "$uninstall_key" DisplayVersion)" = "$VANTRELO_VERSION" ] ||
        fail "the programs list shows another version"
    start_menu_entry="$(winepath -u "$(wine cmd /c echo '%APPDATA%' | tr -d '\r')")/Microsoft/Windows/Start Menu/Programs/Vantrelo.lnk"
    [ -f "$start_menu_entry" ] || fail "no Start-menu entry at $start_menu_entry"
    pass "8: $VANTRELO_VERSION installs over 1.9: exactly its own files (1.9's own DLL gone), the user's file kept, the entry, the programs list"
}

check_start_menu_entry() {
    user_folder="$(winepath -u "$(wine cmd /c echo '%USERPROFILE%' | tr -d '\r')")/Vantrelo"
    rm -rf "$user_folder"
    # A picture the user has drawn over stays theirs.
    mkdir -p "$user_folder/Assets"
    printf 'mine' >"$user_folder/Assets/help.bmp"
    wine start "$(winepath -w "$start_menu_entry")" </dev/null >>"$program_log" 2>&1
    MAIN=$(wait_for_window "$MAIN_TITLE")
    [ "$(ls "$user_folder/Assets" | wc -l)" -eq 12 ] || fail "the entry did not lay out the folder"
    [ "$(cat "$user_folder/Assets/help.bmp")" = "mine" ] || fail "the user's picture was replaced"
    cmp -s "$user_folder/Assets/copy.bmp" "$installed/Assets/copy.bmp" || fail "copy.bmp not copied"
    convert_to_model 870 "10,00"
    close_window "$MAIN"
    wait_for "the program to save its ratio" test -f "$user_folder/Assets/Korvane.ini"
    wait_for "the window to close" window_gone "$MAIN_TITLE"
    wait_for "the program to end" program_ended
    expect_settings_in "$user_folder" 1 87
    pass "9: the Start-menu entry starts the program in %USERPROFILE%\\Vantrelo, keeps a changed picture"
}

# Started in the program folder (as a pinned program file, or a double click there, would start
# it), the installed program hands the start to its launcher and works in the user's folder.
check_start_in_program_folder() {
    (cd "$installed" && exec wine "$installed/vantrelo.exe" >>"$program_log" 2>&1) &
    PROGRAM_PID=$!
    # Bounded: a copy that stays where it was started keeps running, and must fail the test, not
    # hang it.
    wait_for "vantrelo.exe to hand the start over and end" process_gone "$PROGRAM_PID"
    expect_exit 0
    MAIN=$(wait_for_window "$MAIN_TITLE")
    set_field "$MAIN" modelScaleField 120
    close_window "$MAIN"
    wait_for "the window to close" window_gone "$MAIN_TITLE"
    wait_for "the program to end" program_ended
    expect_settings_in "$user_folder" 1 120
    [ ! -e "$installed/Assets/Korvane.ini" ] || fail "the program wrote into its program folder"
    [ -z "$(ls "$installed" | grep '^Liste_')" ] || fail "a log in the program folder"
    pass "10: vantrelo.exe started in its program folder hands over to the launcher: the ratio lands in the user's folder"
}

# While the program runs, neither a setup nor the uninstaller changes a file: both end with 2.
check_refused_while_running() {
    local before
    before=$(cd "$installed" && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
    wine start "$(winepath -w "$start_menu_entry")" </dev/null >>"$program_log" 2>&1
    MAIN=$(wait_for_window "$MAIN_TITLE")
    run_setup 2 "$setup"
    # In place (_?=), the uninstaller's own exit status is the one Wine hands back.
    local status=0
    wine "$installed/uninstall.exe" /S "_?=$(winepath -w "$installed")" </dev/null \
        >>"$program_log" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "the uninstaller ended with $status while the program ran"
    [ "$(cd "$installed" && find . -type f -exec sha256sum {} + | LC_ALL=C sort)" = "$before" ] ||
        fail "a file of the installation changed while the program ran"
    [ -n "$(registry_value "$uninstall_key" DisplayName)" ] || fail "the programs list lost its entry"
    close_window "$MAIN"
    wait_for "the window to close" window_gone "$MAIN_TITLE"
    wait_for "the program to end" program_ended
    pass "11: while it runs, the setup and the uninstaller leave every file alone and end with 2"
}

check_uninstall() {
    wine "$installed/uninstall.exe" /S </dev/null >>"$program_log" 2>&1
    # The uninstaller runs on as a copy of itself, so that it can remove its own file.
    wait_for "the uninstaller to remove the program" test ! -e "$installed/vantrelo.exe"
    wait_for "the uninstaller to remove its entry" test ! -e "$start_menu_entry"
    # The keys go last.
    wait_for "the uninstaller to remove its registry keys" listed_gone
    [ "$(files_below "$installed")" = "Notizen.txt" ] ||
        fail "left in the program folder: $(files_below "$installed")"
    [ -z "$(find "$installed" -mindepth 1 -type d)" ] || fail "folders left in the program folder"
    [ -z "$(registry_value 'HKCU\Software\Vantrelo' InstallDir)" ] || fail "the settings key is left"
    expect_settings_in "$user_folder" 1 120
    rm -rf "$installed"
    pass "12: uninstalled silently: exactly the installed files, the entry and the keys gone; the user's file in the folder and the user's folder kept"
}

start_x_session
# A server left by the unit tests would serve this display's Wine programs through another one.
wine_server_stop
wine_prefix_ready
wine_server_start
# Real key codes for every character: Wine does not see xdotool's remapped spare keys.
setxkbmap -layout de
: >"$program_log"
check_zip
check_window_and_conversions
check_log
check_help_window
check_ratio_survives_restart
check_second_copy_refused
check_older_setup
check_setup
check_start_menu_entry
check_start_in_program_folder
check_refused_while_running
check_uninstall
echo "end-to-end under Wine: all checks passed"
