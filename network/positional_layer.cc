#include "network/positional_layer.h"

#include <algorithm>

#include "network/activation_rule.h"
#include "network/gaussian_noise.h"
#include "network/nonzero_scan.h"
#include "network/vector_path.h"

namespace velm {

namespace {

// Position by position: the activation rule on every unit, then the
// position's decay flag.
[[gnu::always_inline]] inline void updateRows(float* activation, const float* net, char* flags,
                                              int positions, int units, float rate, float decay,
                                              float decayTrigger) {
  for (int p = 0; p < positions; ++p) {
    const float* rowNet = net + static_cast<size_t>(p) * units;
    bool flag = flags[p] != 0;
    updateActivations(activation + static_cast<size_t>(p) * units, units, rate, flag, decay,
                      decayTrigger, [rowNet](int u) { return rowNet[u]; });
    flags[p] = flag;
  }
}

void updateRowsGeneric(float* activation, const float* net, char* flags, int positions,
                       int units, float rate, float decay, float decayTrigger) {
  updateRows(activation, net, flags, positions, units, rate, decay, decayTrigger);
}

VELM_AVX2 void updateRowsAvx2(float* activation, const float* net, char* flags, int positions,
                              int units, float rate, float decay, float decayTrigger) {
  updateRows(activation, net, flags, positions, units, rate, decay, decayTrigger);
}

}  // namespace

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

void PositionalLayer::inhibitRow(int p, const float* from, float less, float amount,
                                 float lateral, float threshold) {
  float* __restrict net = net_.data() + at(p, 0);
  const float* __restrict activation = activation_.data() + at(p, 0);
  if (from == nullptr) from = net;
  for (int u = 0; u < units_; ++u) {
    const float a = activation[u];
    const float own = selectFloat(a >= threshold, a * lateral, 0.0f);
    net[u] = (from[u] - less) - (amount - own);
  }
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
  if (activeVectorPath() == VectorPath::Avx2)
    updateRowsAvx2(activation_.data(), net_.data(), decayFlags_.data(), positions_, units_, rate,
                   decay, decayTrigger);
  else
    updateRowsGeneric(activation_.data(), net_.data(), decayFlags_.data(), positions_, units_,
                      rate, decay, decayTrigger);
  std::fill(net_.begin(), net_.end(), 0.0f);
  addUpSums(threshold);
}

void PositionalLayer::decayOnly(float decay, float threshold) {
  for (float& a : activation_) a = decayed(a, decay);
  addUpSums(threshold);
}

// Over the units that are not 0 only: a zero adds nothing to a sum that
// starts at +0.
void PositionalLayer::addUpSums(float threshold) {
  float total = 0.0f;
  float above = 0.0f;
  std::fill(positionSums_.begin(), positionSums_.end(), 0.0f);
  float* sums = positionSums_.data();
  const int units = units_;
  forEachNonZero(activation_.data(), static_cast<int>(activation_.size()), [&](int k, float a) {
    total += a;
    if (a >= threshold) {
      above += a;
      sums[k / units] += a;
    }
  });
  totalActivation_ = total;
  totalAboveThreshold_ = above;
}

}  // namespace velm
