#!/usr/bin/env bash
# Fails for every binary named whose run path (RUNPATH or RPATH) has an empty entry, which the
# dynamic loader reads as the current directory. Usage: run_path_check.sh BINARY...
set -euo pipefail
status=0
for binary in "$@"; do
    dynamic=$(readelf -d "$binary") || { echo "FAIL: cannot read $binary"; status=1; continue; }
    while read -r path; do
        if [ -z "$path" ] || [[ ":$path:" == *::* ]]; then
            echo "FAIL: $binary has a run path with an empty entry: [$path]"
            status=1
        fi
    done < <(sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]$/\1/p' <<<"$dynamic")
done
[ "$status" -eq 0 ] && echo "ok: no empty run path entry in $# binaries"
exit "$status"
