#include "network/semantic_layer.h"

#include <algorithm>

#include "network/activation_rule.h"
#include "network/gaussian_noise.h"
#include "network/nonzero_scan.h"

namespace velm {

SemanticLayer::SemanticLayer(int units)
    : net_(std::max(units, 0), 0.0f),
      activation_(std::max(units, 0), 0.0f),
      nonZero_(std::max(units, 0), 0) {}

void SemanticLayer::reset() {
  decayFlag_ = false;
  std::fill(net_.begin(), net_.end(), 0.0f);
  std::fill(activation_.begin(), activation_.end(), 0.0f);
  totalActivation_ = 0.0f;
  totalAboveThreshold_ = 0.0f;
  nonZeroCount_ = 0;
}

// In passes: the noise draws in unit order, the activation rule on every
// unit, the decay flag, then the totals over the units that are not 0. Each
// unit gets the same operations in the same order as updating it alone.
void SemanticLayer::update(float rate, float noise, float decay, float threshold,
                           float decayTrigger, RandomStream& random) {
  const int n = units();
  float* net = net_.data();
  float* activation = activation_.data();
  if (noise != 0.0f) {
    addGaussianNoise(random, noise, net, net, n);
  }
  // The net inputs are cleared for the next cycle in the same pass.
  updateActivations(activation, n, rate, decayFlag_, decay, decayTrigger, [&](int u) {
    const float x = net[u];
    net[u] = 0.0f;
    return x;
  });
  addUpTotals(threshold);
}

void SemanticLayer::decayOnly(float decay, float threshold) {
  for (float& activation : activation_) activation = decayed(activation, decay);
  addUpTotals(threshold);
}

void SemanticLayer::addUpTotals(float threshold) {
  float total = 0.0f;
  float above = 0.0f;
  size_t nonZeroCount = 0;
  forEachNonZero(activation_.data(), units(), [&](int u, float a) {
    nonZero_[nonZeroCount++] = u;
    total += a;
    if (a >= threshold) above += a;
  });
  totalActivation_ = total;
  totalAboveThreshold_ = above;
  nonZeroCount_ = nonZeroCount;
}

void SemanticLayer::noteNonZeroUnits() {
  size_t nonZeroCount = 0;
  forEachNonZero(activation_.data(), units(), [&](int u, float) { nonZero_[nonZeroCount++] = u; });
  nonZeroCount_ = nonZeroCount;
}

}  // namespace velm
