#include "network/lexicon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "network/activation_rule.h"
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

// The update of the full pass, entry by entry in index order, with the sums
// in the same step: the rule, then decay once the flag is set, else the
// flag from this activation. Blocks whose entries all stay at +0
// (staysAtZero: needs no noise, a finite rate, decay in [0, 1]) are passed
// over: they add nothing to the sums, and only set the flag when +0 reaches
// the trigger, as their first entry would.
[[gnu::always_inline]] inline void updateSkippingRest(const UpdateState& s, const UpdateRule& r,
                                                      UpdateSums& sums, bool& flag) {
  const float kept = 1.0f - r.decay;
  const bool zeroReaches = 0.0f >= r.decayTrigger;
  auto step = [&](int i) {
    float a = applyNetInput(s.activation[i], s.net[i] + s.frequency[i] * r.frequencyScale, r.rate);
    if (flag) {
      if (r.decay != 0.0f) a = a * kept;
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
  };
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
    for (int i = from; i < from + kBlock; ++i) step(i);
  }
  for (; from < s.count; ++from) step(from);
}

void updateSkippingRestGeneric(const UpdateState& s, const UpdateRule& r, UpdateSums& sums,
                               bool& flag) {
  updateSkippingRest(s, r, sums, flag);
}

VELM_AVX2 void updateSkippingRestAvx2(const UpdateState& s, const UpdateRule& r,
                                      UpdateSums& sums, bool& flag) {
  updateSkippingRest(s, r, sums, flag);
}

}  // namespace

Lexicon::Lexicon(std::shared_ptr<const LexiconEntries> entries)
    : entries_(std::move(entries)),
      activations_(entries_->count(), 0.0f),
      netInputs_(entries_->count(), 0.0f),
      noisyNetInputs_(entries_->count(), 0.0f),
      positionSums_(std::max(entries_->maxLength(), 0), 0.0f),
      nonZero_(entries_->count(), 0) {}

Lexicon::~Lexicon() = default;

void Lexicon::reset() {
  decayFlag_ = false;
  std::fill(activations_.begin(), activations_.end(), 0.0f);
  std::fill(netInputs_.begin(), netInputs_.end(), 0.0f);
  clearSums();
}

void Lexicon::update(float rate, float noise, float decay, float frequencyScale,
                     float threshold, float decayTrigger, RandomStream& random) {
  if (!(noise == 0.0f && std::isfinite(rate) && decay >= 0.0f && decay <= 1.0f))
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
  if (activeVectorPath() == VectorPath::Avx2)
    updateSkippingRestAvx2(state, rule, sums, decayFlag_);
  else
    updateSkippingRestGeneric(state, rule, sums, decayFlag_);
  totalActivation_ = sums.total;
  totalAboveThreshold_ = sums.above;
  nonZeroCount_ = sums.nonZeroCount;
}

// In passes: the noise draws in index order, the activation rule on every
// entry, the decay flag, then the sums over the entries that are not 0. Each
// entry gets the same operations in the same order as updating it alone.
void Lexicon::updateAll(float rate, float noise, float decay, float frequencyScale,
                        float threshold, float decayTrigger, RandomStream& random) {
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
}

}  // namespace velm
