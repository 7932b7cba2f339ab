#!/usr/bin/env bash
# The English network's outputs against outputs recorded before: a batch of
# every 40th vocabulary word with -a and -e, plain and with seeded noise on
# every layer and the GPC route, serial and with -j 3, all from seed 1 (the
# files record it). Every screen line and every result file (RT,
# statistics, parameters, each activation file) must have the recorded
# SHA-256. A change meant to keep the outputs must pass it unchanged.
#
#   english_outputs_test.sh VELM SOURCE_DIR            compare
#   english_outputs_test.sh VELM SOURCE_DIR --record   record anew
#
# The records follow the committed English language: whoever changes the
# language (or means to change the outputs) records them again with
#   make all && bash tests/english_outputs_test.sh build/velm . --record
# and commits tests/data/english_outputs/.
set -euo pipefail

velm="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
source_dir="$(cd "$2" && pwd)"
record="${3:-}"
language="$source_dir/Languages/english-sem-1.1.7.1"
records="$source_dir/tests/data/english_outputs"
noise=(-P LetterNoise 0.02 -P OrthlexNoise 0.02 -P PhonlexNoise 0.02
       -P PhonemeNoise 0.02 -P GPCNoise 0.02 -P SemanticsNoise 0.02)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ln -s "$language" "$work/english-sem-1.1.7.1"
grep -v '^#' "$language/vocabulary" | awk '$3 ~ /O/ && !seen[$1]++ && n++ % 40 == 0 {print $1}' \
  > "$work/words"

# manifest CASE OPTIONS...: runs velm in the work directory and prints the
# hash of its screen output and of every file it wrote.
manifest() {
  local name="$1"
  shift
  (cd "$work" && "$velm" -l english-sem-1.1.7.1 -a -e --seed 1 -b words --rdir "$name" "$@" > "$name.screen")
  echo "$(sha256sum < "$work/$name.screen" | cut -d' ' -f1)  screen"
  (cd "$work/$name" && find . -type f | LC_ALL=C sort | xargs sha256sum)
}

status=0
for case in plain noisy plain-j3 noisy-j3; do
  options=()
  [[ $case == noisy* ]] && options+=("${noise[@]}")
  [[ $case == *-j3 ]] && options+=(-j 3)
  manifest "$case" "${options[@]}" > "$work/$case.sha256"
  if [ "$record" = --record ]; then
    mkdir -p "$records"
    cp "$work/$case.sha256" "$records/$case.sha256"
    echo "recorded $case: $(wc -l < "$records/$case.sha256") hashes"
  elif ! diff "$records/$case.sha256" "$work/$case.sha256" > "$work/$case.diff"; then
    echo "$case: outputs differ from the records (< recorded, > now):"
    head -20 "$work/$case.diff"
    status=1
  else
    echo "$case: $(wc -l < "$records/$case.sha256") outputs as recorded"
  fi
done
exit $status
