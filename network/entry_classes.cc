#include "network/entry_classes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "network/vector_path.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velm {

namespace {

// keys[i] += add for every entry i whose code in `column` is `unit`.
[[gnu::always_inline]] inline void addWhereUnit(uint64_t* keys, const int* column, int unit,
                                                uint64_t add, int count) {
  for (int i = 0; i < count; ++i) keys[i] += column[i] == unit ? add : 0;
}

void addWhereUnitGeneric(uint64_t* keys, const int* column, int unit, uint64_t add, int count) {
  addWhereUnit(keys, column, unit, add, count);
}

VELM_AVX2 void addWhereUnitAvx2(uint64_t* keys, const int* column, int unit, uint64_t add,
                                int count) {
  addWhereUnit(keys, column, unit, add, count);
}

// keys[i] += digits[column[i] + 1] for every entry i (a code of -1 reads
// digits[0]).
void addDigits(uint64_t* keys, const int* column, const uint64_t* digits, int count) {
  for (int i = 0; i < count; ++i) keys[i] += digits[column[i] + 1];
}

// The lowest and highest of `values`; both NaN when one is NaN, both 0 for
// none.
std::pair<float, float> rangeOf(std::span<const float> values) {
  if (values.empty()) return {0.0f, 0.0f};
  float lowest = values[0];
  float highest = lowest;
  bool nan = false;
  for (float f : values) {
    nan |= f != f;
    lowest = f < lowest ? f : lowest;
    highest = f > highest ? f : highest;
  }
  if (nan) return {NAN, NAN};
  return {lowest, highest};
}

// The entries i < count with classOf[i] == c, ascending, into `out`;
// returns how many.
int entriesOfClass(const int* classOf, int count, int c, int* out) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (classOf[i] == c) out[n++] = i;
  }
  return n;
}

// The same, eight entries to a comparison.
VELM_AVX2 int entriesOfClassAvx2(const int* classOf, int count, int c, int* out) {
#if defined(__x86_64__)
  const __m256i wanted = _mm256_set1_epi32(c);
  int n = 0;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(classOf + i));
    unsigned mask = static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(at, wanted))));
    for (; mask != 0; mask &= mask - 1) out[n++] = i + std::countr_zero(mask);
  }
  for (; i < count; ++i) {
    if (classOf[i] == c) out[n++] = i;
  }
  return n;
#else
  return entriesOfClass(classOf, count, c, out);
#endif
}

// Up to this many active units at a position, a pass per unit costs less
// than a table lookup per entry.
constexpr uint32_t kPassesPerPosition = 4;

}  // namespace

void EntryClasses::build(int positions, int units, std::span<const int> spans,
                         std::span<const int> groups, std::span<const float> frequencies,
                         const int* columns, const uint32_t* cellEntryStarts,
                         const int* cellEntries) {
  positions_ = positions;
  units_ = units;
  entries_ = static_cast<int>(spans.size());
  columns_ = columns;
  cellEntryStarts_ = cellEntryStarts;
  cellEntries_ = cellEntries;
  spans_.assign(spans.begin(), spans.end());
  if (groups.empty())
    groups_.assign(entries_, 0);
  else
    groups_.assign(groups.begin(), groups.end());
  frequencies_.assign(frequencies.begin(), frequencies.end());
  std::tie(lowestOfAll_, highestOfAll_) = rangeOf(frequencies_);
  anyFrequencyNaN_ = std::isnan(lowestOfAll_);
  std::map<std::pair<int, int>, uint32_t> numbers;
  spanGroup_.resize(entries_);
  for (int i = 0; i < entries_; ++i) {
    const auto [at, added] = numbers.try_emplace({spans_[i], groups_[i]},
                                                 static_cast<uint32_t>(numbers.size()));
    spanGroup_[i] = at->second;
  }
  spanGroupCount_ = std::max<uint64_t>(numbers.size(), 1);

  const size_t n = static_cast<size_t>(entries_);
  classOf_.assign(n, 0);
  firstMember_.assign(n, 0);
  membersListed_.assign(n, 0);
  memberStarts_.assign(n, 0);
  memberCounts_.assign(n, 0);
  memberList_.assign(n, 0);
  cellStarts_.assign(n + 1, 0);
  cellList_.assign(n * static_cast<size_t>(std::max(positions_, 0)), 0);
  classSpan_.assign(n, 0);
  classGroup_.assign(n, 0);
  lowestFrequency_.assign(n, 0.0f);
  highestFrequency_.assign(n, 0.0f);
  keys_.assign(n, 0);
  activeCell_.assign(static_cast<size_t>(positions_) * units_, 0);
  nextCell_.assign(activeCell_.size(), 0);
  addedCells_.assign(activeCell_.size(), 0);
  sizes_.assign(n, 0);
  splitInto_.assign(n, 0);
  splitStamps_.assign(n, 0);
  splitStamp_ = 0;
  baseClassOf_.clear();
  activePositions_.assign(std::max(positions_, 0), 0);
  keyDigits_.assign(static_cast<size_t>(units_) + 1, 0);
  const size_t slots = std::bit_ceil(std::max<size_t>(2 * n, 16));
  slotKeys_.assign(slots, 0);
  slotClasses_.assign(slots, 0);
  slotStamps_.assign(slots, 0);
  stamp_ = 0;
  classCount_ = 0;
  classifyAll({}, {});
  saveBaseClasses();
}

