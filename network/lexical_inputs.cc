#include "network/lexical_inputs.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>

#include "network/compressed_lists.h"
#include "network/lexicon.h"
#include "network/positional_layer.h"
#include "network/vector_path.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velm {

namespace {

bool strictlyAscending(std::span<const int> links) {
  for (size_t k = 1; k < links.size(); ++k) {
    if (links[k] <= links[k - 1]) return false;
  }
  return true;
}

// One pass down the column of each active unit, in position order: an entry
// has one unit per position, so its additions keep position order. An entry
// without the unit adds +0, which changes no sum that starts at +0.
[[gnu::always_inline]] inline void addWhereUnit(float* matched, const int* column, int unit,
                                                float a, int count) {
  for (int i = 0; i < count; ++i) matched[i] += column[i] == unit ? a : 0.0f;
}

void addWhereUnitGeneric(float* matched, const int* column, int unit, float a, int count) {
  addWhereUnit(matched, column, unit, a, count);
}

VELM_AVX2 void addWhereUnitAvx2(float* matched, const int* column, int unit, float a,
                                int count) {
  addWhereUnit(matched, column, unit, a, count);
}

// matched[i] += table[column[i] + 1] for every entry i (no unit, -1, reads
// table[0]).
void addFromTableGeneric(float* matched, const int* column, const float* table, int count) {
  for (int i = 0; i < count; ++i) matched[i] += table[column[i] + 1];
}

// The same eight at a time with AVX2's gather, which the compiler does not
// choose for itself.
VELM_AVX2 void addFromTableAvx2(float* matched, const int* column, const float* table,
                                int count) {
  int i = 0;
#if defined(__x86_64__)
  const __m256i one = _mm256_set1_epi32(1);
  for (; i + 8 <= count; i += 8) {
    const __m256i at = _mm256_add_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column + i)), one);
    const __m256 sum =
        _mm256_add_ps(_mm256_loadu_ps(matched + i), _mm256_i32gather_ps(table, at, sizeof(float)));
    _mm256_storeu_ps(matched + i, sum);
  }
#endif
  addFromTableGeneric(matched + i, column + i, table, count - i);
}

// out[i] = table[index[i]] for every i < count.
void gatherGeneric(const float* table, const int* index, float* out, int count) {
  for (int i = 0; i < count; ++i) out[i] = table[index[i]];
}

VELM_AVX2 void gatherAvx2(const float* table, const int* index, float* out, int count) {
  int i = 0;
#if defined(__x86_64__)
  for (; i + 8 <= count; i += 8) {
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + i));
    _mm256_storeu_ps(out + i, _mm256_i32gather_ps(table, at, sizeof(float)));
  }
#endif
  gatherGeneric(table, index + i, out + i, count - i);
}

// Classes pay when the layer has few active units; with more, nearly every
// entry would be a class of its own.
constexpr int kActiveUnitsPerPositionForClasses = 4;

// active[k] = 1 for each cell k of `a` at or above `threshold` and not 0,
// else 0.
[[gnu::always_inline]] inline void markActive(const float* a, int cells, float threshold,
                                              uint8_t* active) {
  for (int k = 0; k < cells; ++k) active[k] = (a[k] >= threshold) & (a[k] != 0.0f);
}

void markActiveGeneric(const float* a, int cells, float threshold, uint8_t* active) {
  markActive(a, cells, threshold, active);
}

VELM_AVX2 void markActiveAvx2(const float* a, int cells, float threshold, uint8_t* active) {
  markActive(a, cells, threshold, active);
}

// Up to this many active units at a position, a pass per unit costs less
// than a table lookup per entry.
constexpr uint32_t kPassesPerPosition = 4;

}  // namespace

