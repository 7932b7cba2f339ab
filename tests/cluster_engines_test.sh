#!/usr/bin/env bash
# The cluster engines end to end: brings up a real single-node Slurm with
# tools/cluster/local-slurm, runs one batch as shards through velm-slurm and
# through velm-parallel, and compares each merged result with the same job
# run in one process with -j. Shards that fail, are killed or leave no log must be named.
# Then stops every process it started and checks that none is left.
#
#   cluster_engines_test.sh VELM SOURCE_DIR     (velmmerge lies beside VELM)
#
# Exits 77 (skipped) when Slurm, munge or GNU parallel is not installed.
set -euo pipefail

velm="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
velmmerge="$(dirname "$velm")/velmmerge"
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

# velm-faulty: shard 2 fails, shard 3 is killed before it ends, shard 4 is
# killed and its log removed; the others run as velm does.
{
  printf '#!/usr/bin/env bash\nvelm=%q run=%q\n' "$velm" "$run"
  cat <<'EOF'
case "$2" in
  2/*) echo "velm-faulty: shard 2 gives up" >&2; exit 3 ;;
  3/*) echo "velm-faulty: shard 3 is killed"; kill -KILL "$PPID"; exit 9 ;;
  4/*) rm -f "$run"/faulty-*.shards/shard-4.log; kill -KILL "$PPID"; exit 9 ;;
esac
exec "$velm" "$@"
EOF
} >"$tmp/bin/velm-faulty"
chmod +x "$tmp/bin"/*

# --- the expected results: the same job in one process, with -j -----------
# Every shard and the -j run share the seed, so the merged files must equal
# the -j run's byte for byte, seed lines included; only the command line
# that each parameters file records differs ("# Command: ...").
velm_args=(-q -l tiny --seed 7 -a -b "my words.txt")
"$velm" "${velm_args[@]}" -j 2 --rdir whole >whole.screen
expected="$run/whole"
[ "$(grep -vc '^;' "$expected/mywordstxt.RT")" -eq "$lines" ] ||
  fail "the -j run wrote $(grep -vc '^;' "$expected/mywordstxt.RT") results, not $lines"

# run_engine ENGINE OUT [OPTIONS...]: runs the batch as 3 shards through
# tools/cluster/ENGINE and compares the merged files with the -j run.
run_engine() {
  local engine="$1" out="$2"
  shift 2
  "$tools/$engine" --velm "$velm" --velmmerge "$velmmerge" \
    --shards 3 --out "$out" "$@" -- "${velm_args[@]}" ||
    fail "$engine failed"
  diff -r -I "^# Command: " "$expected" "$out" ||
    fail "$engine: the merged files differ from the -j run"
}

# check_failures ENGINE [OPTIONS...]: the faulty shards must be named, with
# their logs, and nothing merged.
check_failures() {
  local engine="$1" out="$run/faulty-$1" report="$run/faulty-$1.report"
  shift
  if "$tools/$engine" --velm "$tmp/bin/velm-faulty" --velmmerge "$velmmerge" \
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

# velmmerge refuses a set of shards with one missing.
shards="$run/out-slurm.shards"
if "$velmmerge" dropped "$shards/shard-1" "$shards/shard-3" 2>dropped.report; then
  fail "velmmerge merged two shards of three"
fi
grep -qF "shard 2 of 3 is missing" dropped.report || fail "velmmerge did not name the missing shard"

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
