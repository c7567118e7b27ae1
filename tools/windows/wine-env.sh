# Sourced by the Windows test scripts: a Wine of the project's own under WINE_ROOT (the build
# folder's wine/), so that nothing lands in the user's home or ~/.wine, with no prompts for
# Mono or Gecko, no menu files, no D-Bus daemon started per display and no debug output.
: "${WINE_ROOT:?WINE_ROOT names the folder of the test Wine}"
export WINEPREFIX=$WINE_ROOT/prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
# Wine links the prefix's Desktop and Documents to $HOME.
export HOME=$WINE_ROOT/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$WINE_ROOT/run
export DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Makes the prefix once; later runs find it ready.
wine_prefix_ready() {
    if [ ! -f "$WINEPREFIX/.vantrelo-ready" ]; then
        rm -rf "$WINEPREFIX"
        wine wineboot --init </dev/null >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.vantrelo-ready"
    fi
    # Debian's Wine does not read fonts-wine's folder by itself. Without Tahoma, Qt's dialog font
    # falls back to a serif one; without Marlett, the title bar's close box shows an "r".
    cp -n /usr/share/wine/fonts/tahoma*.ttf /usr/share/wine/fonts/marlett.ttf \
        "$WINEPREFIX/drive_c/windows/Fonts/"
}

# A wineserver that stays between the Wine processes makes each start take a twentieth of a
# second instead of seconds. Started here, with no terminal or pipe of ours: a Wine service
# process holding ctest's pipes would keep ctest waiting forever.
wine_server_start() {
    wineserver -w </dev/null >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1
}

wine_server_stop() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
}
