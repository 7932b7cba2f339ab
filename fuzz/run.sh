#!/usr/bin/env bash
# Runs every fuzz harness of BUILD for SECONDS each, one after the other:
#   fuzz/run.sh BUILD SECONDS [HARNESS...]
# Each starts from its committed seeds in fuzz/corpus/<harness>/ and keeps
# what it finds in BUILD/corpus/<harness>/ (the seeds are never changed). A
# crash, a sanitizer report, a leak or a hang stops the run with status 1;
# the input that did it is left as BUILD/artifacts/<harness>-crash-... and
# is replayed by running the harness on that file alone.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2

# Activation streams decide after some hundreds of lines; the other formats
# show their faults in a few lines.
max_length() {
  case "$1" in
    velmld_fuzzer) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

dictionary() {
  case "$1" in
    language_properties_fuzzer) echo properties ;;
    language_default_parameters_fuzzer | parameters_file_fuzzer) echo parameters ;;
    command_line_fuzzer | option_file_fuzzer) echo options ;;
    batch_fuzzer) echo batch ;;
    gpcrules_fuzzer) echo gpcrules ;;
    velmld_fuzzer) echo velmld ;;
    analysis_fuzzer) echo analysis ;;
  esac
}

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for program in "$build"/*_fuzzer; do harnesses+=("$(basename "$program")"); done
fi

mkdir -p "$build/artifacts"
for harness in "${harnesses[@]}"; do
  name="${harness%_fuzzer}"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  flags=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len="$(max_length "$harness")"
         -print_final_stats=1 -artifact_prefix="$build/artifacts/$harness-")
  dict="$(dictionary "$harness")"
  [ -n "$dict" ] && flags+=(-dict="$here/dict/$dict.dict")
  echo "== $harness: ${seconds}s"
  if ! "$build/$harness" "${flags[@]}" "$corpus" "$here/corpus/$name" \
      >"$build/$harness.log" 2>&1; then
    tail -n 60 "$build/$harness.log"
    echo "FAILED: $harness (log $build/$harness.log)" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/$harness.log" | tr '\n' ' '
  echo
done
