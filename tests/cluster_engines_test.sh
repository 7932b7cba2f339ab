#!/usr/bin/env bash
# The cluster engines end to end: brings up a real single-node Slurm with
# tools/cluster/local-slurm, runs one batch as shards through velm-slurm and
# through velm-parallel, and compares each merged result with a direct
# serial run. Shards that fail, are killed or leave no log must be named.
# Then stops every process it started and checks that none is left.
#
#   cluster_engines_test.sh VELM SOURCE_DIR
#
# Exits 77 (skipped) when Slurm, munge or GNU parallel is not installed.
set -euo pipefail

velm="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
source_dir="$(cd "$2" && pwd)"
tools="$source_dir/tools/cluster"
PATH="$PATH:/usr/sbin:/sbin"
began="$EPOCHREALTIME"

missing=()
for program in munged slurmctld slurmd sbatch squeue scancel sinfo parallel; do
  command -v "$program" >/dev/null || missing+=("$program")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: the cluster engines are not installed (missing ${missing[*]});" \
    "Debian's slurmd, slurmctld, slurm-client, munge and parallel packages provide them"
  exit 77
fi

# munged wants every directory above its socket searchable by all users, so
# the test directory is made under /tmp and opened to mode 0755.
tmp="$(mktemp -d /tmp/velm-cluster.XXXXXX)"
chmod 0755 "$tmp"
slurm="$tmp/slurm"
slurm_started=""

cleanup() {
  local status=$?
  cd /
  if [ -n "$slurm_started" ]; then
    "$tools/local-slurm" stop "$slurm" || status=1
  fi
  if [ "$status" -ne 0 ] && [ -d "$slurm/log" ]; then
    tail -n 20 "$slurm"/log/*.log "$slurm/munge/munged.log" 2>/dev/null || true
  fi
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The run directory's name has a blank and quotes, the batch file's a blank,
# which every script must pass through unchanged.
run="$tmp/run '1'"
mkdir "$run" "$tmp/bin"
cd "$run"
ln -s "$source_dir/tests/data/tiny" tiny
printf '%s\n' cat bat tab abs sea see bass east beast eat tea tax >"my words.txt"
lines=12

# --- stand-ins until velm has --shard and velmmerge exists -----------------
# REPLACE when --shard lands: velm-shard by "$velm", merge-rt by velmmerge, expected.RT by a -j run.

# velm-shard: `velm --shard K/N --rdir DIR ARGS...` as the real velm's
# --bpart over the K-th of N equal parts of the batch's lines. Today's --rdir
# takes a plain name in the current directory, so the results are written
# under a name of their own there and then moved to DIR.
{
  printf '#!/usr/bin/env bash\nvelm=%q lines=%d\n' "$velm" "$lines"
  cat <<'EOF'
if [ "$1" != --shard ] || [ "$3" != --rdir ]; then
  echo "velm-shard: expected --shard K/N --rdir DIR first" >&2
  exit 2
fi
shard="${2%/*}" shards="${2#*/}" rdir="$4"
shift 4
first=$(( (shard - 1) * lines / shards + 1 ))
last=$(( shard * lines / shards ))
name="shard-$shard-of-$shards.$$"
"$velm" --bpart "$first" "$((last - first + 1))" --rdir "$name" "$@" || exit
mv "$name" "$rdir"
EOF
} >"$tmp/bin/velm-shard"

