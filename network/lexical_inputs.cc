#include "network/lexical_inputs.h"

#include <algorithm>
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

// out[i] = table[index[i]] for every i < count.
void gather(const float* table, const int* index, float* out, int count) {
  for (int i = 0; i < count; ++i) out[i] = table[index[i]];
}

// The same eight at a time with AVX2's gather, which the compiler does not
// choose for itself.
VELM_AVX2 void gatherAvx2(const float* table, const int* index, float* out, int count) {
#if defined(__x86_64__)
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + i));
    _mm256_storeu_ps(out + i, _mm256_i32gather_ps(table, at, sizeof(float)));
  }
  gather(table, index + i, out + i, count - i);
#else
  gather(table, index, out, count);
#endif
}

// A unit whose entries are added by a pass down its column: the codes of
// its position by entry, the unit, its activation.
struct ColumnUnit {
  const int16_t* codes;
  int16_t unit;
  float activation;
};

// matched[i] += the activation of every one of the K `columns` whose unit
// entry i has, in their order, for every entry i < count. An entry that does
// not have the unit adds 0, which changes no sum that starts at +0.
template <int K>
[[gnu::always_inline]] inline void addColumnsOf(const ColumnUnit* columns, float* matched,
                                                int count) {
  const int16_t* codes[K];
  int16_t unit[K];
  float a[K];
  for (int k = 0; k < K; ++k) {
    codes[k] = columns[k].codes;
    unit[k] = columns[k].unit;
    a[k] = columns[k].activation;
  }
  for (int i = 0; i < count; ++i) {
    float m = matched[i];
    for (int k = 0; k < K; ++k) m += codes[k][i] == unit[k] ? a[k] : 0.0f;
    matched[i] = m;
  }
}

// All `n` columns, in order, four to a pass.
[[gnu::always_inline]] inline void addColumns(const ColumnUnit* columns, int n, float* matched,
                                              int count) {
  int k = 0;
  for (; k + 4 <= n; k += 4) addColumnsOf<4>(columns + k, matched, count);
  if (k + 2 <= n) {
    addColumnsOf<2>(columns + k, matched, count);
    k += 2;
  }
  if (k < n) addColumnsOf<1>(columns + k, matched, count);
}

void addColumnsGeneric(const ColumnUnit* columns, int n, float* matched, int count) {
  addColumns(columns, n, matched, count);
}

VELM_AVX2 void addColumnsAvx2(const ColumnUnit* columns, int n, float* matched, int count) {
  addColumns(columns, n, matched, count);
}

}  // namespace

void LexicalInputs::build(const Lexicon& lexicon, int positions, int units, bool ownLengthOnly,
                          const Lexicon& other) {
  auto lists = std::make_shared<Lists>();
  lists->lexicon = lexicon.entries();
  lists->units = units;
  const int count = lexicon.count();
  lists->spans.resize(count);
  for (int i = 0; i < count; ++i)
    lists->spans[i] = ownLengthOnly ? std::min(positions, lexicon.length(i)) : positions;
  // Every (position p, unit c) an entry i matches, entries ascending. The
  // codes are read from each entry's row, 0 (the blank) past its end.
  const int maxLength = lexicon.maxLength();
  auto forEachMatch = [&](auto visit) {
    for (int i = 0; i < count; ++i) {
      const int* row = lexicon.codeRow(i);
      for (int p = 0, span = lists->spans[i]; p < span; ++p) {
        const int c = p < maxLength ? row[p] : 0;
        if (c >= 0 && c < units) visit(static_cast<size_t>(p) * units + c, i);
      }
    }
  };
  buildCompressedLists(static_cast<size_t>(positions) * units, lists->entryStarts, lists->entries,
                       forEachMatch);
  // Unit numbers fit 16 bits in every language (they are characters); the
  // lists alone serve otherwise.
  if (units <= INT16_MAX) {
    lists->columns.assign(static_cast<size_t>(positions) * count, -1);
    int16_t* columns = lists->columns.data();
    for (int i = 0; i < count; ++i) {
      const int* row = lexicon.codeRow(i);
      for (int p = 0, span = lists->spans[i]; p < span; ++p) {
        const int c = p < maxLength ? row[p] : 0;
        if (c >= 0 && c < units) columns[static_cast<size_t>(p) * count + i] = static_cast<int16_t>(c);
      }
    }
  }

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
  clearAllSums(count);
}

