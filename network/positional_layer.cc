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

// In passes: the noise draws of the whole layer, position by position in
// unit order (the rest of the update draws nothing, so this is the order of
// updating unit by unit); then position by position the activation rule on
// every unit and the position's decay flag; then the sums. Each unit gets
// the same operations in the same order as updating it alone.
void PositionalLayer::update(float rate, float noise, float decay, float threshold,
                             float decayTrigger, RandomStream& random) {
  if (noise != 0.0f) {
    addGaussianNoise(random, noise, net_.data(), net_.data(), static_cast<int>(net_.size()));
  }
  for (int p = 0; p < positions_; ++p) {
    const float* net = net_.data() + at(p, 0);
    float* activation = activation_.data() + at(p, 0);
    bool flag = decayFlags_[p] != 0;
    updateActivations(activation, units_, rate, flag, decay, decayTrigger,
                      [&](int u) { return net[u]; });
    decayFlags_[p] = flag;
  }
  std::fill(net_.begin(), net_.end(), 0.0f);
  addUpSums(threshold);
}

void PositionalLayer::decayOnly(float decay, float threshold) {
  for (float& a : activation_) a = decayed(a, decay);
  addUpSums(threshold);
}

void PositionalLayer::addUpSums(float threshold) {
  float total = 0.0f;
  float above = 0.0f;
  for (int p = 0; p < positions_; ++p) {
    const float* row = activation_.data() + at(p, 0);
    float sum = 0.0f;
    for (int u = 0; u < units_; ++u) {
      const float a = row[u];
      total += a;
      if (a >= threshold) {
        above += a;
        sum += a;
      }
    }
    positionSums_[p] = sum;
  }
  totalActivation_ = total;
  totalAboveThreshold_ = above;
}

}  // namespace velm