# merge-rt OUT DIR...: OUT/results.RT gets the result lines of each shard's
# RT file, in the order the shards are given. Refuses a shard with no RT
# file, no result line or no final statistics table.
cat >"$tmp/bin/merge-rt" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
out="$1"
shift
mkdir -p "$out"
: >"$out/results.RT.part"
for dir in "$@"; do
  rt=("$dir"/*.RT) stats=("$dir"/*.stats)
  [ ${#rt[@]} -eq 1 ] && [ -f "${rt[0]}" ] || { echo "merge-rt: $dir holds no RT file" >&2; exit 1; }
  grep -qs '^Total Count:' "${stats[0]}" || { echo "merge-rt: $dir is unfinished" >&2; exit 1; }
  grep -v '^;' "${rt[0]}" >>"$out/results.RT.part" || { echo "merge-rt: $dir has no results" >&2; exit 1; }
done
mv "$out/results.RT.part" "$out/results.RT"
EOF

# velm-faulty: shard 2 fails, shard 3 is killed before it ends, shard 4 is
# killed and its log removed; the others run as velm-shard.
cat >"$tmp/bin/velm-faulty" <<'EOF'
#!/usr/bin/env bash
case "$2" in
  2/*) echo "velm-faulty: shard 2 gives up" >&2; exit 3 ;;
  3/*) echo "velm-faulty: shard 3 is killed"; kill -KILL "$PPID"; exit 9 ;;
  4/*) rm -f "$4.log"; kill -KILL "$PPID"; exit 9 ;;
esac
exec "$(dirname "$0")/velm-shard" "$@"
EOF
chmod +x "$tmp/bin"/*

# --- the expected results: one direct serial run ----------------------------
velm_args=(-q -l tiny -b "my words.txt")
"$velm" "${velm_args[@]}" --rdir serial >serial.screen
expected="$run/expected.RT"
grep -v '^;' serial/mywordstxt.RT >"$expected"
[ "$(wc -l <"$expected")" -eq "$lines" ] || fail "the serial run wrote $(wc -l <"$expected") results, not $lines"

# run_engine ENGINE OUT [OPTIONS...]: runs the batch as 3 shards through
# tools/cluster/ENGINE and compares the merged results with the serial run.
run_engine() {
  local engine="$1" out="$2"
  shift 2
  "$tools/$engine" --velm "$tmp/bin/velm-shard" --velmmerge "$tmp/bin/merge-rt" \
    --shards 3 --out "$out" "$@" -- "${velm_args[@]}" ||
    fail "$engine failed"
  cmp "$expected" "$out/results.RT" || fail "$engine: the merged results differ from the serial run"
}

# check_failures ENGINE [OPTIONS...]: the faulty shards must be named, with
# their logs, and nothing merged.
check_failures() {
  local engine="$1" out="$run/faulty-$1" report="$run/faulty-$1.report"
  shift
  if "$tools/$engine" --velm "$tmp/bin/velm-faulty" --velmmerge "$tmp/bin/merge-rt" \
    --shards 4 --out "$out" "$@" -- "${velm_args[@]}" 2>"$report"; then
    fail "$engine succeeded with failing shards"
  fi
  local expected_line
  for expected_line in "shard 2/4 failed with exit status 3" "velm-faulty: shard 2 gives up" \
    "shard 3/4 did not finish" "velm-faulty: shard 3 is killed" "shard 4/4 left no log" \
    "3 of 4 shards failed; nothing was merged"; do
    grep -qF -- "$expected_line" "$report" || {
      cat "$report" >&2
      fail "$engine: the report lacks '$expected_line'"
    }
  done
  if grep -q "shard 1/4" "$report"; then
    fail "$engine: the good shard 1 is reported"
  fi
  [ ! -e "$out" ] || fail "$engine: $out was written although shards failed"
}

# --- Slurm ------------------------------------------------------------------
"$tools/local-slurm" start "$slurm" >/dev/null
slurm_started=yes
export SLURM_CONF="$slurm/slurm.conf"
daemons=()
for file in "$slurm/munge/munged.pid" "$slurm/slurmctld.pid" "$slurm/slurmd.pid"; do
  daemons+=("$(cat "$file")")
done

run_engine velm-slurm "$run/out-slurm"
check_failures velm-slurm

# The stand-in merge and the comparison catch shards out of order, missing or
# unfinished.
shards="$run/out-slurm.shards"
"$tmp/bin/merge-rt" reversed "$shards/shard-3" "$shards/shard-2" "$shards/shard-1"
! cmp -s "$expected" reversed/results.RT || fail "shards merged out of order compare equal"
"$tmp/bin/merge-rt" dropped "$shards/shard-1" "$shards/shard-3"
! cmp -s "$expected" dropped/results.RT || fail "a dropped shard compares equal"
if "$tmp/bin/merge-rt" absent "$shards/shard-1" "$shards/shard-9" "$shards/shard-3" 2>/dev/null; then
  fail "merge-rt accepted a missing shard"
fi
cp -r "$shards/shard-2" unfinished
sed -i '/^Total Count:/d' unfinished/*.stats
if "$tmp/bin/merge-rt" cut "$shards/shard-1" unfinished "$shards/shard-3" 2>/dev/null; then
  fail "merge-rt accepted a shard without its final statistics"
fi

# --- GNU parallel, on this machine named as an ssh login (":") --------------
run_engine velm-parallel "$run/out-parallel" --hosts :
check_failures velm-parallel --hosts :

# --- nothing may be left running --------------------------------------------
cd /
"$tools/local-slurm" stop "$slurm"
slurm_started=""
for pid in "${daemons[@]}"; do
  if [ -d "/proc/$pid" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat" 2>/dev/null; then
    fail "daemon $pid still runs after stop"
  fi
done
left="$("$tools/local-slurm" procs "$tmp")"
[ -z "$left" ] || fail "processes still use $tmp: $left"

micros=$(( ${EPOCHREALTIME/./} - ${began/./} ))
printf 'cluster engines: passed in %d.%02d s\n' $((micros / 1000000)) $((micros % 1000000 / 10000))
