#include "network/lexicon.h"

#include <algorithm>

#include "common/error.h"
#include "common/format.h"
#include "network/activation_rule.h"
#include "network/gaussian_noise.h"
#include "network/nonzero_scan.h"

namespace velm {

Lexicon::Lexicon(int capacity, int maxLength)
    : capacity_(capacity), maxLength_(maxLength), positionSums_(std::max(maxLength, 0), 0.0f) {
  size_t room = static_cast<size_t>(std::max(capacity, 0));
  spellings_.reserve(room);
  lengths_.reserve(room);
  frequencies_.reserve(room);
  activations_.reserve(room);
  netInputs_.reserve(room);
  noisyNetInputs_.reserve(room);
  nonZero_.reserve(room);
  codes_.reserve(room * positionSums_.size());
  linkStarts_.reserve(room + 1);
}

Lexicon::~Lexicon() = default;

void Lexicon::add(const LexicalEntry& entry) {
  if (count() >= capacity_)
    throw Error(formatMessage("Cannot add \"%s\" to the lexicon. The lexicon is full",
                              entry.spelling().c_str()));
  if (entry.length() > maxLength_)
    throw Error(formatMessage(
        "Cannot add \"%s\" to the lexicon. Its length (with blank) exceeds the maximum (%d) for "
        "the lexicon",
        entry.spelling().c_str(), maxLength_));
  spellings_.push_back(entry.spelling());
  lengths_.push_back(entry.length());
  frequencies_.push_back(entry.frequency());
  activations_.push_back(0.0f);
  netInputs_.push_back(0.0f);
  noisyNetInputs_.push_back(0.0f);
  nonZero_.push_back(0);
  codes_.insert(codes_.end(), entry.codes().begin(), entry.codes().end());
  codes_.resize(codes_.size() + (maxLength_ - entry.length()), 0);
  linkTargets_.insert(linkTargets_.end(), entry.links().begin(), entry.links().end());
  linkStarts_.push_back(static_cast<int>(linkTargets_.size()));
}

int Lexicon::find(std::string_view text) const {
  for (int i = 0; i < count(); ++i) {
    if (spellings_[i] == text) return i;
  }
  return -1;
}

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
    for (int i = 0; i < n; ++i) noisyNetInputs_[i] = net[i] + gaussianNoise(random, noise);
    net = noisyNetInputs_.data();
  }
  float* activation = activations_.data();
  const float* frequency = frequencies_.data();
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
  const int* lengths = lengths_.data();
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
