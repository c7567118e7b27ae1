#!/usr/bin/env bash
# The program and its font checks under a real X server with the settings that desktops give a Qt
# program: each desktop's message font, Noto Sans or DejaVu Sans as fontconfig's default, a dark
# theme, and a desktop at 200 %. Usage: desktops.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source_dir=$(realpath "$here/../..")
source "$here/x_session.sh"

# The help window at 200 % with its frame needs more room than 1024 x 768.
XVFB_SCREEN=2048x1600x24
scratch=$(mktemp -d)
trap 'stop_x_session; kill $(jobs -p) 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/run/Assets"
cp "$source_dir"/Assets/*.bmp "$scratch/run/Assets/"
fonts="$here/../fonts"

# Each desktop's settings, where Qt's platform themes read them.
mkdir -p "$scratch/gnome/gtk-3.0" "$scratch/xfce/gtk-3.0" "$scratch/kde"
printf '[Settings]\ngtk-font-name=Cantarell 11\n' >"$scratch/gnome/gtk-3.0/settings.ini"
printf '[Settings]\ngtk-font-name=Sans 10\n' >"$scratch/xfce/gtk-3.0/settings.ini"
printf '[General]\nfont=Noto Sans,10,-1,5,50,0,0,0,0,0\n' >"$scratch/kde/kdeglobals"

# The desktops, each as the environment its session gives a program.
declare -A DESKTOP=(
    [bare]="FONTCONFIG_FILE=$fonts/dejavu-default.conf"
    [noto]="FONTCONFIG_FILE=$fonts/noto-default.conf"
    [gnome]="XDG_CURRENT_DESKTOP=GNOME XDG_CONFIG_HOME=$scratch/gnome"
    [xfce]="XDG_CURRENT_DESKTOP=XFCE XDG_CONFIG_HOME=$scratch/xfce"
    [kde]="XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME=$scratch/kde"
    [dark]="QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark"
)

# in_desktop NAME COMMAND...: runs the command on the X server with that desktop's settings and
# none of the caller's.
in_desktop() {
    local name=$1
    shift
    # shellcheck disable=SC2086
    env -u XDG_CURRENT_DESKTOP -u KDE_SESSION_VERSION -u XDG_CONFIG_HOME -u GTK_THEME \
        -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u QT_SCALE_FACTOR -u QT_FONT_DPI \
        -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING -u FONTCONFIG_FILE \
        QT_QPA_PLATFORM=xcb ${DESKTOP[$name]} "$@"
}

set_dpi() { echo "Xft.dpi: $1" | xrdb -merge; }

# The font checks of the widget tests, on this X server.
check_fonts() {
    local name=$1 log="$scratch/fonts-$1.log"
    in_desktop "$name" "$build/tests/message_font_test" \
        --gtest_filter='MessageFont.IsTheDesktops*:MessageFont.*Whole' >"$log" 2>&1 ||
        fail "$name: a text is cut: $(grep -E 'needs |larger size|Failure' "$log" | head -n 20)"
    sed -n 's/^desktop font /    desktop font /p' "$log"
}

# start_program DESKTOP: the calculator with that desktop's settings; sets PROGRAM_PID and MAIN.
start_program() {
    (cd "$scratch/run" && in_desktop "$1" "$build/app/vantrelo") >>"$scratch/program.log" 2>&1 &
    PROGRAM_PID=$!
    MAIN=$(wait_for_window "$MAIN_TITLE")
}

stop_program() {
    close_window "$MAIN"
    wait "$PROGRAM_PID" || fail "the program ended with status $?"
}

# open_help FACTOR: a click on the help button at that scale; sets HELP.
open_help() {
    xdotool mousemove --window "$MAIN" $((192 * $1)) $((12 * $1)) click 1
    HELP=$(wait_for_window "Hilfe")
}

close_help() {
    close_window "$HELP"
    wait_for "the help window to close" window_gone "Hilfe"
}

# shoot WINDOW FILE: the window's inner area as it is on the screen.
shoot() { import -window "$1" "$2"; }

# crop FILE WIDTHxHEIGHT+X+Y OUT
crop() { convert "$1" -crop "$2" +repage "$3"; }

# Whether two pictures differ in any pixel.
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }

# The outer top-left corner of a window: its inner area's corner less the frame's extents.
outer_position() {
    local x y left top
    x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
    read -r left _ top _ <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    echo "$((x - left)),$((y - top))"
}

# Runs of three or more pixels in a row of one colour: a patch of it, not a text's
# anti-aliased edge.
runs_of() {
    convert "$1" -depth 8 txt:- | awk -v colour="$2" '
        NR > 1 { split($1, at, /[,:]/); x = at[1]; y = at[2]
            if ($3 == colour && y == lasty && x == lastx + 1) { run++ }
            else { if (run >= 3) runs++; run = ($3 == colour) ? 1 : 0 }
            lastx = x; lasty = y }
        END { if (run >= 3) runs++; print runs + 0 }'
}

# The help window's two log captions, which a font too large cuts to the same words.
check_log_captions_differ() {
    local name=$1 shot="$scratch/help-$1.png"
    start_program "$name"
    open_help 1
    shoot "$HELP" "$shot"
    crop "$shot" 233x20+52+63 "$scratch/start-$name.png"
    crop "$shot" 233x20+52+88 "$scratch/stop-$name.png"
    differ "$scratch/start-$name.png" "$scratch/stop-$name.png" ||
        fail "$name: the captions 'Speichern der Berechnungen starten' and '… beenden' look alike"
    close_help
    stop_program
}

check_desktop_fonts() {
    set_dpi 96
    local name
    for name in bare noto gnome xfce kde; do
        check_fonts "$name"
        check_log_captions_differ "$name"
        pass "$name at 96 dpi: every text whole, the two log captions differ"
    done
}

# With the default palette a picture's background matches the button face and the window, so the
# help window's first picture is the file's pixels, one for one.
check_pictures_unchanged() {
    start_program bare
    open_help 1
    shoot "$HELP" "$scratch/help-plain.png"
    crop "$scratch/help-plain.png" 16x16+22+37 "$scratch/help-picture.png"
    convert "$source_dir/Assets/help.bmp" "$scratch/help-file.png"
    differ "$scratch/help-picture.png" "$scratch/help-file.png" &&
        fail "the help picture is not the file's pixels at 96 dpi"
    close_help
    stop_program
    pass "default theme at 96 dpi: the pictures are the files' pixels"
}

check_dark_theme() {
    set_dpi 96
    start_program dark
    shoot "$MAIN" "$scratch/main-dark.png"
    # The control: the theme really is dark, so the pictures' light background would show.
    local face
    face=$(convert "$scratch/main-dark.png" -format '%[fx:int(255*(p{2,115}.r+p{2,115}.g+p{2,115}.b)/3)]' info:)
    [ "$face" -lt 100 ] || fail "the dark theme did not take: the window's face is $face of 255"
    open_help 1
    shoot "$HELP" "$scratch/help-dark.png"
    close_help
    stop_program
    local shot runs
    for shot in main-dark help-dark; do
        runs=$(runs_of "$scratch/$shot.png" '#EFEFEF')
        [ "$runs" -eq 0 ] || fail "$shot: $runs patches of the pictures' light background"
    done
    pass "dark theme: no patch of the pictures' #EFEFEF in either window"
}

check_200_percent() {
    set_dpi 192
    start_program bare
    [ "$(inner_size "$MAIN")" = "410x240" ] || fail "200 %: main window is $(inner_size "$MAIN")"
    [ "$(outer_position "$MAIN")" = "600,600" ] ||
        fail "200 %: main window at $(outer_position "$MAIN")"
    open_help 2
    [ "$(inner_size "$HELP")" = "610x850" ] || fail "200 %: help window is $(inner_size "$HELP")"
    [ "$(outer_position "$HELP")" = "640,640" ] ||
        fail "200 %: help window at $(outer_position "$HELP")"
    # The picture doubled pixel for pixel: no blur.
    shoot "$HELP" "$scratch/help-200.png"
    crop "$scratch/help-200.png" 32x32+44+74 "$scratch/help-picture-200.png"
    convert "$source_dir/Assets/help.bmp" -sample 200% "$scratch/help-file-200.png"
    differ "$scratch/help-picture-200.png" "$scratch/help-file-200.png" &&
        fail "200 %: the help picture is not the file's pixels doubled"
    close_help
    stop_program
    check_fonts noto
    pass "200 %: both windows at twice their size and place, pictures doubled unblurred, texts whole"
    set_dpi 144
    start_program bare
    [ "$(inner_size "$MAIN")" = "205x120" ] || fail "150 %: main window is $(inner_size "$MAIN")"
    [ "$(outer_position "$MAIN")" = "300,300" ] ||
        fail "150 %: main window at $(outer_position "$MAIN")"
    stop_program
    check_fonts noto
    pass "150 %: unchanged, 205 x 120 at (300, 300), texts whole"
}

start_x_session
check_desktop_fonts
check_pictures_unchanged
check_dark_theme
check_200_percent
echo "desktops: all checks passed"
