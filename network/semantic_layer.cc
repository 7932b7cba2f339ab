#include "network/semantic_layer.h"

#include <algorithm>

#include "network/activation_rule.h"
#include "network/gaussian_noise.h"

namespace velm {

SemanticLayer::SemanticLayer(int units)
    : net_(std::max(units, 0), 0.0f), activation_(std::max(units, 0), 0.0f) {}

void SemanticLayer::reset() {
  decayFlag_ = false;
  std::fill(net_.begin(), net_.end(), 0.0f);
  std::fill(activation_.begin(), activation_.end(), 0.0f);
  totalActivation_ = 0.0f;
  totalAboveThreshold_ = 0.0f;
}

void SemanticLayer::update(float rate, float noise, float decay, float threshold,
                           float decayTrigger) {
  totalActivation_ = 0.0f;
  totalAboveThreshold_ = 0.0f;
  for (size_t u = 0; u < activation_.size(); ++u) {
    if (noise != 0.0f) net_[u] += gaussianNoise(noise);
    float a = applyNetInput(activation_[u], net_[u], rate);
    if (decayFlag_ && decay != 0.0f) a = a * (1.0f - decay);
    activation_[u] = a;
    net_[u] = 0.0f;
    totalActivation_ += a;
    if (a >= threshold) totalAboveThreshold_ += a;
    if (!decayFlag_ && a >= decayTrigger) decayFlag_ = true;
  }
}

void SemanticLayer::decayOnly(float decay, float threshold) {
  totalActivation_ = 0.0f;
  totalAboveThreshold_ = 0.0f;
  for (float& activation : activation_) {
    float a = decayed(activation, decay);
    activation = a;
    totalActivation_ += a;
    if (a >= threshold) totalAboveThreshold_ += a;
  }
}

}  // namespace velm
