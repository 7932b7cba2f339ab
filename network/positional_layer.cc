#include "network/positional_layer.h"

#include <algorithm>

#include "network/activation_rule.h"
#include "network/gaussian_noise.h"

namespace velm {

PositionalLayer::PositionalLayer(int positions, int units)
    : positions_(positions),
      units_(units),
      decayFlags_(std::max(positions, 0), 0),
      net_(static_cast<size_t>(std::max(positions, 0)) * std::max(units, 0), 0.0f),
      activation_(net_.size(), 0.0f),
      positionSums_(std::max(positions, 0), 0.0f) {}

void PositionalLayer::reset() {
  std::fill(decayFlags_.begin(), decayFlags_.end(), 0);
  std::fill(net_.begin(), net_.end(), 0.0f);
  std::fill(activation_.begin(), activation_.end(), 0.0f);
  std::fill(positionSums_.begin(), positionSums_.end(), 0.0f);
  totalActivation_ = 0.0f;
  totalAboveThreshold_ = 0.0f;
}

int PositionalLayer::winner(int p) const {
  const float* row = activationRow(p);
  int best = 0;
  float highest = -100.0f;
  for (int u = 0; u < units_; ++u) {
    if (row[u] > highest) {
      highest = row[u];
      best = u;
    }
  }
  return best;
}

void PositionalLayer::lateralInhibit(int p, int u, float amount, float lateral, float threshold) {
  float a = activation(p, u);
  float own = a >= threshold ? a * lateral : 0.0f;
  net_[at(p, u)] -= amount - own;
}

void PositionalLayer::update(float rate, float noise, float decay, float threshold,
                             float decayTrigger) {
  totalActivation_ = 0.0f;
  totalAboveThreshold_ = 0.0f;
  for (int p = 0; p < positions_; ++p) {
    positionSums_[p] = 0.0f;
    for (int u = 0; u < units_; ++u) {
      size_t i = at(p, u);
      if (noise != 0.0f) net_[i] += gaussianNoise(noise);
      float a = applyNetInput(activation_[i], net_[i], rate);
      if (decayFlags_[p] && decay != 0.0f) a = a * (1.0f - decay);
      activation_[i] = a;
      net_[i] = 0.0f;
      addToSums(p, a, threshold);
      if (!decayFlags_[p] && a >= decayTrigger) decayFlags_[p] = 1;
    }
  }
}

void PositionalLayer::decayOnly(float decay, float threshold) {
  totalActivation_ = 0.0f;
  totalAboveThreshold_ = 0.0f;
  for (int p = 0; p < positions_; ++p) {
    positionSums_[p] = 0.0f;
    for (int u = 0; u < units_; ++u) {
      size_t i = at(p, u);
      float a = decayed(activation_[i], decay);
      activation_[i] = a;
      addToSums(p, a, threshold);
    }
  }
}

void PositionalLayer::addToSums(int p, float a, float threshold) {
  totalActivation_ += a;
  if (a >= threshold) {
    totalAboveThreshold_ += a;
    positionSums_[p] += a;
  }
}

}  // namespace velm
