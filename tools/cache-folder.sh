#!/usr/bin/env bash
# Prints the folder that keeps what is built once per machine (Qt for Windows, the clean-room
# chroot) between checkouts, and makes sure this user can write into it: /var/cache/vantrelo for
# root or where root has handed it over, the user's own cache folder otherwise.
# With --shared it prints the machine's folder alone, which may hold what root built there for
# every user to read.
set -euo pipefail
system=/var/cache/vantrelo
if [ "${1:-}" = "--shared" ]; then
    echo "$system"
    exit 0
fi
if [ "$(id -u)" -eq 0 ] || { [ -d "$system" ] && [ -w "$system" ]; }; then
    folder=$system
else
    folder=${XDG_CACHE_HOME:-$HOME/.cache}/vantrelo
fi
mkdir -p "$folder"
echo "$folder"
