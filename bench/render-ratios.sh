#!/usr/bin/env bash
# How a frame grows with pets: `--bench-render` at 10, 100 and 300 pets, ROUNDS rounds taken in
# turn (so a busy moment of the machine falls on every size alike), the median of each size and
# the ratios to 10 pets. With a second binary the two are taken in turn as well, to compare builds.
#   bench/render-ratios.sh [ROUNDS] BINARY [OTHER_BINARY]
# Frame times on a shared machine vary by some 5% from round to round: take 5 rounds or more. The
# drawing thread's CPU time a frame, shown beside them, moves less and shows the driver's share.
set -euo pipefail
rounds=5
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    rounds=$1
    shift
fi
if [[ $# -lt 1 ]]; then
    echo "usage: $0 [ROUNDS] BINARY [OTHER_BINARY]" >&2
    exit 2
fi
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
out=$(mktemp)
# A throwaway data folder: a bench run never touches the player's saves.
data=$(mktemp -d)
trap 'rm -rf "$out" "$data"' EXIT
for ((i = 0; i < rounds; ++i)); do
    for pets in 10 100 300; do
        for binary in "$@"; do
            line=$("$binary" --bench-render --pets "$pets" --frames 60 --data-dir "$data" 2>/dev/null | tail -1)
            main=${line#*main_thread_ms=}
            echo "$binary $pets ${line#*median_ms=}" | cut -d' ' -f1-3 | sed "s/\$/ ${main%% *}/" >>"$out"
        done
    done
done
for binary in "$@"; do
    echo "$binary"
    declare -A m=()
    for pets in 10 100 300; do
        median=$(awk -v b="$binary" -v p="$pets" '$1 == b && $2 == p {print $3}' "$out" | sort -n |
            awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
        main=$(awk -v b="$binary" -v p="$pets" '$1 == b && $2 == p {print $4}' "$out" | sort -n |
            awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
        echo "  $pets pets: median ${median} ms (drawing thread ${main} ms)"
        m[$pets]=$median
    done
    awk -v a="${m[10]}" -v b="${m[100]}" -v c="${m[300]}" \
        'BEGIN {printf "  100 / 10 = %.2f, 300 / 10 = %.2f\n", b / a, c / a}'
done
