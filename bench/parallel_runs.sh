#!/usr/bin/env bash
# Parallel runs: the full English vocabulary as one batch at -j 1, 2, 4, 8
# and every core, and a 5 x 5 stepping grid over 200 words, with the wall
# time, the speed-up over -j 1 and the peak resident memory of each run (GNU
# time). Every -j run's files are checked against those of -j 1.
#
#   bench/parallel_runs.sh [BUILD]     BUILD holds velm (default: build)
#
# Everything is written in a temporary directory, removed at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
velm="$build/velm"
cores="$(nproc)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
ln -s "$root/Languages" Languages

# Every spelling of the vocabulary once, in file order.
grep -v '^#' Languages/english-sem-1.1.7.1/vocabulary | awk '!seen[$1]++ { print $1 }' >vocabulary.txt
head -n 200 vocabulary.txt >words200.txt
echo "velm $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?') on $cores cores;" \
  "$(wc -l <vocabulary.txt) words"

# run LABEL JOBS BASELINE ARGS...: one run into out-LABEL-JOBS; prints the
# wall time, speed-up over BASELINE seconds (0: none) and peak memory, and
# compares the result files with the -j 1 run of LABEL.
run() {
  local label="$1" jobs="$2" baseline="$3"
  shift 3
  local out="out-$label-$jobs"
  /usr/bin/time -f "%e %M" -o time.txt "$velm" -q --seed 1 -j "$jobs" --rdir "$out" "$@" >/dev/null
  read -r seconds kilobytes < <(tail -n 1 time.txt)
  local speedup="-"
  if [ "$baseline" != 0 ]; then speedup="$(awk -v a="$baseline" -v b="$seconds" 'BEGIN { printf "%.2f", a / b }')"; fi
  local same="reference"
  if [ "$jobs" != 1 ]; then
    same="same files"
    diff -r "out-$label-1" "$out" >/dev/null || same="FILES DIFFER"
  fi
  printf '%-10s -j %-3s %8.2f s  speed-up %5s  %8d KB  %s\n' "$label" "$jobs" "$seconds" \
    "$speedup" "$kilobytes" "$same" >&2
  echo "$seconds"
}

measure() {
  local label="$1"
  shift
  local base
  base="$(run "$label" 1 0 "$@")"
  local jobs
  for jobs in 2 4 8 "$cores"; do
    [ "$jobs" -le "$cores" ] || continue
    [ "$jobs" != 1 ] || continue
    run "$label" "$jobs" "$base" "$@" >/dev/null
  done
}

# The serial run without -j, for the cost of the parallel machinery at -j 1.
/usr/bin/time -f "%e %M" -o time.txt "$velm" -q --seed 1 --rdir serial -b vocabulary.txt >/dev/null
read -r seconds kilobytes < <(tail -n 1 time.txt)
printf '%-10s %-6s %8.2f s  %22d KB\n' vocabulary serial "$seconds" "$kilobytes" >&2

measure vocabulary -b vocabulary.txt
measure grid -S2 ActivationRate 0.1 0.3 0.05 -S2 GPCOnset 6 10 1 -b words200.txt