void LexicalInputs::build(const Lexicon& lexicon, int positions, int units, bool ownLengthOnly,
                          const Lexicon& other, std::span<const int> groups) {
  auto lists = std::make_shared<Lists>();
  lists->lexicon = lexicon.entries();
  lists->positions = positions;
  lists->units = units;
  const int count = lexicon.count();
  lists->spans.resize(count);
  for (int i = 0; i < count; ++i)
    lists->spans[i] = ownLengthOnly ? std::min(positions, lexicon.length(i)) : positions;
  lists->groups.assign(groups.begin(), groups.end());
  // The codes are read from each entry's row, 0 (the blank) past its end.
  const int maxLength = lexicon.maxLength();
  lists->columns.assign(static_cast<size_t>(positions) * count, -1);
  for (int i = 0; i < count; ++i) {
    const int* row = lexicon.codeRow(i);
    for (int p = 0, span = lists->spans[i]; p < span; ++p) {
      const int c = p < maxLength ? row[p] : 0;
      if (c >= 0 && c < units) lists->columns[static_cast<size_t>(p) * count + i] = c;
    }
  }
  buildCompressedLists(static_cast<size_t>(positions) * units, lists->cellEntryStarts,
                       lists->cellEntries, [&](auto visit) {
                         for (int i = 0; i < count; ++i) {
                           for (int p = 0; p < positions; ++p) {
                             const int c = lists->columns[static_cast<size_t>(p) * count + i];
                             if (c >= 0) visit(static_cast<size_t>(p) * units + c, i);
                           }
                         }
                       });

  for (int i = 0; i < count; ++i) {
    if (!strictlyAscending(lexicon.links(i))) lists->linkOrdered.push_back(i);
  }
  buildCompressedLists(other.count(), lists->targetStarts, lists->targets, [&](auto visit) {
    for (int i = 0; i < count; ++i) {
      std::span<const int> links = lexicon.links(i);
      if (!strictlyAscending(links)) continue;
      for (int j : links) visit(static_cast<size_t>(j), i);
    }
  });
  lists_ = std::move(lists);
  buildState();
}

void LexicalInputs::shareLists(const LexicalInputs& other) {
  lists_ = other.lists_;
  buildState();
}

void LexicalInputs::buildState() {
  const Lists& lists = *lists_;
  const size_t count = lists.spans.size();
  classes_.build(lists.positions, lists.units, lists.spans, lists.groups,
                 lists.lexicon->frequencies(), lists.columns.data(),
                 lists.cellEntryStarts.data(), lists.cellEntries.data());
  classMatched_.assign(count, 0.0f);
  matched_.assign(count, 0.0f);
  covered_.assign(count, 0.0f);
  activationOrZero_.assign(lists.units + 1, 0.0f);
  byClass_ = true;
  classesCurrent_ = true;
  changedLastCycle_ = false;
  const size_t cells = static_cast<size_t>(lists.positions) * lists.units;
  activeCells_.assign(cells, 0);
  nextActiveCells_.assign(cells, 0);
  activeStarts_.assign(lists.positions + 1, 0);
  activeUnits_.assign(cells, 0);
  linked_.assign(count, 0.0f);
  isLinked_.assign(count, 0);
  linkedEntries_.assign(count, 0);
  linkedCount_ = 0;
}

bool LexicalInputs::noteActiveUnits(const PositionalLayer& layer, float threshold) {
  const Lists& lists = *lists_;
  const int cells = lists.positions * lists.units;
  if (activeVectorPath() == VectorPath::Avx2)
    markActiveAvx2(layer.activationRow(0), cells, threshold, nextActiveCells_.data());
  else
    markActiveGeneric(layer.activationRow(0), cells, threshold, nextActiveCells_.data());
  if (nextActiveCells_ == activeCells_) return false;
  std::swap(activeCells_, nextActiveCells_);
  uint32_t n = 0;
  for (int p = 0; p < lists.positions; ++p) {
    activeStarts_[p] = n;
    for (int u = 0; u < lists.units; ++u) {
      if (activeCells_[static_cast<size_t>(p) * lists.units + u]) activeUnits_[n++] = u;
    }
  }
  activeStarts_[lists.positions] = n;
  return true;
}

// Classes are redone when the active units change after a cycle without a
// change, or stay put after one; after a second change in a row, or with
// many active units, the sums go by entry. A class's sum adds the
// activations of its active cells in position order, as each of its
// members' sum would.
void LexicalInputs::sumMatches(const PositionalLayer& layer, float threshold) {
  const bool changed = noteActiveUnits(layer, threshold);
  if (changed) classesCurrent_ = false;
  const bool bursting = changed && changedLastCycle_;
  changedLastCycle_ = changed;
  const bool crowded = activeStarts_.back() >
                       static_cast<uint32_t>(kActiveUnitsPerPositionForClasses * lists_->positions);
  if (bursting || crowded) {
    byClass_ = false;
    sumMatchesByEntry(layer);
    return;
  }
  byClass_ = true;
  if (!classesCurrent_) {
    classes_.classify(activeStarts_,
                      std::span<const int>(activeUnits_.data(), activeStarts_.back()));
    classesCurrent_ = true;
  }
  const float* activation = layer.activationRow(0);
  for (int c = 0, classes = classes_.count(); c < classes; ++c) {
    float sum = 0.0f;
    for (int cell : classes_.cells(c)) sum += activation[cell];
    classMatched_[c] = sum;
  }
}

