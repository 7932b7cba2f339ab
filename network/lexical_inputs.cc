#include "network/lexical_inputs.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "network/compressed_lists.h"
#include "network/lexicon.h"
#include "network/positional_layer.h"

namespace velm {

namespace {

bool strictlyAscending(std::span<const int> links) {
  for (size_t k = 1; k < links.size(); ++k) {
    if (links[k] <= links[k - 1]) return false;
  }
  return true;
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
  for (size_t i = 0; i < covered_.size(); ++i) covered_[i] = coverage[spans[i]];
  return covered_.data();
}

void LexicalInputs::sumMatches(const PositionalLayer& layer, float threshold) {
  const Lists& lists = *lists_;
  const int units = lists.units;
  float* matched = matched_.data();
  const int* entries = lists.entries.data();
  const int count = static_cast<int>(matched_.size());
  for (int p = 0; p < layer.positions(); ++p) {
    const float* row = layer.activationRow(p);
    const uint32_t* starts = lists.entryStarts.data() + static_cast<size_t>(p) * units;
    const int16_t* column = lists.columns.data() + static_cast<size_t>(p) * count;
    for (int u = 0; u < units; ++u) {
      const float a = row[u];
      if (!(a >= threshold) || a == 0.0f) continue;
      const uint32_t begin = starts[u];
      const uint32_t end = starts[u + 1];
      const bool longList = static_cast<size_t>(end - begin) * 4 > static_cast<size_t>(count);
      if (longList && !lists.columns.empty()) {
        // An entry matches one unit per position, so the others add 0 here.
        for (int i = 0; i < count; ++i) matched[i] += column[i] == u ? a : 0.0f;
      } else {
        for (uint32_t k = begin; k < end; ++k) matched[entries[k]] += a;
      }
    }
  }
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
