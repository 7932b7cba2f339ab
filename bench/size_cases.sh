#!/usr/bin/env bash
# Size cases: velm and velmld on inputs far larger than usual, with the wall
# time and the peak resident memory of each run (GNU time). Memory must stay
# bounded: a million-line batch against a thousand-line one, lines beyond
# the line reader's limit, a vocabulary of 200,000 lines against one of
# 1,000, and a gigabyte of activation lines through velmld.
#
#   bench/size_cases.sh [BUILD]     BUILD holds velm and velmld (default: build)
#
# Everything is generated in a temporary directory, removed at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
velm="$build/velm"
velmld="$build/velmld"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# measure LABEL COMMAND...: runs the command with standard output discarded;
# prints the label, exit status, seconds and peak memory, and the first line
# of standard error when the command failed.
measure() {
  local label="$1"
  shift
  local status=0
  /usr/bin/time -f "%e %M" -o time.txt "$@" >/dev/null 2>err.txt || status=$?
  read -r seconds kilobytes < <(tail -n 1 time.txt)
  printf '%-58s status %d %8.2f s %8d KB\n' "$label" "$status" "$seconds" "$kilobytes"
  if [ "$status" -ne 0 ]; then sed -n '1p' err.txt | cut -c1-160 | sed 's/^/    /'; fi
}

cp -r "$root/tests/data/tiny" tiny

# A batch of N lines over the tiny language's words: most run one cycle, one
# in a hundred runs until it is named, one in a thousand is a command.
write_batch() {
  awk -v lines="$1" 'BEGIN {
    split("cat bat tab sea see bass east beast eat cab tea tax", words, " ")
    for (i = 0; i < lines; i++) {
      w = words[i % 12 + 1]
      if (i % 1000 == 999) print "!reset"
      else if (i % 100 == 0) print w
      else print "1 " w
    }
  }' >"$2"
}

echo "== batch files (tiny language, RT and statistics files written)"
write_batch 1000 batch1k.txt
write_batch 1000000 batch1m.txt
measure "batch of 1,000 lines" "$velm" -q -l tiny -b batch1k.txt
measure "batch of 1,000,000 lines" "$velm" -q -l tiny -b batch1m.txt
echo "   RT file of the million lines: $(wc -l <batch1mtxt.velm/batch1mtxt.RT) lines"

echo "== lines longer than the line reader's limit (1023 characters)"
# 20 MB without a line feed: read in pieces of 1023 characters, each a
# stimulus line "1 cat 1 cat ..." of its own (cycle limit, word, labels).
awk 'BEGIN { s = "1 cat "; while (length(s) < 1048576) s = s s;
             for (i = 0; i < 20; i++) printf "%s", s }' >longline.txt
measure "batch: one line of 20 MB of '1 cat '" "$velm" -q -l tiny --nofiles -b longline.txt
{ printf '#'; head -c 100000000 /dev/zero | tr '\0' x; printf '\ncat\n'; } >longcomment.txt
measure "batch: a comment line of 100 MB, then cat" "$velm" -q -l tiny --nofiles -b longcomment.txt
head -c 5000 /dev/zero | tr '\0' a >longoption.txt
measure "option file: a line of 5,000 characters" "$velm" -q -l tiny --nofiles -o longoption.txt cat
cp -r tiny tinylong
{ head -c 5000 /dev/zero | tr '\0' a; echo " at OSP 1"; cat tiny/vocabulary; } >tinylong/vocabulary
measure "vocabulary: a line of 5,000 characters" "$velm" -q -l tinylong --nofiles cat

echo "== vocabulary size (English letters, phonemes and rules; made-up words)"
# synth_language DIR LINES: the English language files with a vocabulary of
# LINES distinct made-up words of 3 to 8 letters, and a semantic link for
# every fourth word.
synth_language() {
  mkdir -p "$1"
  for f in properties letters phonemes default.parameters gpcrules; do
    cp "$root/Languages/english-sem-1.1.7.1/$f" "$1/"
  done
  awk -v lines="$2" -v vocabulary="$1/vocabulary" -v semantics="$1/semantics" 'BEGIN {
    srand(1)
    letters = "abcdefghijklmnopqrstuvwxyz"; phonemes = "pbtdkgfvszmnlrwhiIeE@aoUu"
    n = 0
    while (n < lines) {
      w = ""; len = 3 + int(rand() * 6)
      for (i = 0; i < len; i++) w = w substr(letters, 1 + int(rand() * 26), 1)
      if (w in seen) continue
      seen[w] = 1; word[n++] = w
      p = ""; plen = 2 + int(rand() * 6)
      for (i = 0; i < plen; i++) p = p substr(phonemes, 1 + int(rand() * 25), 1)
      printf "%s %s OSP %.2f %.2f %d\n", w, p, rand() * 100, rand() * 100,
             100 + int(rand() * 600) > vocabulary
    }
    for (i = 0; i + 1 < n; i += 4) printf "%s %s 0.3\n", word[i], word[i + 1] > semantics
  }'
}
synth_language synth1k 1000
synth_language synth200k 200000
measure "vocabulary of 1,000 lines (load, then one cycle)" "$velm" -q -l synth1k --nofiles cat 1
measure "vocabulary of 200,000 lines (load, then one cycle)" "$velm" -q -l synth200k --nofiles cat 1

echo "== velmld on a gigabyte of activation lines (standard input)"
# Entries of cycle 1 below every criterion: nothing decides before the end.
measure "velmld: 1 GB of orthographic entry lines" \
  bash -c "yes 'Cycle1 Orth 0.010000 cat' | head -c 1000000000 | '$velmld'"
measure "velmld: 1 GB in one line" \
  bash -c "head -c 1000000000 /dev/zero | tr '\\0' a | '$velmld'"
measure "velmld: 100 MB (for comparison)" \
  bash -c "yes 'Cycle1 Orth 0.010000 cat' | head -c 100000000 | '$velmld'"
