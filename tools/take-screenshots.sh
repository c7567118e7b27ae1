#!/usr/bin/env bash
# Takes the README's screenshots of the real program under Xvfb: the main window after a
# conversion, and the help window, at the usual font DPI, with GNOME's font (Cantarell 11), on a
# dark theme (Adwaita dark) and at 192 dpi (200 % scaling). Usage: tools/take-screenshots.sh
# [PROGRAM] (after `make`).
set -euo pipefail
root=$(dirname "$(realpath "$0")")/..
program=$(realpath "${1:-$root/build/app/vantrelo}")
source "$root/tests/end_to_end/x_session.sh"

work=$(mktemp -d)
trap 'stop_x_session; rm -rf "$work"' EXIT
# The help window at 200 % with its frame needs more room than 1024 x 768.
XVFB_SCREEN=2048x1600x24
mkdir -p "$work/Assets" "$work/gnome/gtk-3.0"
printf '[Settings]\ngtk-font-name=Cantarell 11\n' >"$work/gnome/gtk-3.0/settings.ini"
cp "$root"/Assets/*.bmp "$work/Assets/"
cd "$work"
start_x_session

# Grabs a window with its frame, as a person sees it.
shoot() {
    local frame
    frame=$(xwininfo -id "$1" -frame | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left right top bottom <<<"$extents"
    read -r x y <<<"$frame"
    local size
    size=$(inner_size "$1")
    local width=$((${size%x*} + left + right)) height=$((${size#*x} + top + bottom))
    import -window root -crop "${width}x${height}+$((x - left))+$((y - top))" +repage "$2"
}

# shoot_at DPI SUFFIX SIZE MODEL_SIZE [VARIABLE=VALUE...]: sets the desktop's font DPI as a scaled
# desktop does, then shoots the main window after converting SIZE, and the help window, with the
# desktop's settings in the environment.
shoot_at() {
    local dpi=$1 suffix=$2 size=$3 model_size=$4
    shift 4
    echo "Xft.dpi: $dpi" | xrdb -merge
    # Clicks are in the window's own pixels, which the screen doubles at 200 %.
    local factor=$((dpi >= 168 ? 2 : 1))
    env -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME -u GTK_THEME QT_QPA_PLATFORM=xcb "$@" \
        "$program" >/dev/null 2>&1 &
    local main help
    main=$(wait_for_window "$MAIN_TITLE")
    xdotool mousemove --window "$main" $((47 * factor)) $((70 * factor)) click 1
    type_text "$size"
    press Return
    xdotool mousemove --window "$main" $((157 * factor)) $((70 * factor)) click 1
    press ctrl+a
    wait_for "the model size $model_size" primary_is "$model_size"
    xdotool mousemove --window "$main" $((47 * factor)) $((70 * factor)) click 1
    shoot "$main" "$root/docs/main-window$suffix.png"
    xdotool mousemove --window "$main" $((192 * factor)) $((12 * factor)) click 1
    help=$(wait_for_window "Hilfe")
    shoot "$help" "$root/docs/help-window$suffix.png"
    close_window "$help"
    wait_for "the help window to close" window_gone "Hilfe"
    close_window "$main"
    wait_for "the main window to close" window_gone "$MAIN_TITLE"
}

# The bare defaults of a machine without Noto Sans: DejaVu Sans as the default font.
shoot_at 96 "" 250 "2,87" FONTCONFIG_FILE="$root/tests/fonts/dejavu-default.conf"
shoot_at 96 "-gnome" 250 "2,87" XDG_CURRENT_DESKTOP=GNOME XDG_CONFIG_HOME="$work/gnome"
shoot_at 96 "-dark" 250 "2,87" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
# At 200 % scaling, with the longest size a model builder types.
shoot_at 192 "-192dpi" 12500 "143,68"
echo "wrote docs/main-window.png, docs/help-window.png and their -gnome, -dark and -192dpi twins"