// Units only added since the last call split classes: the entries with an
// added unit at its position leave their class for one that also has that
// cell, found through the cell's list of entries. No unit active brings back
// the classes of build(). Anything else (and NaN frequencies, whose ranges
// the full pass makes) classifies every entry again.
void EntryClasses::classify(std::span<const uint32_t> activeStarts, std::span<const int> active) {
  std::fill(nextCell_.begin(), nextCell_.end(), 0);
  activePositionCount_ = 0;
  for (int p = 0; p + 1 < static_cast<int>(activeStarts.size()); ++p) {
    if (activeStarts[p + 1] != activeStarts[p]) activePositions_[activePositionCount_++] = p;
    for (uint32_t k = activeStarts[p]; k < activeStarts[p + 1]; ++k)
      nextCell_[static_cast<size_t>(p) * units_ + active[k]] = 1;
  }
  bool onlyAdded = !anyFrequencyNaN_;
  int added = 0;
  for (size_t k = 0; k < nextCell_.size() && onlyAdded; ++k) {
    if (activeCell_[k] && !nextCell_[k]) onlyAdded = false;
    if (nextCell_[k] && !activeCell_[k]) addedCells_[added++] = static_cast<int>(k);
  }
  std::swap(activeCell_, nextCell_);
  if (active.empty() && !baseClassOf_.empty())
    restoreBaseClasses();
  else if (!(onlyAdded && splitByAddedCells(added)))
    classifyAll(activeStarts, active);
  std::fill(membersListed_.begin(), membersListed_.begin() + classCount_, 0);
  memberListEnd_ = 0;
}

void EntryClasses::classifyAll(std::span<const uint32_t> activeStarts,
                               std::span<const int> active) {
  uint64_t keyCount = 0;
  if (numberCombinations(activeStarts, active, keyCount)) {
    classesByKey(keyCount);
  } else {
    for (int i = 0; i < entries_; ++i) {
      classOf_[i] = firstMember_[i] = i;
      lowestFrequency_[i] = highestFrequency_[i] = frequencies_[i];
      sizes_[i] = 1;
    }
    classCount_ = entries_;
  }
  // A NaN frequency is passed over by the comparisons above; the ranges
  // with one are made NaN here.
  if (anyFrequencyNaN_) {
    for (int i = 0; i < entries_; ++i) {
      if (std::isnan(frequencies_[i]))
        lowestFrequency_[classOf_[i]] = highestFrequency_[classOf_[i]] = NAN;
    }
  }
  listCells();
}

bool EntryClasses::splitByAddedCells(int added) {
  size_t moving = 0;
  for (int k = 0; k < added; ++k)
    moving += cellEntryStarts_[addedCells_[k] + 1] - cellEntryStarts_[addedCells_[k]];
  // Each moving entry makes at most one class.
  if (static_cast<size_t>(classCount_) + moving > static_cast<size_t>(entries_)) return false;
  for (int k = 0; k < added; ++k) splitByCell(addedCells_[k]);
  return true;
}

