#include "network/lexicon.h"

#include <algorithm>
#include <utility>

#include "network/activation_rule.h"
#include "network/gaussian_noise.h"
#include "network/nonzero_scan.h"

namespace velm {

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

// In passes: the noise draws in index order, the activation rule on every
// entry, the decay flag, then the sums over the entries that are not 0. Each
// entry gets the same operations in the same order as updating it alone.
void Lexicon::update(float rate, float noise, float decay, float frequencyScale,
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
