# The part of velm-slurm and velm-parallel that does not depend on the
# engine: their options, the work directory, the check of the finished
# shards and the merge. Sourced by those scripts after they set `program`
# (their name), `engine_option` and `engine_value` (the name and value of
# their own repeatable option); each defines run_shards.
#
# parse_command_line sets: velm, velmmerge (absolute paths), shards, jobs
# (empty for the engine's default), out, work (absolute), engine_values (the
# values of the engine's option, in order) and velm_args (the words after --).

usage() {
  cat >&2 <<EOF
usage: $program [--velm PATH] [--velmmerge PATH] [--work DIR] [--jobs M]
           [$engine_option $engine_value]... --shards N --out OUTDIR -- VELM_ARGUMENTS...
Runs 'velm --shard K/N VELM_ARGUMENTS...' for K = 1..N into WORK/shard-K,
each with its log in WORK/shard-K.log, then 'velmmerge OUTDIR WORK/shard-1 ...'.
WORK is OUTDIR.shards unless --work names it; it must not exist or be empty,
and it is kept afterwards. --jobs runs at most M shards at once.
EOF
  exit 2
}

say() {
  echo "$program: $*" >&2
}

fail() {
  say "$@"
  exit 1
}

usage_error() {
  say "$@"
  usage
}

parse_command_line() {
  velm=velm velmmerge=velmmerge shards="" jobs="" out="" work=""
  engine_values=()
  while [ $# -gt 0 ]; do
    case "$1" in
      --) shift && break ;;
      -h | --help) usage ;;
      --velm | --velmmerge | --work | --jobs | --shards | --out | "$engine_option")
        [ $# -ge 2 ] || usage_error "$1 needs a value"
        case "$1" in
          --velm) velm="$2" ;;
          --velmmerge) velmmerge="$2" ;;
          --work) work="$2" ;;
          --jobs) jobs="$2" ;;
          --shards) shards="$2" ;;
          --out) out="$2" ;;
          *) engine_values+=("$2") ;;
        esac
        shift 2
        ;;
      *) usage_error "unknown option '$1' (the arguments for velm follow '--')" ;;
    esac
  done
  velm_args=("$@")
  check_command_line
}

check_command_line() {
  [[ "$shards" =~ ^[1-9][0-9]*$ ]] || usage_error "--shards needs a whole number of at least 1, not '$shards'"
  [ -z "$jobs" ] || [[ "$jobs" =~ ^[1-9][0-9]*$ ]] || usage_error "--jobs needs a whole number of at least 1, not '$jobs'"
  [ -n "$out" ] || usage_error "--out OUTDIR is missing"
  [ ${#velm_args[@]} -gt 0 ] || usage_error "no arguments for velm after '--'"
  local word
  for word in "${velm_args[@]}"; do
    case "$word" in
      --rdir | --shard) usage_error "velm's '$word' is given for each shard by $program; name the merged result directory with --out" ;;
    esac
  done
  local path
  path="$(runnable "$velm")" || fail "cannot run velm '$velm': not found or not executable (give --velm PATH)"
  velm="$path"
  path="$(runnable "$velmmerge")" ||
    fail "cannot run velmmerge '$velmmerge': not found or not executable (give --velmmerge PATH)"
  velmmerge="$path"
  out="$(absolute "${out%/}")"
  work="$(absolute "${work:-$out.shards}")"
  if [ -e "$work" ] && [ -n "$(ls -A "$work" 2>/dev/null)" ]; then
    fail "work directory $work is not empty (an earlier run?); remove it or give another with --work"
  fi
}

absolute() {
  case "$1" in
    /*) printf '%s\n' "$1" ;;
    *) printf '%s\n' "$PWD/$1" ;;
  esac
}

# The absolute path of PROGRAM: a path as given, a bare name from PATH.
runnable() {
  local path="$1"
  [[ "$path" == */* ]] || path="$(command -v -- "$path")" || return 1
  path="$(absolute "$path")"
  [ -f "$path" ] && [ -x "$path" ] && printf '%s\n' "$path"
}

require_programs() {
  local name
  for name in "$@"; do
    command -v "$name" >/dev/null || fail "'$name' is not installed"
  done
}

# Records the velm command for run-shard, one word per NUL-terminated field,
# so that no argument is ever split or interpreted by a shell.
prepare_work() {
  mkdir -p "$work" || fail "cannot create work directory $work"
  printf '%s\0' "$velm" "${velm_args[@]}" >"$work/command" || fail "cannot write $work/command"
}

# Runs the engine's run_shards, then checks every shard and merges. Fails
# with each failed shard named and the end of its log shown.
run_check_and_merge() {
  local began="$EPOCHREALTIME" engine_status=0
  prepare_work
  run_shards || engine_status=$?
  check_shards || exit 1
  [ "$engine_status" -eq 0 ] || fail "the engine failed (exit status $engine_status) although every shard finished"
  say "$shards shards done in $(seconds_since "$began") s; merging into $out"
  local dirs=() shard
  for shard in $(seq 1 "$shards"); do
    dirs+=("$work/shard-$shard")
  done
  local merge_status=0
  "$velmmerge" "$out" "${dirs[@]}" || merge_status=$?
  [ "$merge_status" -eq 0 ] ||
    fail "velmmerge failed (exit status $merge_status); the shards' files are kept in $work"
  say "merged $shards shards into $out; their files and logs are in $work"
}

# A shard succeeded if it wrote a log and an exit status of 0 (run-shard
# writes the status last).
check_shards() {
  local shard log status failed=0
  for shard in $(seq 1 "$shards"); do
    log="$work/shard-$shard.log"
    if [ ! -e "$log" ]; then
      say "shard $shard/$shards left no log $log: it did not start, or its log was lost"
    elif ! read -r status 2>/dev/null <"$work/shard-$shard.status"; then
      say "shard $shard/$shards did not finish; its log $log ends with:"
      show_end_of "$log"
    elif [ "$status" != 0 ]; then
      say "shard $shard/$shards failed with exit status $status; its log $log ends with:"
      show_end_of "$log"
    else
      continue
    fi
    failed=$((failed + 1))
  done
  [ "$failed" -eq 0 ] && return 0
  say "$failed of $shards shards failed; nothing was merged; the shards' files are in $work"
  return 1
}

show_end_of() {
  tail -n 20 "$1" | sed 's/^/    /' >&2
}

seconds_since() {
  local micros=$(( ${EPOCHREALTIME/./} - ${1/./} ))
  printf '%d.%02d' $((micros / 1000000)) $((micros % 1000000 / 10000))
}