// A class left by some of its members keeps its frequency range, which
// still holds every member's.
void EntryClasses::splitByCell(int cell) {
  if (++splitStamp_ == 0) {
    std::fill(splitStamps_.begin(), splitStamps_.end(), 0);
    splitStamp_ = 1;
  }
  for (uint32_t j = cellEntryStarts_[cell]; j < cellEntryStarts_[cell + 1]; ++j) {
    const int i = cellEntries_[j];
    const int from = classOf_[i];
    const float f = frequencies_[i];
    if (splitStamps_[from] != splitStamp_) {
      splitStamps_[from] = splitStamp_;
      const int to = classCount_++;
      splitInto_[from] = to;
      classSpan_[to] = classSpan_[from];
      classGroup_[to] = classGroup_[from];
      firstMember_[to] = i;
      lowestFrequency_[to] = highestFrequency_[to] = f;
      sizes_[to] = 0;
      // The cells of `from` with `cell` in its place: cells ascend with
      // their positions, one to a position.
      uint32_t end = cellStarts_[to];
      bool placed = false;
      for (int c : cells(from)) {
        if (!placed && cell < c) {
          cellList_[end++] = cell;
          placed = true;
        }
        cellList_[end++] = c;
      }
      if (!placed) cellList_[end++] = cell;
      cellStarts_[to + 1] = end;
    }
    const int to = splitInto_[from];
    classOf_[i] = to;
    --sizes_[from];
    ++sizes_[to];
    lowestFrequency_[to] = f < lowestFrequency_[to] ? f : lowestFrequency_[to];
    highestFrequency_[to] = f > highestFrequency_[to] ? f : highestFrequency_[to];
  }
}

void EntryClasses::saveBaseClasses() {
  const int n = classCount_;
  baseClassOf_ = classOf_;
  baseClasses_.assign(firstMember_.begin(), firstMember_.begin() + n);
  baseSpans_.assign(classSpan_.begin(), classSpan_.begin() + n);
  baseGroups_.assign(classGroup_.begin(), classGroup_.begin() + n);
  baseLowest_.assign(lowestFrequency_.begin(), lowestFrequency_.begin() + n);
  baseHighest_.assign(highestFrequency_.begin(), highestFrequency_.begin() + n);
  baseSizes_.assign(sizes_.begin(), sizes_.begin() + n);
}

void EntryClasses::restoreBaseClasses() {
  classCount_ = static_cast<int>(baseClasses_.size());
  std::copy(baseClassOf_.begin(), baseClassOf_.end(), classOf_.begin());
  std::copy(baseClasses_.begin(), baseClasses_.end(), firstMember_.begin());
  std::copy(baseSpans_.begin(), baseSpans_.end(), classSpan_.begin());
  std::copy(baseGroups_.begin(), baseGroups_.end(), classGroup_.begin());
  std::copy(baseLowest_.begin(), baseLowest_.end(), lowestFrequency_.begin());
  std::copy(baseHighest_.begin(), baseHighest_.end(), highestFrequency_.begin());
  std::copy(baseSizes_.begin(), baseSizes_.end(), sizes_.begin());
  std::fill(cellStarts_.begin(), cellStarts_.begin() + classCount_ + 1, 0);
}

