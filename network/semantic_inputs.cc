#include "network/semantic_inputs.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "language/language.h"
#include "network/activation_rule.h"
#include "network/compressed_lists.h"
#include "network/entry_classes.h"
#include "network/lexicon.h"
#include "network/vector_path.h"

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

// The link blocks of SemanticInputs::Lists, as sumLinksByBlock reads them.
struct LinkBlocks {
  int blocks;
  const int* targets;
  const int* lengths;
  const uint32_t* steps;
  const int* sources;
  const float* strengths;
};

// Eight lanes of floats and of their bits.
constexpr int kLanes = 8;
using Floats = float __attribute__((vector_size(4 * kLanes)));
using Ints = int32_t __attribute__((vector_size(4 * kLanes)));

// s[indices[j]] into lane j of `a`.
[[gnu::always_inline]] inline void gatherGeneric(const float* s, const int* indices, Floats& a) {
  for (int j = 0; j < kLanes; ++j) a[j] = s[indices[j]];
}

// X(t) and Y(t) of every target of `b`, into excitation[t] and
// activation[t]: the lanes of a block each add up their own target's links
// in file order, all lanes in one vector. A source below the threshold, or
// a lane past its target's links, counts as +0, and a source at -0 as -0:
// either adds a zero, which changes no sum begun at +0 (such a sum is never
// -0), so each sum has the bits of the plain loop over the target's links.
template <typename Gather>
[[gnu::always_inline]] inline void sumLinksByBlock(const LinkBlocks& b, const float* s,
                                                   float threshold, float* excitation,
                                                   float* activation, Gather gather) {
  Floats thresholds;
  for (int j = 0; j < kLanes; ++j) thresholds[j] = threshold;
  for (int block = 0; block < b.blocks; ++block) {
    const int* sources = b.sources + b.steps[block] * kLanes;
    const float* strengths = b.strengths + b.steps[block] * kLanes;
    const int steps = static_cast<int>(b.steps[block + 1] - b.steps[block]);
    Ints lengths;
    std::memcpy(&lengths, b.lengths + block * kLanes, sizeof lengths);
    Floats x = {};
    Floats y = {};
    for (int k = 0; k < steps; ++k) {
      Floats a;
      gather(s, sources + k * kLanes, a);
      const Ints counts = (k < lengths) & (a >= thresholds);
      const Floats counted = reinterpret_cast<Floats>(reinterpret_cast<Ints>(a) & counts);
      Floats w;
      std::memcpy(&w, strengths + k * kLanes, sizeof w);
      x += w * counted;
      y += counted;
    }
    for (int j = 0; j < kLanes; ++j) {
      excitation[b.targets[block * kLanes + j]] = x[j];
      activation[b.targets[block * kLanes + j]] = y[j];
    }
  }
}

void sumLinksByBlockGeneric(const LinkBlocks& b, const float* s, float threshold,
                            float* excitation, float* activation) {
  sumLinksByBlock(b, s, threshold, excitation, activation, gatherGeneric);
}

#if defined(__x86_64__)
VELM_AVX2 inline void gatherAvx2(const float* s, const int* indices, Floats& a) {
  const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices));
  a = reinterpret_cast<Floats>(_mm256_i32gather_ps(s, at, 4));
}
#else
inline void gatherAvx2(const float* s, const int* indices, Floats& a) {
  gatherGeneric(s, indices, a);
}
#endif

VELM_AVX2 void sumLinksByBlockAvx2(const LinkBlocks& b, const float* s, float threshold,
                                   float* excitation, float* activation) {
  sumLinksByBlock(b, s, threshold, excitation, activation, gatherAvx2);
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
  buildLinkBlocks(*lists);
  lists_ = std::move(lists);
  clearAllSums(units);
}

// Sorted by their number of links, the targets of a block have nearly as
// many each, so that few lanes are idle.
void SemanticInputs::buildLinkBlocks(Lists& lists) {
  std::vector<int> targets = lists.linkedTargets;
  const auto linkCount = [&](int t) { return lists.sourceStarts[t + 1] - lists.sourceStarts[t]; };
  std::sort(targets.begin(), targets.end(), [&](int a, int b) {
    return linkCount(a) != linkCount(b) ? linkCount(a) > linkCount(b) : a < b;
  });
  const size_t blocks = (targets.size() + kLinkLanes - 1) / kLinkLanes;
  lists.blockTargets.assign(blocks * kLinkLanes, lists.units);
  lists.blockLengths.assign(blocks * kLinkLanes, 0);
  lists.blockSteps.assign(blocks + 1, 0);
  for (size_t b = 0; b < blocks; ++b) {
    const uint32_t steps = linkCount(targets[b * kLinkLanes]);
    lists.blockSteps[b + 1] = lists.blockSteps[b] + steps;
  }
  lists.blockSources.assign(size_t{lists.blockSteps[blocks]} * kLinkLanes, 0);
  lists.blockStrengths.assign(lists.blockSources.size(), 0.0f);
  for (size_t n = 0; n < targets.size(); ++n) {
    const int t = targets[n];
    const size_t block = n / kLinkLanes;
    const size_t lane = n % kLinkLanes;
    lists.blockTargets[n] = t;
    lists.blockLengths[n] = static_cast<int>(linkCount(t));
    for (uint32_t k = 0; k < linkCount(t); ++k) {
      const size_t place = (lists.blockSteps[block] + k) * kLinkLanes + lane;
      lists.blockSources[place] = lists.sources[lists.sourceStarts[t] + k];
      lists.blockStrengths[place] = lists.strengths[lists.sourceStarts[t] + k];
    }
  }
}

