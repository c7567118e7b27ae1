#!/usr/bin/env bash
# Starts the program in a Wayland session that also offers an X server (Xwayland), as Debian's
# default desktop does, with Qt's Wayland plugin installed: the program must open on X, where its
# windows keep their positions, size and frame. Usage: wayland.sh BUILD_FOLDER
#
# Weston's headless output has no input devices, and Xwayland ends when an X test extension event
# (xdotool's mouse and keyboard) reaches it; keys sent to the window itself reach the program.
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"

scratch=$(mktemp -d)
WESTON_PID=""
trap '[ -z "$WESTON_PID" ] || { kill "$WESTON_PID" 2>/dev/null; wait "$WESTON_PID" 2>/dev/null; }; kill $(jobs -p) 2>/dev/null || true; rm -rf "$scratch"' EXIT

# Weston's frames carry a 32-pixel shadow on every side, and its scene graph places the shadow's
# corner: a frame whose outer corner is at (300, 300) has its view at (268, 268).
readonly kShadow=32

start_wayland_session() {
    export XDG_RUNTIME_DIR="$scratch/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # Weston puts Xwayland's socket there; on a machine that has never run an X server it is missing.
    [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
    # A screen large enough for both windows at their places: on a smaller one they are moved to
    # fit, as on any screen.
    weston --backend=headless-backend.so --width=1280 --height=1024 --xwayland \
        --socket=vantrelo-test --idle-time=0 --debug --log="$scratch/weston.log" >/dev/null 2>&1 &
    WESTON_PID=$!
    wait_for "weston's X server" grep -qs "xserver listening on display" "$scratch/weston.log"
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$scratch/weston.log")
    export DISPLAY WAYLAND_DISPLAY=vantrelo-test XDG_SESSION_TYPE=wayland
    unset QT_QPA_PLATFORM
}

# Prints where weston shows the window with this title: "x,y" of its view.
view_position() {
    weston-debug scene-graph 2>/dev/null |
        awk -v title="top-level window '$1'" 'index($0, title) {found = 1; next}
            found && /position:/ {gsub(/[(),]/, " "); print $2 "," $3; exit}'
}

view_is_at() { [ "$(view_position "$1")" = "$2" ]; }

check_windows_are_placed_on_x() {
    mkdir -p "$scratch/work/Assets" && cp "$here"/../../Assets/*.bmp "$scratch/work/Assets/"
    cd "$scratch/work"
    "$build/app/vantrelo" >"$scratch/program.log" 2>&1 &
    local program=$!
    # Only a window on the X server is found here: on Wayland it would not be an X window.
    wait_for "the main window on X" window_shown "$MAIN_TITLE"
    local main
    main=$(window_id "$MAIN_TITLE")
    [ "$(inner_size "$main")" = "205x120" ] || fail "inner size is $(inner_size "$main")"
    wait_for "the main window at (300,300) (weston shows it at $(view_position "$MAIN_TITLE"))" \
        view_is_at "$MAIN_TITLE" "$((300 - kShadow)),$((300 - kShadow))"
    pass "Wayland session: the main window opens on Xwayland at (300,300), 205 x 120 inside"

    # Tab twice reaches the help button; the space bar presses it.
    xdotool key --window "$main" Tab Tab space 2>/dev/null
    wait_for "the help window on X" window_shown "Hilfe"
    local help
    help=$(window_id "Hilfe")
    [ "$(inner_size "$help")" = "305x425" ] || fail "help window is $(inner_size "$help")"
    wait_for "the help window at (320,320) (weston shows it at $(view_position "Hilfe"))" \
        view_is_at "Hilfe" "$((320 - kShadow)),$((320 - kShadow))"
    pass "Wayland session: the help window opens at (320,320), 305 x 425 inside"
    kill -TERM "$program"
    wait "$program" || fail "exit status $? after SIGTERM: $(cat "$scratch/program.log")"
    cd "$scratch"
}

cd "$scratch"
start_wayland_session
check_windows_are_placed_on_x
echo "end-to-end in a Wayland session: all checks passed"
