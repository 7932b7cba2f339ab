#include "network/lexicon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "network/activation_rule.h"
#include "network/entry_classes.h"
#include "network/gaussian_noise.h"
#include "network/nonzero_scan.h"
#include "network/vector_path.h"

namespace velm {

namespace {

struct UpdateRule {
  float rate;
  float decay;
  float frequencyScale;
  float threshold;
  float decayTrigger;
};

// The arrays of one update: activations, net inputs, frequencies and lengths
// of `count` entries, the position sums and the list of non-zero entries.
struct UpdateState {
  float* activation;
  const float* net;
  const float* frequency;
  const int* lengths;
  float* positionSums;
  int* nonZero;
  int count;
};

struct UpdateSums {
  float total = 0.0f;
  float above = 0.0f;
  size_t nonZeroCount = 0;
};

// One entry's update, with the sums in the same step: the rule, then decay
// once the flag is set, else the flag from this activation.
[[gnu::always_inline]] inline void updateEntry(const UpdateState& s, const UpdateRule& r,
                                               UpdateSums& sums, bool& flag, int i) {
  float a = applyNetInput(s.activation[i], s.net[i] + s.frequency[i] * r.frequencyScale, r.rate);
  if (flag) {
    if (r.decay != 0.0f) a = a * (1.0f - r.decay);
  } else {
    flag = a >= r.decayTrigger;
  }
  s.activation[i] = a;
  if (a == 0.0f) return;
  s.nonZero[sums.nonZeroCount++] = i;
  sums.total += a;
  if (!(a >= r.threshold)) return;
  sums.above += a;
  for (int p = 0; p < s.lengths[i]; ++p) s.positionSums[p] += a;
}

// The update of the full pass, entry by entry in index order. Blocks whose
// entries all stay at +0 (staysAtZero: needs no noise, a finite rate, decay
// in [0, 1]) are passed over: they add nothing to the sums, and only set
// the flag when +0 reaches the trigger, as their first entry would.
[[gnu::always_inline]] inline void updateSkippingRest(const UpdateState& s, const UpdateRule& r,
                                                      UpdateSums& sums, bool& flag) {
  const bool zeroReaches = 0.0f >= r.decayTrigger;
  constexpr int kBlock = 64;
  int from = 0;
  for (; from + kBlock <= s.count; from += kBlock) {
    unsigned moving = 0;
    for (int i = from; i < from + kBlock; ++i)
      moving |= !staysAtZero(s.activation[i], s.net[i] + s.frequency[i] * r.frequencyScale);
    if (moving == 0) {
      flag = flag || zeroReaches;
      continue;
    }
    for (int i = from; i < from + kBlock; ++i) updateEntry(s, r, sums, flag, i);
  }
  for (; from < s.count; ++from) updateEntry(s, r, sums, flag, from);
}

void updateSkippingRestGeneric(const UpdateState& s, const UpdateRule& r, UpdateSums& sums,
                               bool& flag) {
  updateSkippingRest(s, r, sums, flag);
}

VELM_AVX2 void updateSkippingRestAvx2(const UpdateState& s, const UpdateRule& r,
                                      UpdateSums& sums, bool& flag) {
  updateSkippingRest(s, r, sums, flag);
}

// The update of the `listed` entries alone, ascending; every other entry
// stays at +0 (listEntriesThatMayMove). An entry passed over sets the flag
// when +0 reaches the trigger: before the k-th listed entry when one is
// passed over first, and at the end when any is.
void updateListed(const UpdateState& s, const UpdateRule& r, std::span<const int> listed,
                  UpdateSums& sums, bool& flag) {
  const bool zeroReaches = 0.0f >= r.decayTrigger;
  for (size_t k = 0; k < listed.size(); ++k) {
    const int i = listed[k];
    if (zeroReaches && static_cast<size_t>(i) > k) flag = true;
    updateEntry(s, r, sums, flag, i);
  }
  if (zeroReaches && listed.size() < static_cast<size_t>(s.count)) flag = true;
}

}  // namespace

Lexicon::Lexicon(std::shared_ptr<const LexiconEntries> entries)
    : entries_(std::move(entries)),
      activations_(entries_->count(), 0.0f),
      netInputs_(entries_->count(), 0.0f),
      noisyNetInputs_(entries_->count(), 0.0f),
      positionSums_(std::max(entries_->maxLength(), 0), 0.0f),
      nonZero_(entries_->count(), 0),
      classNets_(entries_->count(), 0.0f),
      ownNet_(entries_->count(), 0),
      owners_(entries_->count(), 0),
      stepped_(entries_->count(), 0) {}

Lexicon::~Lexicon() = default;

void Lexicon::reset() {
  decayFlag_ = false;
  mayHoldNegativeZero_ = false;
  endNetInputsByClass();
  std::fill(activations_.begin(), activations_.end(), 0.0f);
  std::fill(netInputs_.begin(), netInputs_.end(), 0.0f);
  clearSums();
}

void Lexicon::update(float rate, float noise, float decay, float frequencyScale,
                     float threshold, float decayTrigger, RandomStream& random) {
  const bool skipping = noise == 0.0f && std::isfinite(rate) && decay >= 0.0f && decay <= 1.0f;
  bool listed = false;
  if (classes_ != nullptr) {
    listed = skipping && zerosArePositive() && listEntriesThatMayMove(frequencyScale);
    if (!listed) giveEveryEntryItsOwn();
  }
  if (!skipping)
    return updateAll(rate, noise, decay, frequencyScale, threshold, decayTrigger, random);
  const UpdateRule rule{rate, decay, frequencyScale, threshold, decayTrigger};
  UpdateState state{activations_.data(),
                    netInputs_.data(),
                    entries_->frequencies().data(),
                    entries_->lengths().data(),
                    positionSums_.data(),
                    nonZero_.data(),
                    count()};
  std::fill(positionSums_.begin(), positionSums_.end(), 0.0f);
  UpdateSums sums;
  if (listed)
    updateListed(state, rule, {stepped_.data(), steppedCount_}, sums, decayFlag_);
  else if (activeVectorPath() == VectorPath::Avx2)
    updateSkippingRestAvx2(state, rule, sums, decayFlag_);
  else
    updateSkippingRestGeneric(state, rule, sums, decayFlag_);
  totalActivation_ = sums.total;
  totalAboveThreshold_ = sums.above;
  nonZeroCount_ = sums.nonZeroCount;
  endNetInputsByClass();
}

// A member at +0 with its class's net input n stays at +0 when n plus its
// bias f x frequencyScale is negative and finite (staysAtZero). Rounding
// keeps order, so that bias lies between the biases of the class's lowest
// and highest frequency, and n plus each of those two being negative and
// finite covers every member; NaN at either end lists the class. The range
// of every entry holds the class's, so it is tried first: it needs no
// member lists.
bool Lexicon::listEntriesThatMayMove(float frequencyScale) {
  const EntryClasses& classes = *classes_;
  const size_t limit = std::max<size_t>(static_cast<size_t>(count()) / 16, 64);
  if (ownerCount_ > limit) return false;
  size_t n = 0;
  for (size_t k = 0; k < ownerCount_; ++k) stepped_[n++] = owners_[k];
  const auto staysWithin = [frequencyScale](float net, float lowest, float highest) {
    return staysAtZero(0.0f, net + lowest * frequencyScale) &&
           staysAtZero(0.0f, net + highest * frequencyScale);
  };
  for (int c = 0; c < classes.count(); ++c) {
    if (classes.size(c) == 0) continue;
    const float net = classNets_[c];
    if (staysWithin(net, classes.lowestFrequency(), classes.highestFrequency()) ||
        staysWithin(net, classes.lowestFrequency(c), classes.highestFrequency(c)))
      continue;
    const std::span<const int> members = classes.members(c);
    if (n + members.size() > limit) return false;
    for (int i : members) {
      if (ownNet_[i]) continue;
      netInputs_[i] = net;
      stepped_[n++] = i;
    }
  }
  std::sort(stepped_.begin(), stepped_.begin() + n);
  steppedCount_ = n;
  return true;
}

void Lexicon::setNetInputsByClass(const EntryClasses& classes) {
  endNetInputsByClass();
  classes_ = &classes;
}

void Lexicon::setOwnNetInput(int i, float x) {
  netInputs_[i] = x;
  if (classes_ == nullptr || ownNet_[i]) return;
  ownNet_[i] = 1;
  owners_[ownerCount_++] = i;
}

void Lexicon::giveOwnNetInput(int i) {
  setOwnNetInput(i, classNets_[classes_->classOf()[i]]);
}

void Lexicon::giveEveryEntryItsOwn() {
  if (classes_ == nullptr) return;
  const int* classOf = classes_->classOf();
  for (int i = 0, n = count(); i < n; ++i) {
    if (!ownNet_[i]) netInputs_[i] = classNets_[classOf[i]];
  }
  endNetInputsByClass();
}

void Lexicon::endNetInputsByClass() {
  for (size_t k = 0; k < ownerCount_; ++k) ownNet_[owners_[k]] = 0;
  ownerCount_ = 0;
  classes_ = nullptr;
}

void Lexicon::noteDecayFactor(float decay) {
  if (decayMayMakeNegativeZero(decay)) mayHoldNegativeZero_ = true;
}

// In passes: the noise draws in index order, the activation rule on every
// entry, the decay flag, then the sums over the entries that are not 0. Each
// entry gets the same operations in the same order as updating it alone.
void Lexicon::updateAll(float rate, float noise, float decay, float frequencyScale,
                        float threshold, float decayTrigger, RandomStream& random) {
  noteDecayFactor(decay);
  const int n = count();
  const float* net = netInputs_.data();
  if (noise != 0.0f) {
    addGaussianNoise(random, noise, net, noisyNetInputs_.data(), n);
    net = noisyNetInputs_.data();
  }
  float* activation = activations_.data();
  const float* frequency = entries_->frequencies().data();
  updateActivations(activation, n, rate, decayFlag_, decay, decayTrigger,
                    [&](int i) { return net[i] + frequency[i] * frequencyScale; });
  addUpSums(threshold);
}

void Lexicon::decayOnly(float decay, float threshold) {
  noteDecayFactor(decay);
  for (float& a : activations_) a = decayed(a, decay);
  addUpSums(threshold);
}

void Lexicon::clearSums() {
  totalActivation_ = 0.0f;
  totalAboveThreshold_ = 0.0f;
  std::fill(positionSums_.begin(), positionSums_.end(), 0.0f);
  nonZeroCount_ = 0;
}

void Lexicon::addUpSums(float threshold) {
  float total = 0.0f;
  float above = 0.0f;
  std::fill(positionSums_.begin(), positionSums_.end(), 0.0f);
  float* sums = positionSums_.data();
  const int* lengths = entries_->lengths().data();
  int* nonZero = nonZero_.data();
  size_t nonZeroCount = 0;
  forEachNonZero(activations_.data(), count(), [&](int i, float a) {
    nonZero[nonZeroCount++] = i;
    total += a;
    if (a >= threshold) {
      above += a;
      for (int p = 0, length = lengths[i]; p < length; ++p) sums[p] += a;
    }
  });
  totalActivation_ = total;
  totalAboveThreshold_ = above;
  nonZeroCount_ = nonZeroCount;
}

void Lexicon::noteNonZeroEntries() {
  size_t nonZeroCount = 0;
  forEachNonZero(activations_.data(), count(), [&](int i, float) { nonZero_[nonZeroCount++] = i; });
  nonZeroCount_ = nonZeroCount;
  mayHoldNegativeZero_ = holdsNegativeZero(activations_.data(), count());
}

}  // namespace velm
