# Sourced by the scripts that pack the Windows downloads: the settings under which two builds of
# one commit give the same bytes, wherever and whenever they run. The time is the last commit's
# (or SOURCE_DATE_EPOCH where the caller sets it); zip writes local times, so the zone is UTC.
windows_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$windows_root" log -1 --format=%ct 2>/dev/null ||
        stat -c %Y "$windows_root/CMakeLists.txt")
fi
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022

# settle FOLDER: everything below FOLDER gets the commit's time and plain permissions, which the
# zip and the setup store.
settle() {
    chmod -R u=rwX,go=rX "$1"
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}