void SemanticInputs::shareLists(const SemanticInputs& other) {
  lists_ = other.lists_;
  clearAllSums(lists_->units);
}

void SemanticInputs::clearAllSums(int units) {
  linkExcitation_.assign(units + 1, 0.0f);
  linkActivation_.assign(units + 1, 0.0f);
  lexicalTerm_.assign(units, 0.0f);
  orthographicCompetitor_.assign(units, 0.0f);
  phonologicalCompetitor_.assign(units, 0.0f);
  touched_.assign(units, 0);
  linkedUnits_.assign(units, 0);
  activeOrthographicUnits_.assign(units, 0);
  activePhonologicalUnits_.assign(units, 0);
  linked_ = {};
  orthographicCount_ = phonologicalCount_ = 0;
  unitsWithInput_.assign(units, 0);
  sharedOrthographicEntries_ = keysOfLongerLists(lists_->orthographicUnitStarts);
  sharedPhonologicalEntries_ = keysOfLongerLists(lists_->phonologicalUnitStarts);
  exactEntries_.assign(units, 0);
  netsBefore_.assign(units, 0.0f);
  imageabilityTermUnits_.clear();
  imageabilityTermUnits_.reserve(units);
  imageabilityTermUnitsValid_ = false;
}

// With most units active (as under noise) nearly every unit a link reaches
// gets some active link, so every linked target is summed, by the link
// blocks; otherwise only the targets of the active units' links, each one's
// links in file order. Either way the other units' sums are 0, as they were.
void SemanticInputs::sumLinks(const float* s, std::span<const int> nonZero, float threshold) {
  static_assert(kLinkLanes == kLanes);
  const Lists& lists = *lists_;
  if (nonZero.size() * 4 > static_cast<size_t>(lists.units)) {
    linked_ = lists.linkedTargets;
    const LinkBlocks blocks{static_cast<int>(lists.blockSteps.size()) - 1,
                            lists.blockTargets.data(), lists.blockLengths.data(),
                            lists.blockSteps.data(), lists.blockSources.data(),
                            lists.blockStrengths.data()};
    if (activeVectorPath() == VectorPath::Avx2)
      sumLinksByBlockAvx2(blocks, s, threshold, linkExcitation_.data(), linkActivation_.data());
    else
      sumLinksByBlockGeneric(blocks, s, threshold, linkExcitation_.data(),
                             linkActivation_.data());
    return;
  }
  const uint32_t* targetStarts = lists.targetStarts.data();
  const int* targets = lists.targets.data();
  const uint32_t* sourceStarts = lists.sourceStarts.data();
  const int* sources = lists.sources.data();
  const float* strengths = lists.strengths.data();
  int* reached = linkedUnits_.data();
  int count = 0;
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
  for (int n = 0; n < count; ++n) {
    const int t = reached[n];
    float x = 0.0f;
    float y = 0.0f;
    // A source below the threshold (or at 0) adds a zero, without a branch.
    // Adding a zero leaves the sums as they were, since a sum begun at +0 is
    // never -0.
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
  linked_ = {reached, static_cast<size_t>(count)};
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
  for (int u : linked_) {
    linkExcitation_[u] = 0.0f;
    linkActivation_[u] = 0.0f;
  }
  for (int n = 0; n < orthographicCount_; ++n) {
    lexicalTerm_[activeOrthographicUnits_[n]] = 0.0f;
    orthographicCompetitor_[activeOrthographicUnits_[n]] = 0.0f;
  }
  for (int n = 0; n < phonologicalCount_; ++n) {
    lexicalTerm_[activePhonologicalUnits_[n]] = 0.0f;
    phonologicalCompetitor_[activePhonologicalUnits_[n]] = 0.0f;
  }
  linked_ = {};
  orthographicCount_ = phonologicalCount_ = 0;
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
  for (size_t e = 0; e < counts.size(); ++e)
    counts[e] = static_cast<int>(starts[e + 1] - starts[e]);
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
  for (int u : linked_) noteUnitWithInput(u, count);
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