void LexicalInputs::spreadOverEntries() {
  if (!byClass_) return;
  const int count = static_cast<int>(matched_.size());
  if (activeVectorPath() == VectorPath::Avx2)
    gatherAvx2(classMatched_.data(), classes_.classOf(), matched_.data(), count);
  else
    gatherGeneric(classMatched_.data(), classes_.classOf(), matched_.data(), count);
  byClass_ = false;
}

const float* LexicalInputs::coveredByEntry(const float* coverage) {
  const int count = static_cast<int>(covered_.size());
  if (activeVectorPath() == VectorPath::Avx2)
    gatherAvx2(coverage, lists_->spans.data(), covered_.data(), count);
  else
    gatherGeneric(coverage, lists_->spans.data(), covered_.data(), count);
  return covered_.data();
}

// Up to a few active units at a position, a pass per unit; past that, one
// pass that reads each entry's activation from a table of the position (+0
// for units that are not active and for no unit).
void LexicalInputs::sumMatchesByEntry(const PositionalLayer& layer) {
  const Lists& lists = *lists_;
  const int count = static_cast<int>(matched_.size());
  float* matched = matched_.data();
  std::fill(matched_.begin(), matched_.end(), 0.0f);
  const bool avx2 = activeVectorPath() == VectorPath::Avx2;
  for (int p = 0; p < lists.positions; ++p) {
    const float* row = layer.activationRow(p);
    const int* column = lists.columns.data() + static_cast<size_t>(p) * count;
    const uint32_t first = activeStarts_[p];
    const uint32_t activeHere = activeStarts_[p + 1] - first;
    if (activeHere <= kPassesPerPosition) {
      for (uint32_t k = first; k < first + activeHere; ++k) {
        const int u = activeUnits_[k];
        if (avx2)
          addWhereUnitAvx2(matched, column, u, row[u], count);
        else
          addWhereUnitGeneric(matched, column, u, row[u], count);
      }
    } else {
      std::fill(activationOrZero_.begin(), activationOrZero_.end(), 0.0f);
      for (uint32_t k = first; k < first + activeHere; ++k)
        activationOrZero_[activeUnits_[k] + 1] = row[activeUnits_[k]];
      if (avx2)
        addFromTableAvx2(matched, column, activationOrZero_.data(), count);
      else
        addFromTableGeneric(matched, column, activationOrZero_.data(), count);
    }
  }
}

void LexicalInputs::noteLinked(int i) {
  if (isLinked_[i]) return;
  isLinked_[i] = 1;
  linkedEntries_[linkedCount_++] = i;
}

void LexicalInputs::sumLinked(const Lexicon& other, float threshold, float excitation,
                              float inhibition) {
  const Lists& lists = *lists_;
  float* linked = linked_.data();
  const int* targets = lists.targets.data();
  const uint32_t* starts = lists.targetStarts.data();
  const float* activation = other.activations().data();
  for (int j : other.nonZeroEntries()) {
    const float a = activation[j];
    if (!(a >= threshold)) continue;
    const float input = excitation * a + inhibition * a;
    for (uint32_t k = starts[j], end = starts[j + 1]; k < end; ++k) {
      linked[targets[k]] += input;
      noteLinked(targets[k]);
    }
  }
  for (int i : lists.linkOrdered) {
    float sum = 0.0f;
    for (int j : lists.lexicon->links(i)) {
      const float a = other.activation(j);
      if (a >= threshold) sum += excitation * a + inhibition * a;
    }
    linked[i] = sum;
    if (std::bit_cast<uint32_t>(sum) != 0) noteLinked(i);
  }
}

void LexicalInputs::clearLinked() {
  for (size_t k = 0; k < linkedCount_; ++k) {
    const int i = linkedEntries_[k];
    linked_[i] = 0.0f;
    isLinked_[i] = 0;
  }
  linkedCount_ = 0;
}

}  // namespace velm
