#!/usr/bin/env bash
# Deliberate faults as a standing check on the test suite.
#
#   tests/mutants/run.sh [NAME...]
#
# Each tests/mutants/NAME.patch (all of them when no NAME is given) holds
# one fault, with a line that describes it before the diff. The script keeps
# a scratch copy of the tree in $MUTANTS_DIR (default build-mutants/): tree/
# holds the tree's files and, in tree/build/, their Release build (velm
# finds the languages beside its build directory). It brings the copy up to
# date, builds it and runs the whole suite once unmodified, which must pass;
# then, for each patch in turn, it applies the patch to the copy, rebuilds
# incrementally, runs the whole suite with ctest --stop-on-failure and takes
# the patch out again. A fault the suite passes with has survived; a patch
# that no longer applies or builds is stale. Exits 1 when any fault
# survives or is stale, 2 when the unmodified copy fails.
#
# To add a fault: make it in the tree, write its one-line description and
# then `git diff -U1` of it to tests/mutants/NAME.patch, and take it out
# again. A fault that cannot change behaviour goes into LEFT_OUT instead.
#
# JOBS (default: all processors) bounds the build and ctest; LANES (default
# 1) runs that many scratch copies side by side, each with JOBS / LANES.
set -uo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
patches_dir="$root/tests/mutants"
scratch="$root/${MUTANTS_DIR:-build-mutants}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
lanes="${LANES:-1}"
test_timeout="${MUTANTS_TEST_TIMEOUT:-300}"
# The suite's long tests (tens of seconds each against a second for the
# rest) run only once the others pass, so that a fault the quick tests
# catch costs a few seconds.
long_tests='^(behaviour|english_outputs|cluster_engines)$'
(( lanes < 1 )) && lanes=1
(( lanes > jobs )) && lanes=$jobs
lane_jobs=$(( jobs / lanes ))

names=()
if (( $# > 0 )); then
  names=("$@")
else
  for patch in "$patches_dir"/*.patch; do names+=("$(basename "$patch" .patch)"); done
fi
for name in "${names[@]}"; do
  if [ ! -f "$patches_dir/$name.patch" ]; then
    echo "mutants: no patch $patches_dir/$name.patch" >&2
    exit 2
  fi
done

# The tree's files: tracked and untracked, not ignored; outside a git
# checkout, every file outside the build directories.
tree_files() {
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -co --exclude-standard
  else
    (cd "$root" && find . \( -path './build*' -o -path ./.git \) -prune -o \( -type f -o -type l \) -print |
       sed 's|^\./||')
  fi
}

# Copies the tree's files into $1, rewriting only the files whose content
# differs, so that an unchanged file keeps its time stamp and is not rebuilt,
# and a file changed by a patch that was taken out again is rebuilt. Files the tree no longer has go; the
# copy's build/ stays.
sync_tree() {
  local destination="$1" file
  mkdir -p "$destination"
  tree_files | sort > "$destination.files"
  while IFS= read -r file; do
    [ -e "$root/$file" ] || [ -L "$root/$file" ] || continue
    if [ -L "$root/$file" ] || ! cmp -s "$root/$file" "$destination/$file"; then
      mkdir -p "$(dirname "$destination/$file")"
      rm -f "$destination/$file"
      cp -P "$root/$file" "$destination/$file"
    fi
  done < "$destination.files"
  (cd "$destination" && find . -path ./build -prune -o \( -type f -o -type l \) -print |
     sed 's|^\./||' | sort) |
    comm -23 - "$destination.files" | while IFS= read -r file; do rm -f "$destination/$file"; done
  rm -f "$destination.files"
}

build_copy() {
  local lane="$1"
  cmake -S "$lane/tree" -B "$lane/tree/build" -DCMAKE_BUILD_TYPE=Release >/dev/null &&
    cmake --build "$lane/tree/build" -j "$lane_jobs"
}

run_suite() {
  local lane="$1"
  (cd "$lane/tree/build" && ctest -j "$lane_jobs" --timeout "$test_timeout" "${@:2}")
}

# Runs the patches named in the lane's list; writes one line per patch to
# the lane's result file: caught, survived or stale, then the name.
run_lane() {
  local lane="$1" name patch started
  : > "$lane/results"
  while IFS= read -r name; do
    patch="$patches_dir/$name.patch"
    started=$SECONDS
    if ! patch -p1 -s -f --dry-run -d "$lane/tree" < "$patch" > "$lane/$name.log" 2>&1; then
      echo "stale $name (does not apply)" >> "$lane/results"
      continue
    fi
    patch -p1 -s -f -d "$lane/tree" < "$patch" >> "$lane/$name.log" 2>&1
    if ! build_copy "$lane" >> "$lane/$name.log" 2>&1; then
      echo "stale $name (does not build)" >> "$lane/results"
    elif run_suite "$lane" --stop-on-failure -E "$long_tests" >> "$lane/$name.log" 2>&1 &&
         run_suite "$lane" --stop-on-failure -R "$long_tests" >> "$lane/$name.log" 2>&1; then
      echo "survived $name" >> "$lane/results"
    else
      echo "caught $name" >> "$lane/results"
    fi
    patch -p1 -s -f -R -d "$lane/tree" < "$patch" >> "$lane/$name.log" 2>&1
    echo "mutants: $(tail -n 1 "$lane/results" | cut -d' ' -f1) $name ($((SECONDS - started)) s)"
  done < "$lane/list"
}

start=$SECONDS
for (( l = 0; l < lanes; l++ )); do
  lane="$scratch/lane$l"
  sync_tree "$lane/tree"
  : > "$lane/list"
done
for i in "${!names[@]}"; do echo "${names[$i]}" >> "$scratch/lane$(( i % lanes ))/list"; done

# The unmodified copies first: a suite that fails there would catch every
# fault.
for (( l = 0; l < lanes; l++ )); do
  lane="$scratch/lane$l"
  ( build_copy "$lane" > "$lane/baseline.log" 2>&1 && run_suite "$lane" >> "$lane/baseline.log" 2>&1 ) &
done
failed=0
for (( l = 0; l < lanes; l++ )); do wait -n || failed=1; done
if (( failed )); then
  echo "mutants: the unmodified tree does not build or pass its tests; see $scratch/lane*/baseline.log" >&2
  exit 2
fi
echo "mutants: unmodified tree passes ($((SECONDS - start)) s); ${#names[@]} faults in $lanes lane(s) of $lane_jobs jobs"

for (( l = 0; l < lanes; l++ )); do run_lane "$scratch/lane$l" & done
wait

cat "$scratch"/lane*/results > "$scratch/results"
caught=$(grep -c '^caught ' "$scratch/results")
survived=$(grep -c '^survived ' "$scratch/results")
stale=$(grep -c '^stale ' "$scratch/results")
echo "mutants: ${#names[@]} faults: $caught caught, $survived survived, $stale stale ($((SECONDS - start)) s)"
while read -r verdict name rest; do
  [ "$verdict" = caught ] && continue
  echo "  $verdict: $name $rest: $(head -n 1 "$patches_dir/$name.patch")"
done < "$scratch/results"
(( survived + stale == 0 ))
