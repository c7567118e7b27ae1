#!/usr/bin/env bash
# Runs every benchmark of the calculator on this machine and writes the results, with the
# machine they came from, as Markdown. Usage: run.sh BUILD_FOLDER OUTPUT_FILE
# STARTUP_RUNS, CALLGRIND_RUNS and CONVERSIONS set the sample sizes.
set -euo pipefail
build=$(realpath "$1")
output=$2
here=$(dirname "$(realpath "$0")")
source=$(dirname "$here")
source "$source/tests/end_to_end/x_session.sh"

# Every program of the benchmark sees the same fonts, the DejaVu fonts alone, whatever else the
# machine has installed: the font database's set-up is the largest part of a Qt start.
export FONTCONFIG_FILE="$here/fonts/dejavu-only.conf"
font_set=$(fc-list : family | tr ',' '\n' | sort -u | paste -sd ',' | sed 's/,/, /g')

startup_runs=${STARTUP_RUNS:-30}
callgrind_runs=${CALLGRIND_RUNS:-3}
conversions=${CONVERSIONS:-100}

scratch=$(mktemp -d)
trap 'if [ -n "${XVFB_PID:-}" ]; then stop_x_session; fi; rm -rf "$scratch"' EXIT

# Each program runs as a person runs it: in a folder of its own beside a copy of its pictures.
new_folder() {
    local folder="$scratch/$1"
    mkdir -p "$folder/Assets"
    cp "$source"/Assets/*.bmp "$folder/Assets/"
    echo "$folder"
}

# The system calls between the two markers of one operation in a trace.
calls_of() {
    awk -v op="$1" '
        index($0, "vantrelo-bench: begin " op) { inside = 1; next }
        index($0, "vantrelo-bench: end " op) { inside = 0 }
        inside { sub(/^[0-9]+ +/, ""); print }' "$2" | sed "s|$scratch/||g"
}

section() { printf '\n## %s\n\n' "$1"; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "bench: number texts" >&2
numbers=$("$build/bench/number_text_bench" --benchmark_min_time=0.05)

echo "bench: files" >&2
folder=$(new_folder files)
(cd "$folder" && strace -f -y -qq -o "$scratch/files.trace" "$build/bench/file_writes_bench" \
    2>"$scratch/files.log") || fail "file_writes_bench: $(cat "$scratch/files.log")"
settings_calls=$(calls_of SaveSettings "$scratch/files.trace")
row_calls=$(calls_of AppendLogRow "$scratch/files.trace")
sync_calls=$(calls_of MakeLogDurable "$scratch/files.trace")
echo "bench: log rows made durable" >&2
folder=$(new_folder rows)
row_times=$(cd "$folder" && "$build/bench/file_writes_bench" --rows 200 \
    2>"$scratch/rows.log") || fail "file_writes_bench --rows: $(cat "$scratch/rows.log")"
row_file_system=$(stat -f -c %T "$folder")
settings_writes=$(grep -c '^write(' <<<"$settings_calls" || true)
row_writes=$(grep -c '^write(' <<<"$row_calls" || true)

start_x_session
echo "bench: conversions" >&2
folder=$(new_folder conversion)
conversion=$(cd "$folder" && QT_QPA_PLATFORM=xcb "$build/bench/conversion_bench" "$conversions")

# Other calculators, timed only if this machine has them installed.
peers=()
for peer in xcalc galculator speedcrunch kcalc qalculate-gtk gnome-calculator; do
    if path=$(command -v "$peer"); then
        peers+=("$peer=$path")
    fi
done
if [ "${#peers[@]}" -gt 0 ]; then
    peers=(--any-size "${peers[@]}")
fi

echo "bench: start-up ($startup_runs runs each)" >&2
folder=$(new_folder startup)
startup=$(cd "$folder" && QT_QPA_PLATFORM=xcb "$build/bench/startup_bench" "$startup_runs" \
    "vantrelo=$build/app/vantrelo" "bare Qt window=$build/bench/bare_window" \
    ${peers[@]+"${peers[@]}"})

# Instructions from start to the first painted frame, counted by callgrind in builds of both
# programs that end right after that frame. The programs take turns; the counts hardly move with
# the machine's load, so a few runs suffice and the median is taken.
instructions_of() {
    local out="$scratch/callgrind.out"
    (cd "$folder" && QT_QPA_PLATFORM=xcb timeout 300 valgrind --tool=callgrind \
        --callgrind-out-file="$out" "$1" >/dev/null 2>&1) || fail "callgrind: $1 did not end"
    sed -n 's/^summary: *//p; s/^totals: *//p' "$out" | head -n 1
}
median() {
    sort -n | awk '{ v[NR] = $1 }
        END { printf "%d\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo "bench: instructions to the first frame ($callgrind_runs runs each)" >&2
ours_counts=()
floor_counts=()
for ((run = 0; run < callgrind_runs; run++)); do
    count=$(instructions_of "$build/bench/vantrelo_first_frame")
    ours_counts+=("$count")
    count=$(instructions_of "$build/bench/bare_window_first_frame")
    floor_counts+=("$count")
done
ours_instructions=$(printf '%s\n' "${ours_counts[@]}" | median)
floor_instructions=$(printf '%s\n' "${floor_counts[@]}" | median)
instruction_ratio=$(awk -v a="$ours_instructions" -v b="$floor_instructions" 'BEGIN { printf "%.3f", a / b }')
instruction_verdict=$(awk -v r="$instruction_ratio" 'BEGIN { print (r <= 1.06) ? "met" : "missed" }')

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
qt_version=$(pkg-config --modversion Qt6Core 2>/dev/null || echo 6)
{
    echo "# Performance"
    echo
    echo "Written by \`make bench\` (which runs \`bench/run.sh\`) on $(date -u '+%Y-%m-%d %H:%M UTC')."
    echo "Machine: $(nproc) cores ($(lscpu | sed -n 's/^Model name: *//p' | head -n 1)), Linux $(uname -r);"
    echo "Qt $qt_version, $(g++ --version | head -n 1), build type"
    echo "$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")."
    echo "Fonts: the DejaVu fonts alone (\`bench/fonts/dejavu-only.conf\`): $font_set."
    echo "Load average (1, 5, 15 min) before the run: $load_before; after it: $load_after."
    echo "The times are this machine's and wander with its load: compare the programs measured in"
    echo "one run with each other, not with another run's figures."

    section "Start-up to the first painted window"
    cat "$here/notes/startup.md"
    echo
    echo "$startup"
    echo
    echo "Instructions from start to the first painted frame (callgrind, $callgrind_runs runs each, in turns):"
    echo
    echo "| program | median | all runs |"
    echo "|---|---:|---|"
    echo "| vantrelo | $ours_instructions | ${ours_counts[*]} |"
    echo "| bare Qt window | $floor_instructions | ${floor_counts[*]} |"
    echo
    echo "- vantrelo ÷ bare Qt window, instructions to the first frame: **$instruction_ratio** (target at most 1.06: $instruction_verdict)"

    section "One conversion"
    cat "$here/notes/conversion.md"
    echo
    echo "$conversion"

    section "Number texts"
    cat "$here/notes/number_text.md"
    echo
    echo "$numbers"

    section "Files: the system calls of one SaveSettings and of one log row"
    cat "$here/notes/files.md"
    echo
    echo "One \`SaveSettings\`: **$settings_writes** write(2) call(s) (target 1). All its system calls:"
    echo
    echo '```'
    echo "$settings_calls"
    echo '```'
    echo
    echo "One log row (\`AppendLogRow\` with a log open): **$row_writes** write(2) call(s) (target 1):"
    echo
    echo '```'
    echo "$row_calls"
    echo '```'
    echo
    echo "Then the row is made durable (\`MakeLogDurable\`, after the result is painted):"
    echo
    echo '```'
    echo "$sync_calls"
    echo '```'
    echo
    echo "What a row costs, timed without strace, in a folder on $row_file_system:"
    echo
    echo "$row_times"

    if [ -f "$here/notes/findings.md" ]; then
        section "What was found"
        cat "$here/notes/findings.md"
    fi
} >"$output"
echo "bench: wrote $output" >&2
