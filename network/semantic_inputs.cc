#include "network/semantic_inputs.h"

#include <algorithm>
#include <utility>

#include "language/language.h"
#include "network/compressed_lists.h"
#include "network/lexicon.h"

namespace velm {

namespace {

// Lists of indices by key: list k holds, in order, every i with keys[i] == k
// (keys of -1 are left out); keys run from 0 to lists - 1.
void buildLists(const std::vector<int>& keys, size_t lists, std::vector<uint32_t>& starts,
                std::vector<int>& items) {
  std::vector<std::pair<uint32_t, int>> pairs;
  pairs.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] >= 0) pairs.emplace_back(static_cast<uint32_t>(keys[i]), static_cast<int>(i));
  }
  buildCompressedLists(pairs, lists, starts, items);
}

}  // namespace

void SemanticInputs::build(const Language& language, int orthographicEntries,
                           int phonologicalEntries) {
  units_ = language.semanticUnitCount();
  orthographicEntry_.resize(units_);
  phonologicalEntry_.resize(units_);
  imageability_.resize(units_);
  for (int u = 0; u < units_; ++u) {
    orthographicEntry_[u] = language.semanticOrthographicEntry(u);
    phonologicalEntry_[u] = language.semanticPhonologicalEntry(u);
    imageability_[u] = language.imageability(u);
  }
  buildLists(orthographicEntry_, orthographicEntries, orthographicUnitStarts_,
             orthographicUnits_);
  buildLists(phonologicalEntry_, phonologicalEntries, phonologicalUnitStarts_,
             phonologicalUnits_);

  const std::vector<SemanticLink>& links = language.semanticLinks();
  std::vector<int> from;
  std::vector<int> to;
  for (const SemanticLink& link : links) {
    from.push_back(link.from);
    to.push_back(link.to);
  }
  // List k of these holds link numbers; turn them into units and strengths.
  buildLists(from, units_, targetStarts_, targets_);
  for (int& k : targets_) k = links[k].to;
  buildLists(to, units_, sourceStarts_, sources_);
  strengths_.resize(sources_.size());
  for (size_t k = 0; k < sources_.size(); ++k) {
    strengths_[k] = links[sources_[k]].strength;
    sources_[k] = links[sources_[k]].from;
  }
  reachedByLink_.assign(units_, 0);
  for (const SemanticLink& link : links) reachedByLink_[link.to] = 1;

  linkExcitation_.assign(units_, 0.0f);
  linkActivation_.assign(units_, 0.0f);
  lexicalTerm_.assign(units_, 0.0f);
  orthographicCompetitor_.assign(units_, 0.0f);
  phonologicalCompetitor_.assign(units_, 0.0f);
  touched_.assign(units_, 0);
  linkedUnits_.assign(units_, 0);
  activeOrthographicUnits_.assign(units_, 0);
  activePhonologicalUnits_.assign(units_, 0);
  linkedCount_ = orthographicCount_ = phonologicalCount_ = 0;
}

void SemanticInputs::sumLinks(const float* s, std::span<const int> nonZero, float threshold) {
  // The units some active link reaches, then each one's links in file order.
  int count = 0;
  int* reached = linkedUnits_.data();
  for (int f : nonZero) {
    if (!(s[f] >= threshold)) continue;
    for (uint32_t k = targetStarts_[f]; k < targetStarts_[f + 1]; ++k) {
      const int t = targets_[k];
      if (!touched_[t]) {
        touched_[t] = 1;
        reached[count++] = t;
      }
    }
  }
  for (int n = 0; n < count; ++n) {
    const int t = reached[n];
    float x = 0.0f;
    float y = 0.0f;
    for (uint32_t k = sourceStarts_[t]; k < sourceStarts_[t + 1]; ++k) {
      const float a = s[sources_[k]];
      if (a >= threshold && a != 0.0f) {
        x += strengths_[k] * a;
        y += a;
      }
    }
    linkExcitation_[t] = x;
    linkActivation_[t] = y;
    touched_[t] = 0;
  }
  linkedCount_ = count;
}

template <typename Active>
int SemanticInputs::activeUnits(const Lexicon& lexicon, const std::vector<uint32_t>& starts,
                                const std::vector<int>& units, Active active,
                                int* buffer) {
  int count = 0;
  for (int e : lexicon.nonZeroEntries()) {
    if (!active(lexicon.activation(e))) continue;
    for (uint32_t k = starts[e]; k < starts[e + 1]; ++k) buffer[count++] = units[k];
  }
  std::sort(buffer, buffer + count);
  return count;
}

float SemanticInputs::sumOrthographic(const Lexicon& orthography, float threshold,
                                      float excitation) {
  const int count = activeUnits(orthography, orthographicUnitStarts_, orthographicUnits_,
                                [threshold](float a) { return a >= threshold; },
                                activeOrthographicUnits_.data());
  orthographicCount_ = count;
  float sum = 0.0f;
  for (int n = 0; n < count; ++n) {
    const int u = activeOrthographicUnits_[n];
    const float a = orthography.activation(orthographicEntry_[u]);
    lexicalTerm_[u] = 0.0f + a * excitation;
    sum += a;
    if (a > threshold) orthographicCompetitor_[u] = a;
  }
  return sum;
}

float SemanticInputs::sumPhonological(const Lexicon& phonology, float threshold,
                                      float excitation) {
  const int count = activeUnits(phonology, phonologicalUnitStarts_, phonologicalUnits_,
                                [threshold](float a) { return a > threshold; },
                                activePhonologicalUnits_.data());
  phonologicalCount_ = count;
  float sum = 0.0f;
  for (int n = 0; n < count; ++n) {
    const int u = activePhonologicalUnits_[n];
    const float a = phonology.activation(phonologicalEntry_[u]);
    lexicalTerm_[u] += a * excitation;
    sum += a;
    phonologicalCompetitor_[u] = a;
  }
  return sum;
}

void SemanticInputs::clearSums() {
  for (int n = 0; n < linkedCount_; ++n) {
    linkExcitation_[linkedUnits_[n]] = 0.0f;
    linkActivation_[linkedUnits_[n]] = 0.0f;
  }
  for (int n = 0; n < orthographicCount_; ++n) {
    lexicalTerm_[activeOrthographicUnits_[n]] = 0.0f;
    orthographicCompetitor_[activeOrthographicUnits_[n]] = 0.0f;
  }
  for (int n = 0; n < phonologicalCount_; ++n) {
    lexicalTerm_[activePhonologicalUnits_[n]] = 0.0f;
    phonologicalCompetitor_[activePhonologicalUnits_[n]] = 0.0f;
  }
  linkedCount_ = orthographicCount_ = phonologicalCount_ = 0;
}

}  // namespace velm
