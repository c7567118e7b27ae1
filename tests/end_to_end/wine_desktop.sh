#!/usr/bin/env bash
# The Windows program in Wine's virtual desktop, where Wine places the windows and draws their
# frames as Windows does, with no X window manager in between. A probe program in the same
# desktop reads what Windows knows of each window: its rect, its inner area, its styles and what
# a pointer finds on its edges. At 100 % and at 175 % (a whole factor of 2) on a screen of
# 2560 x 1440, with screenshots of both windows at each scale.
#   wine_desktop.sh BUILD_FOLDER        (the folder of `make windows`)
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
export E2E_TIMEOUT=${E2E_TIMEOUT:-60}
# The desktop and the frame the X window manager puts around it.
XVFB_SCREEN=2600x1500x24
source "$here/x_session.sh"
WINE_ROOT=$build/wine
source "$here/../../tools/windows/wine-env.sh"

zip=$build/vantrelo-$VANTRELO_VERSION-windows-x86_64.zip
probe=$build/window_probe.exe
shots=$build/screenshots
scratch=$WINEPREFIX/drive_c/vantrelo-desktop
program_log=$WINE_ROOT/desktop-program.log
dpi_key='HKCU\Control Panel\Desktop'

cleanup() {
    # The prefix is shared with the other runs, which expect Windows' default of 96 dpi.
    wine reg delete "$dpi_key" /v LogPixels /f </dev/null >/dev/null 2>&1 || true
    wine_server_stop
    stop_x_session
    kill $(jobs -p) 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# probe COMMAND TITLE: the probe's one line of answer, from the desktop of the scale at hand.
probe() { wine "$probe" "$desktop_name" "$1" "$2" </dev/null 2>>"$program_log" | tr -d '\r'; }

# Reads the probe's view of a window into the variables below; the rects are x, y, width, height
# in the screen's pixels.
read_window() {
    local line
    line=$(probe show "$1") || fail "the probe found no window '$1': $line"
    read -r _ wx wy ww wh _ ix iy iw ih _ kx ky kw kh _ style _ _ _ thick _ maxbox _ edges \
        <<<"$line" || fail "no window '$1': $line"
    [ "${edges:-}" ] || fail "the probe saw no window '$1': $line"
    echo "  $1: $line"
}

# The frame Windows draws has no sizing border: no resize cursor on any edge, no maximise.
expect_fixed_frame() {
    local name=$1 hit
    [ "$thick" -eq 0 ] || fail "$name has a sizing border (style $style)"
    [ "$maxbox" -eq 0 ] || fail "$name has a maximise box (style $style)"
    for hit in ${edges//,/ }; do
        # HTLEFT to HTBOTTOMRIGHT: Windows shows a resize cursor there.
        if [ "$hit" -ge 10 ] && [ "$hit" -le 17 ]; then
            fail "$name shows a resize cursor on an edge (hit tests $edges)"
        fi
    done
}

expect_no_maximise() {
    local answer
    answer=$(probe title-click "$1")
    read -r _ maximised _ <<<"$answer"
    [ "$maximised" = "0" ] || fail "a double click on the title bar of '$1' maximised it: $answer"
    [ "$answer" = "maximised 0 window $wx $wy $ww $wh" ] ||
        fail "a double click on the title bar of '$1' changed it: $answer"
}

desktop_window() { xdotool search --onlyvisible --name "^$desktop_name - Wine desktop\$" | head -n 1; }

# shoot NAME: the window last read, as the screen shows it.
shoot() {
    local desktop x y
    desktop=$(desktop_window)
    x=$(xwininfo -id "$desktop" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$desktop" | awk '/Absolute upper-left Y/ {print $4}')
    mkdir -p "$shots"
    import -window root -crop "${ww}x${wh}+$((x + wx))+$((y + wy))" +repage "$shots/$1.png"
}

# near ACTUAL EXPECTED: whether a screen position is the expected one. The program places its
# windows in its own pixels, each `factor` screen pixels: where the frame's width is not a whole
# number of them (Wine's dialog border is 3 screen pixels), the frame lands up to a screen pixel
# right of or below its place, never left of or above it.
near() { [ "$1" -ge "$2" ] && [ "$1" -le $(($2 + factor - 1)) ]; }

# A click at a point of the inner area last read, in the program's pixels.
click_inner() {
    xdotool mousemove --window "$(desktop_window)" $((ix + $1 * factor)) $((iy + $2 * factor)) \
        click 1
}

# check_scale DPI FACTOR NAME: both windows at one scale of the screen.
check_scale() {
    local dpi=$1 name=$3 moved="at its place"
    factor=$2
    # A desktop of its own for each scale: Wine ends a desktop some time after its last window.
    desktop_name=vantrelo-e2e-$dpi
    wine reg add "$dpi_key" /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
    (cd "$unpacked" && exec wine explorer "/desktop=$desktop_name,2560x1440" \
        "$(winepath -w "$unpacked/vantrelo.exe")" </dev/null >>"$program_log" 2>&1) &
    local program=$!

    read_window "$MAIN_TITLE"
    [ "${iw}x$ih" = "$((205 * factor))x$((120 * factor))" ] ||
        fail "$name: the main window's inner area is ${iw}x$ih"
    # The main window fits at its place on this screen at either scale.
    near "$wx" $((300 * factor)) && near "$wy" $((300 * factor)) ||
        fail "$name: the main window is at $wx,$wy"
    expect_fixed_frame "$name: the main window"
    # A conversion, for the picture, read back through the program's own copy of the result.
    click_inner ${AT[originalSizeField]}
    type_text "1087,5"
    press Return
    click_inner ${AT[modelSizeField]}
    press ctrl+c
    wait_for "the result to copy as 12,50 (the clipboard holds '$(clipboard_text)')" \
        clipboard_is "12,50"
    shoot "desktop-main-window-$dpi"
    local main_window="$wx $wy $ww $wh"

    click_inner ${AT[helpButton]}
    read_window "Hilfe"
    [ "${iw}x$ih" = "$((305 * factor))x$((425 * factor))" ] ||
        fail "$name: the help window's inner area is ${iw}x$ih"
    expect_fixed_frame "$name: the help window"
    [ "$wx" -ge "$kx" ] && [ "$wy" -ge "$ky" ] && [ $((wx + ww)) -le $((kx + kw)) ] &&
        [ $((wy + wh)) -le $((ky + kh)) ] ||
        fail "$name: the help window ($wx,$wy ${ww}x$wh) runs past the work area ($kx,$ky ${kw}x$kh)"
    if [ $((320 * factor + wh)) -le $((ky + kh)) ]; then
        near "$wx" $((320 * factor)) && near "$wy" $((320 * factor)) ||
            fail "$name: the help window is at $wx,$wy"
    else
        # Moved up just far enough, and not across.
        near "$wx" $((320 * factor)) && near $((ky + kh)) $((wy + wh)) ||
            fail "$name: the help window is at $wx,$wy, not just above the work area's bottom"
        moved="moved up to fit"
    fi
    # The control: at 175 % the help window at its place runs past the bottom of this screen.
    [ "$factor" -eq 1 ] || [ "$moved" != "at its place" ] ||
        fail "$name: the help window fits at its place here; the move is not checked"
    shoot "desktop-help-window-$dpi"
    expect_no_maximise "Hilfe"
    local help_window="$wx $wy $ww $wh"
    # The main window, disabled and inactive behind the help window, where Qt no longer answers
    # the edges' hit tests itself: Windows answers by the frame.
    read_window "$MAIN_TITLE"
    expect_fixed_frame "$name: the inactive main window"

    probe close "Hilfe" >/dev/null
    [ "$(probe gone "Hilfe")" = "gone" ] || fail "$name: the help window did not close"
    read_window "$MAIN_TITLE"
    expect_no_maximise "$MAIN_TITLE"
    probe close "$MAIN_TITLE" >/dev/null
    [ "$(probe gone "$MAIN_TITLE")" = "gone" ] || fail "$name: the main window did not close"
    wait "$program" || fail "$name: the program ended with status $?"
    pass "$name: main window $main_window, help window $help_window $moved (x y width" \
        "height with the frame), no sizing border, no resize cursor, no maximise"
}

start_x_session
# A server left by the unit tests would serve this display's Wine programs through another one.
wine_server_stop
wine_prefix_ready
wine_server_start
: >"$program_log"
rm -rf "$scratch"
mkdir -p "$scratch"
unzip -q "$zip" -d "$scratch"
unpacked=$scratch/Vantrelo
check_scale 96 1 "100 %"
check_scale 168 2 "175 %"
echo "Wine's virtual desktop: all checks passed"