void LexicalInputs::shareLists(const LexicalInputs& other) {
  lists_ = other.lists_;
  clearAllSums(lists_->spans.size());
}

void LexicalInputs::clearAllSums(size_t count) {
  matched_.assign(count, 0.0f);
  linked_.assign(count, 0.0f);
  covered_.assign(count, 0.0f);
}

const float* LexicalInputs::coveredBySpan(const float* coverage) {
  const int* spans = lists_->spans.data();
  const int count = static_cast<int>(covered_.size());
  if (activeVectorPath() == VectorPath::Avx2)
    gatherAvx2(coverage, spans, covered_.data(), count);
  else
    gather(coverage, spans, covered_.data(), count);
  return covered_.data();
}

// Long lists are added by passes down their columns, several columns in one
// pass. An entry's matched additions stay in position order: the columns
// wait in `pending`, in order, and are added before a list of a later
// position (an entry has one unit per position, so a list and a column of the
// same position never meet in one entry).
void LexicalInputs::sumMatches(const PositionalLayer& layer, float threshold) {
  const Lists& lists = *lists_;
  const int units = lists.units;
  float* matched = matched_.data();
  const int* entries = lists.entries.data();
  const int count = static_cast<int>(matched_.size());
  const bool avx2 = activeVectorPath() == VectorPath::Avx2;
  constexpr int kMaxPending = 16;
  ColumnUnit pending[kMaxPending];
  int pendingCount = 0;
  int pendingFrom = 0;  // the position of the first pending column
  auto addPending = [&] {
    if (avx2)
      addColumnsAvx2(pending, pendingCount, matched, count);
    else
      addColumnsGeneric(pending, pendingCount, matched, count);
    pendingCount = 0;
  };
  for (int p = 0; p < layer.positions(); ++p) {
    const float* row = layer.activationRow(p);
    const uint32_t* starts = lists.entryStarts.data() + static_cast<size_t>(p) * units;
    const int16_t* column = lists.columns.data() + static_cast<size_t>(p) * count;
    for (int u = 0; u < units; ++u) {
      const float a = row[u];
      if (!(a >= threshold) || a == 0.0f) continue;
      const uint32_t begin = starts[u];
      const uint32_t end = starts[u + 1];
      // A list is cheaper added down its column from a quarter of the
      // entries, or an eighth where the column pass runs eight wide.
      const bool longList =
          static_cast<size_t>(end - begin) * (avx2 ? 8 : 4) > static_cast<size_t>(count);
      if (longList && !lists.columns.empty()) {
        if (pendingCount == kMaxPending) addPending();
        if (pendingCount == 0) pendingFrom = p;
        pending[pendingCount++] = {column, static_cast<int16_t>(u), a};
      } else {
        if (pendingCount > 0 && pendingFrom < p) addPending();
        for (uint32_t k = begin; k < end; ++k) matched[entries[k]] += a;
      }
    }
  }
  if (pendingCount > 0) addPending();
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
    for (uint32_t k = starts[j], end = starts[j + 1]; k < end; ++k) linked[targets[k]] += input;
  }
  for (int i : lists.linkOrdered) {
    float sum = 0.0f;
    for (int j : lists.lexicon->links(i)) {
      const float a = other.activation(j);
      if (a >= threshold) sum += excitation * a + inhibition * a;
    }
    linked[i] = sum;
  }
}

}  // namespace velm
