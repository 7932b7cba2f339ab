#include "network/semantic_inputs.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "language/language.h"
#include "network/activation_rule.h"
#include "network/compressed_lists.h"
#include "network/entry_classes.h"
#include "network/lexicon.h"

namespace velm {

namespace {

// The keys of the lists of `starts` with more than one item, ascending.
std::vector<int> keysOfLongerLists(const std::vector<uint32_t>& starts) {
  std::vector<int> keys;
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    if (starts[k + 1] - starts[k] > 1) keys.push_back(static_cast<int>(k));
  }
  return keys;
}

// Lists of indices by key: list k holds, in order, every i with keys[i] == k
// (keys of -1 are left out); keys run from 0 to lists - 1.
void buildLists(const std::vector<int>& keys, size_t lists, std::vector<uint32_t>& starts,
                std::vector<int>& items) {
  buildCompressedLists(lists, starts, items, [&](auto visit) {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] >= 0) visit(static_cast<size_t>(keys[i]), static_cast<int>(i));
    }
  });
}

}  // namespace

void SemanticInputs::build(const Language& language, int orthographicEntries,
                           int phonologicalEntries) {
  auto lists = std::make_shared<Lists>();
  const int units = language.semanticUnitCount();
  lists->units = units;
  lists->orthographicEntry.resize(units);
  lists->phonologicalEntry.resize(units);
  lists->imageability.resize(units);
  for (int u = 0; u < units; ++u) {
    lists->orthographicEntry[u] = language.semanticOrthographicEntry(u);
    lists->phonologicalEntry[u] = language.semanticPhonologicalEntry(u);
    lists->imageability[u] = language.imageability(u);
  }
  buildLists(lists->orthographicEntry, orthographicEntries, lists->orthographicUnitStarts,
             lists->orthographicUnits);
  buildLists(lists->phonologicalEntry, phonologicalEntries, lists->phonologicalUnitStarts,
             lists->phonologicalUnits);

  // The targets of each source unit, and the link numbers into each target
  // unit, both in file order; the numbers then give sources and strengths.
  const std::vector<SemanticLink>& links = language.semanticLinks();
  buildCompressedLists(units, lists->targetStarts, lists->targets, [&](auto visit) {
    for (const SemanticLink& link : links) visit(static_cast<size_t>(link.from), link.to);
  });
  buildCompressedLists(units, lists->sourceStarts, lists->sources, [&](auto visit) {
    for (size_t k = 0; k < links.size(); ++k)
      visit(static_cast<size_t>(links[k].to), static_cast<int>(k));
  });
  lists->strengths.resize(lists->sources.size());
  for (size_t k = 0; k < lists->sources.size(); ++k) {
    lists->strengths[k] = links[lists->sources[k]].strength;
    lists->sources[k] = links[lists->sources[k]].from;
  }
  lists->reachedByLink.assign(units, 0);
  for (const SemanticLink& link : links) lists->reachedByLink[link.to] = 1;
  for (int u = 0; u < units; ++u) {
    if (lists->reachedByLink[u]) lists->linkedTargets.push_back(u);
  }
  lists_ = std::move(lists);
  clearAllSums(units);
}

void SemanticInputs::shareLists(const SemanticInputs& other) {
  lists_ = other.lists_;
  clearAllSums(lists_->units);
}

void SemanticInputs::clearAllSums(int units) {
  linkExcitation_.assign(units, 0.0f);
  linkActivation_.assign(units, 0.0f);
  lexicalTerm_.assign(units, 0.0f);
  orthographicCompetitor_.assign(units, 0.0f);
  phonologicalCompetitor_.assign(units, 0.0f);
  touched_.assign(units, 0);
  linkedUnits_.assign(units, 0);
  activeOrthographicUnits_.assign(units, 0);
  activePhonologicalUnits_.assign(units, 0);
  linkedCount_ = orthographicCount_ = phonologicalCount_ = 0;
  unitsWithInput_.assign(units, 0);
  sharedOrthographicEntries_ = keysOfLongerLists(lists_->orthographicUnitStarts);
  sharedPhonologicalEntries_ = keysOfLongerLists(lists_->phonologicalUnitStarts);
  exactEntries_.assign(units, 0);
  netsBefore_.assign(units, 0.0f);
  imageabilityTermUnits_.clear();
  imageabilityTermUnits_.reserve(units);
  imageabilityTermUnitsValid_ = false;
}

