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
  lexicon_ = &lexicon;
  units_ = units;
  const int count = lexicon.count();
  spans_.resize(count);
  std::vector<std::pair<uint32_t, int>> pairs;
  for (int i = 0; i < count; ++i) {
    spans_[i] = ownLengthOnly ? std::min(positions, lexicon.length(i)) : positions;
    for (int p = 0; p < spans_[i]; ++p) {
      const int c = lexicon.codeAt(i, p);
      if (c >= 0 && c < units) pairs.emplace_back(static_cast<uint32_t>(p) * units + c, i);
    }
  }
  buildCompressedLists(pairs, static_cast<size_t>(positions) * units, entryStarts_, entries_);
  // Unit numbers fit 16 bits in every language (they are characters); the
  // lists alone serve otherwise.
  columns_.assign(units <= INT16_MAX ? static_cast<size_t>(positions) * count : 0, -1);
  for (const auto& [slot, i] : pairs) {
    if (units <= INT16_MAX)
      columns_[static_cast<size_t>(slot / units) * count + i] = static_cast<int16_t>(slot % units);
  }

  pairs.clear();
  linkOrdered_.clear();
  for (int i = 0; i < count; ++i) {
    if (!strictlyAscending(lexicon.links(i))) {
      linkOrdered_.push_back(i);
      continue;
    }
    for (int j : lexicon.links(i)) pairs.emplace_back(static_cast<uint32_t>(j), i);
  }
  buildCompressedLists(pairs, other.count(), targetStarts_, targets_);
  matched_.assign(count, 0.0f);
  linked_.assign(count, 0.0f);
  covered_.assign(count, 0.0f);
}

const float* LexicalInputs::coveredBySpan(const float* coverage) {
  for (size_t i = 0; i < spans_.size(); ++i) covered_[i] = coverage[spans_[i]];
  return covered_.data();
}

void LexicalInputs::sumMatches(const PositionalLayer& layer, float threshold) {
  float* matched = matched_.data();
  const int* entries = entries_.data();
  const int count = static_cast<int>(spans_.size());
  for (int p = 0; p < layer.positions(); ++p) {
    const float* row = layer.activationRow(p);
    const uint32_t* starts = entryStarts_.data() + static_cast<size_t>(p) * units_;
    const int16_t* column = columns_.data() + static_cast<size_t>(p) * count;
    for (int u = 0; u < units_; ++u) {
      const float a = row[u];
      if (!(a >= threshold) || a == 0.0f) continue;
      const uint32_t begin = starts[u];
      const uint32_t end = starts[u + 1];
      const bool longList = static_cast<size_t>(end - begin) * 4 > static_cast<size_t>(count);
      if (longList && !columns_.empty()) {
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
  float* linked = linked_.data();
  const int* targets = targets_.data();
  const uint32_t* starts = targetStarts_.data();
  const float* activation = other.activations().data();
  for (int j : other.nonZeroEntries()) {
    const float a = activation[j];
    if (!(a >= threshold)) continue;
    const float input = excitation * a + inhibition * a;
    for (uint32_t k = starts[j], end = starts[j + 1]; k < end; ++k) linked[targets[k]] += input;
  }
  for (int i : linkOrdered_) {
    float sum = 0.0f;
    for (int j : lexicon_->links(i)) {
      const float a = other.activation(j);
      if (a >= threshold) sum += excitation * a + inhibition * a;
    }
    linked[i] = sum;
  }
}

}  // namespace velm
