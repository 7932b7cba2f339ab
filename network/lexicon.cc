#include "network/lexicon.h"

#include <algorithm>

#include "common/error.h"
#include "common/format.h"
#include "network/activation_rule.h"
#include "network/gaussian_noise.h"

namespace velm {

Lexicon::Lexicon(int capacity, int maxLength)
    : capacity_(capacity), maxLength_(maxLength), positionSums_(std::max(maxLength, 0), 0.0f) {
  size_t room = static_cast<size_t>(std::max(capacity, 0));
  spellings_.reserve(room);
  lengths_.reserve(room);
  frequencies_.reserve(room);
  activations_.reserve(room);
  netInputs_.reserve(room);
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

void Lexicon::update(float rate, float noise, float decay, float frequencyScale,
                     float threshold, float decayTrigger) {
  clearSums();
  const int n = count();
  for (int i = 0; i < n; ++i) {
    float net = netInputs_[i];
    if (noise != 0.0f) net += gaussianNoise(noise);
    net += frequencies_[i] * frequencyScale;
    float a = applyNetInput(activations_[i], net, rate);
    if (decayFlag_ && decay != 0.0f) a = a * (1.0f - decay);
    activations_[i] = a;
    addToSums(i, a, threshold);
    if (!decayFlag_ && a >= decayTrigger) decayFlag_ = true;
  }
}

void Lexicon::decayOnly(float decay, float threshold) {
  clearSums();
  const int n = count();
  for (int i = 0; i < n; ++i) {
    float a = decayed(activations_[i], decay);
    activations_[i] = a;
    addToSums(i, a, threshold);
  }
}

void Lexicon::clearSums() {
  totalActivation_ = 0.0f;
  totalAboveThreshold_ = 0.0f;
  std::fill(positionSums_.begin(), positionSums_.end(), 0.0f);
}

void Lexicon::addToSums(int i, float a, float threshold) {
  totalActivation_ += a;
  if (a < threshold) return;
  totalAboveThreshold_ += a;
  for (int p = 0; p < lengths_[i]; ++p) positionSums_[p] += a;
}

}  // namespace velm