void SemanticInputs::sumLinks(const float* s, std::span<const int> nonZero, float threshold) {
  const Lists& lists = *lists_;
  const uint32_t* targetStarts = lists.targetStarts.data();
  const int* targets = lists.targets.data();
  const uint32_t* sourceStarts = lists.sourceStarts.data();
  const int* sources = lists.sources.data();
  const float* strengths = lists.strengths.data();
  // The units some active link reaches, then each one's links in file order.
  // With most units active (as under noise) that is nearly every unit a link
  // reaches, so those are all summed instead; the others' sums come to 0,
  // as they were.
  int count = 0;
  int* reached = linkedUnits_.data();
  if (nonZero.size() * 4 > static_cast<size_t>(lists.units)) {
    count = static_cast<int>(lists.linkedTargets.size());
    std::copy(lists.linkedTargets.begin(), lists.linkedTargets.end(), reached);
  } else {
    for (int f : nonZero) {
      if (!(s[f] >= threshold)) continue;
      for (uint32_t k = targetStarts[f]; k < targetStarts[f + 1]; ++k) {
        const int t = targets[k];
        if (!touched_[t]) {
          touched_[t] = 1;
          reached[count++] = t;
        }
      }
    }
  }
  for (int n = 0; n < count; ++n) {
    const int t = reached[n];
    float x = 0.0f;
    float y = 0.0f;
    // A source below the threshold (or at 0) adds a zero, without a branch:
    // with noise on, about half the sources are, in no order a predictor
    // could follow. Adding a zero leaves the sums as they were, since a sum
    // begun at +0 is never -0.
    for (uint32_t k = sourceStarts[t]; k < sourceStarts[t + 1]; ++k) {
      const float a = s[sources[k]];
      const float counted = a >= threshold && a != 0.0f ? a : 0.0f;
      x += strengths[k] * counted;
      y += counted;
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
  const int count = activeUnits(orthography, lists_->orthographicUnitStarts,
                                lists_->orthographicUnits,
                                [threshold](float a) { return a >= threshold; },
                                activeOrthographicUnits_.data());
  orthographicCount_ = count;
  float sum = 0.0f;
  for (int n = 0; n < count; ++n) {
    const int u = activeOrthographicUnits_[n];
    const float a = orthography.activation(lists_->orthographicEntry[u]);
    lexicalTerm_[u] = 0.0f + a * excitation;
    sum += a;
    if (a > threshold) orthographicCompetitor_[u] = a;
  }
  return sum;
}

float SemanticInputs::sumPhonological(const Lexicon& phonology, float threshold,
                                      float excitation) {
  const int count = activeUnits(phonology, lists_->phonologicalUnitStarts,
                                lists_->phonologicalUnits,
                                [threshold](float a) { return a > threshold; },
                                activePhonologicalUnits_.data());
  phonologicalCount_ = count;
  float sum = 0.0f;
  for (int n = 0; n < count; ++n) {
    const int u = activePhonologicalUnits_[n];
    const float a = phonology.activation(lists_->phonologicalEntry[u]);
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

// Only the order of the operations on one entry matters, and that is the
// order of its units. So:
// - with an amount of +0 (x - +0 is x, whatever x), only the units that
//   send add anything; the units at 0 are left out, since what they add is
//   +0 or -0, which changes no value but -0, and no lexical net input is -0
//   here (each is a chain of sums and differences from a value that is not
//   -0, which never gives -0);
// - with units at 0 that send too, or with most units not at 0, every unit
//   in order;
// - else every entry loses the amount once per unit it has, and the entries
//   of the units that send are then worked again from their net inputs
//   before, unit by unit.
std::vector<int> SemanticInputs::unitsPerEntry(Side side) const {
  const std::vector<uint32_t>& starts = side == Side::Orthographic
                                            ? lists_->orthographicUnitStarts
                                            : lists_->phonologicalUnitStarts;
  std::vector<int> counts(starts.size() - 1);
  for (size_t e = 0; e < counts.size(); ++e) counts[e] = static_cast<int>(starts[e + 1] - starts[e]);
  return counts;
}

// With the lexicon's net inputs by class, a class's members all have
// group(c) units (unitsPerEntry), so the class loses the amount that many
// times, as each member would; the entries with their own net inputs lose it
// one by one.
void SemanticInputs::sendToEntries(Side side, Lexicon& lexicon, const float* s,
                                   std::span<const int> nonZero, float amount, float threshold,
                                   float excitation, float inhibition) {
  const bool orthographic = side == Side::Orthographic;
  const std::vector<int>& entry =
      orthographic ? lists_->orthographicEntry : lists_->phonologicalEntry;
  const std::vector<int>& unitsOfEntries =
      orthographic ? lists_->orthographicUnits : lists_->phonologicalUnits;
  const uint32_t* starts = orthographic ? lists_->orthographicUnitStarts.data()
                                        : lists_->phonologicalUnitStarts.data();
  const std::vector<int>& sharedEntries =
      orthographic ? sharedOrthographicEntries_ : sharedPhonologicalEntries_;
  auto sends = [orthographic, threshold](float a) {
    return orthographic ? a >= threshold : a > threshold;
  };
  float* net = lexicon.netInputs().data();
  auto send = [&](int u) {
    const int e = entry[u];
    if (e < 0) return;
    net[e] -= amount;
    if (sends(s[u])) net[e] += s[u] * excitation + s[u] * inhibition;
  };
  if (std::bit_cast<uint32_t>(amount) == 0) {
    for (int u : nonZero) {
      const int e = entry[u];
      if (e < 0 || !sends(s[u])) continue;
      lexicon.takeOwnNetInput(e);
      net[e] += s[u] * excitation + s[u] * inhibition;
    }
    return;
  }
  const int units = lists_->units;
  if (sends(0.0f) || nonZero.size() * 4 > static_cast<size_t>(units)) {
    lexicon.giveEveryEntryItsOwn();
    for (int u = 0; u < units; ++u) send(u);
    return;
  }
  int exact = 0;
  for (int u : nonZero) {
    if (entry[u] >= 0 && sends(s[u])) exactEntries_[exact++] = entry[u];
  }
  std::sort(exactEntries_.begin(), exactEntries_.begin() + exact);
  exact = static_cast<int>(std::unique(exactEntries_.begin(), exactEntries_.begin() + exact) -
                           exactEntries_.begin());
  for (int k = 0; k < exact; ++k) {
    lexicon.takeOwnNetInput(exactEntries_[k]);
    netsBefore_[k] = net[exactEntries_[k]];
  }

  if (lexicon.netInputsByClass()) {
    const EntryClasses& classes = lexicon.netInputClasses();
    float* classNet = lexicon.classNetInputs().data();
    for (int c = 0; c < classes.count(); ++c) {
      for (int k = 0; k < classes.group(c); ++k) classNet[c] -= amount;
    }
    for (int e : lexicon.entriesWithOwnNetInput()) {
      for (uint32_t k = starts[e]; k < starts[e + 1]; ++k) net[e] -= amount;
    }
  } else {
    for (int e = 0, entries = lexicon.count(); e < entries; ++e)
      net[e] = selectFloat(starts[e + 1] != starts[e], net[e] - amount, net[e]);
    for (int e : sharedEntries) {
      for (uint32_t k = starts[e] + 1; k < starts[e + 1]; ++k) net[e] -= amount;
    }
  }

  for (int k = 0; k < exact; ++k) {
    const int e = exactEntries_[k];
    net[e] = netsBefore_[k];
    for (uint32_t j = starts[e]; j < starts[e + 1]; ++j) send(unitsOfEntries[j]);
  }
}

size_t SemanticInputs::imageabilityTermCount(float imageabilityScale) {
  return imageabilityTermUnits(imageabilityScale).size();
}

std::span<const int> SemanticInputs::unitsWithInput(std::span<const int> nonZero, int target,
                                                    float imageabilityScale) {
  int count = 0;
  for (int u : nonZero) noteUnitWithInput(u, count);
  if (target >= 0) noteUnitWithInput(target, count);
  for (int n = 0; n < linkedCount_; ++n) noteUnitWithInput(linkedUnits_[n], count);
  for (int n = 0; n < orthographicCount_; ++n)
    noteUnitWithInput(activeOrthographicUnits_[n], count);
  for (int n = 0; n < phonologicalCount_; ++n)
    noteUnitWithInput(activePhonologicalUnits_[n], count);
  for (int u : imageabilityTermUnits(imageabilityScale)) noteUnitWithInput(u, count);
  int* units = unitsWithInput_.data();
  for (int n = 0; n < count; ++n) touched_[units[n]] = 0;
  std::sort(units, units + count);
  return {units, static_cast<size_t>(count)};
}

void SemanticInputs::noteUnitWithInput(int u, int& count) {
  if (touched_[u]) return;
  touched_[u] = 1;
  unitsWithInput_[count++] = u;
}

// The term the semantic step adds is m x scale where m <= 0, else +0.
const std::vector<int>& SemanticInputs::imageabilityTermUnits(float imageabilityScale) {
  const uint32_t bits = std::bit_cast<uint32_t>(imageabilityScale);
  if (imageabilityTermUnitsValid_ && bits == imageabilityScaleBits_) return imageabilityTermUnits_;
  imageabilityTermUnits_.clear();
  const std::vector<float>& imageability = lists_->imageability;
  for (int u = 0; u < lists_->units; ++u) {
    const float m = imageability[u];
    const bool zeroTerm = !(m <= 0.0f) || m * imageabilityScale == 0.0f;
    if (!zeroTerm) imageabilityTermUnits_.push_back(u);
  }
  imageabilityScaleBits_ = bits;
  imageabilityTermUnitsValid_ = true;
  return imageabilityTermUnits_;
}

}  // namespace velm