// key(i) = spanGroup(i) + C x (sum over p of digit(p) x radix(p)), where
// digit(p) is 1 + the rank of the entry's unit among the active units of p,
// or 0, radix(p) the product of (active units + 1) over the positions before
// p, and C the number of (span, group) pairs. Distinct combinations get
// distinct keys, all below C times the product over every position.
bool EntryClasses::numberCombinations(std::span<const uint32_t> activeStarts,
                                      std::span<const int> active, uint64_t& keyCount) {
  uint64_t* keys = keys_.data();
  for (int i = 0; i < entries_; ++i) keys[i] = spanGroup_[i];
  uint64_t radix = spanGroupCount_;
  const bool avx2 = activeVectorPath() == VectorPath::Avx2;
  for (int p = 0; p + 1 < static_cast<int>(activeStarts.size()); ++p) {
    const uint32_t first = activeStarts[p];
    const uint32_t activeHere = activeStarts[p + 1] - first;
    if (activeHere == 0) continue;
    uint64_t next;
    if (__builtin_mul_overflow(radix, uint64_t{activeHere} + 1, &next)) return false;
    const int* column = columns_ + static_cast<size_t>(p) * entries_;
    if (activeHere <= kPassesPerPosition) {
      for (uint32_t k = 0; k < activeHere; ++k) {
        if (avx2)
          addWhereUnitAvx2(keys, column, active[first + k], radix * (k + 1), entries_);
        else
          addWhereUnitGeneric(keys, column, active[first + k], radix * (k + 1), entries_);
      }
    } else {
      std::fill(keyDigits_.begin(), keyDigits_.end(), 0);
      for (uint32_t k = 0; k < activeHere; ++k) keyDigits_[active[first + k] + 1] = radix * (k + 1);
      addDigits(keys, column, keyDigits_.data(), entries_);
    }
    radix = next;
  }
  keyCount = radix;
  return true;
}

// A table indexed by the key itself when the keys fit it, else open
// addressing over it; a slot is in use in this call when its stamp is this
// call's.
void EntryClasses::classesByKey(uint64_t keyCount) {
  if (++stamp_ == 0) {
    std::fill(slotStamps_.begin(), slotStamps_.end(), 0);
    stamp_ = 1;
  }
  uint32_t* stamps = slotStamps_.data();
  int* classes = slotClasses_.data();
  classCount_ = 0;
  float* lowest = lowestFrequency_.data();
  float* highest = highestFrequency_.data();
  auto classOfSlot = [&](uint64_t slot, int i) {
    const float f = frequencies_[i];
    if (stamps[slot] != stamp_) {
      stamps[slot] = stamp_;
      firstMember_[classCount_] = i;
      lowest[classCount_] = highest[classCount_] = f;
      sizes_[classCount_] = 0;
      classes[slot] = classCount_++;
    }
    const int c = classes[slot];
    classOf_[i] = c;
    ++sizes_[c];
    lowest[c] = f < lowest[c] ? f : lowest[c];
    highest[c] = f > highest[c] ? f : highest[c];
  };
  if (keyCount <= slotKeys_.size()) {
    for (int i = 0; i < entries_; ++i) classOfSlot(keys_[i], i);
    return;
  }
  const uint64_t mask = slotKeys_.size() - 1;
  const int shift = 64 - std::countr_zero(slotKeys_.size());
  for (int i = 0; i < entries_; ++i) {
    const uint64_t key = keys_[i];
    uint64_t slot = (key * 0x9E3779B97F4A7C15ull) >> shift;
    while (stamps[slot] == stamp_ && slotKeys_[slot] != key) slot = (slot + 1) & mask;
    slotKeys_[slot] = key;
    classOfSlot(slot, i);
  }
}

void EntryClasses::listCells() {
  uint32_t cells = 0;
  for (int c = 0; c < classCount_; ++c) {
    const int first = firstMember_[c];
    classSpan_[c] = spans_[first];
    classGroup_[c] = groups_[first];
    cellStarts_[c] = cells;
    for (int k = 0; k < activePositionCount_; ++k) {
      const int p = activePositions_[k];
      const int unit = columns_[static_cast<size_t>(p) * entries_ + first];
      if (unit >= 0 && activeCell_[static_cast<size_t>(p) * units_ + unit])
        cellList_[cells++] = p * units_ + unit;
    }
  }
  cellStarts_[classCount_] = cells;
}

void EntryClasses::listMembers(int c) const {
  const uint32_t start = memberListEnd_;
  const int n = activeVectorPath() == VectorPath::Avx2
                    ? entriesOfClassAvx2(classOf_.data(), entries_, c, memberList_.data() + start)
                    : entriesOfClass(classOf_.data(), entries_, c, memberList_.data() + start);
  memberStarts_[c] = start;
  memberCounts_[c] = static_cast<uint32_t>(n);
  memberListEnd_ = start + static_cast<uint32_t>(n);
  membersListed_[c] = 1;
}

}  // namespace velm
