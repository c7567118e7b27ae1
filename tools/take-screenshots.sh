#!/usr/bin/env bash
# Takes the README's screenshots of the real program under Xvfb: the main window after a
# conversion, and the help window, at the usual font DPI and at 192 dpi (200 % scaling). Usage: tools/take-screenshots.sh [PROGRAM] (after `make`).
set -euo pipefail
root=$(dirname "$(realpath "$0")")/..
program=$(realpath "${1:-$root/build/app/vantrelo}")
source "$root/tests/end_to_end/x_session.sh"

work=$(mktemp -d)
trap 'stop_x_session; rm -rf "$work"' EXIT
mkdir -p "$work/Assets"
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

# shoot_at DPI SUFFIX SIZE MODEL_SIZE: sets the desktop's font DPI as a scaled desktop does, then
# shoots the main window after converting SIZE, and the help window.
shoot_at() {
    echo "Xft.dpi: $1" | xrdb -merge
    "$program" >/dev/null 2>&1 &
    local main help
    main=$(wait_for_window "$MAIN_TITLE")
    click_widget "$main" originalSizeField
    type_text "$3"
    press Return
    expect_field "$main" modelSizeField "$4"
    click_widget "$main" originalSizeField
    shoot "$main" "$root/docs/main-window$2.png"
    click_widget "$main" helpButton
    help=$(wait_for_window "Hilfe")
    shoot "$help" "$root/docs/help-window$2.png"
    close_window "$help"
    wait_for "the help window to close" window_gone "Hilfe"
    close_window "$main"
    wait_for "the main window to close" window_gone "$MAIN_TITLE"
}

shoot_at 96 "" 250 "2,87"
# At 200 % scaling, with the longest size a model builder types.
shoot_at 192 "-192dpi" 12500 "143,68"
echo "wrote docs/main-window.png, docs/help-window.png and their -192dpi twins"
