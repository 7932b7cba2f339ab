// PositionalLayer: a grid of positions by unit kinds (the letter layer and
// the phoneme layer), with one decay flag per position. Net inputs are
// accumulated by the cycle and cleared by each update.
#ifndef VELM_NETWORK_POSITIONAL_LAYER_H_
#define VELM_NETWORK_POSITIONAL_LAYER_H_

#include <cstddef>
#include <vector>

namespace velm {

class RandomStream;

class PositionalLayer {
 public:
  // `positions` x `units`, reset.
  PositionalLayer(int positions, int units);

  // Net inputs, activations, position sums, flags and totals to 0.
  void reset();

  int positions() const { return positions_; }
  int units() const { return units_; }

  void setNet(int p, int u, float x) { net_[at(p, u)] = x; }
  void addNet(int p, int u, float x) { net_[at(p, u)] += x; }
  void subtractNet(int p, int u, float x) { net_[at(p, u)] -= x; }
  float net(int p, int u) const { return net_[at(p, u)]; }
  float activation(int p, int u) const { return activation_[at(p, u)]; }
  // The units() activations of position p.
  const float* activationRow(int p) const { return activation_.data() + at(p, 0); }

  // Sum of the activations at or above the threshold at p in the last update.
  float positionSum(int p) const { return positionSums_[p]; }
  float totalActivation() const { return totalActivation_; }
  float totalAboveThreshold() const { return totalAboveThreshold_; }
  bool decayFlag(int p) const { return decayFlags_[p] != 0; }

  // The most active unit at p; the lowest index wins a tie, and a position
  // with all activations 0 gives 0, the blank.
  int winner(int p) const;
  // Subtracts from the net input of (p, u) `amount` less the unit's own share
  // activation * `lateral` when its activation is at or above `threshold`.
  void lateralInhibit(int p, int u, float amount, float lateral, float threshold) {
    const float a = activation_[at(p, u)];
    const float own = a >= threshold ? a * lateral : 0.0f;
    net_[at(p, u)] -= amount - own;
  }
  // For every unit u at p, in one pass: the net input becomes from[u] - less
  // (from: the net input itself when null), then lateralInhibit(p, u,
  // amount, lateral, threshold).
  void inhibitRow(int p, const float* from, float less, float amount, float lateral,
                  float threshold);

  // One update of every unit, position by position, unit by unit: noise
  // (one gaussianNoise sample from `random` per unit when `noise` is not 0),
  // the activation rule, decay once the position's flag is set; the net input
  // is then cleared. A position's flag is set by its first activation at or
  // above `decayTrigger`; its later units are decayed in the same update.
  void update(float rate, float noise, float decay, float threshold, float decayTrigger,
              RandomStream& random);
  // Every activation times (1 - decay), clamped; sums recomputed. Net inputs
  // and flags are not touched.
  void decayOnly(float decay, float threshold);

 private:
  // The straightforward transcription of the update, beside the cycle's.
  friend class ReferenceUpdates;

  size_t at(int p, int u) const { return static_cast<size_t>(p) * units_ + u; }
  // The totals and position sums of the current activations.
  void addUpSums(float threshold);

  int positions_;
  int units_;
  std::vector<char> decayFlags_;
  std::vector<float> net_;
  std::vector<float> activation_;
  std::vector<float> positionSums_;
  float totalActivation_ = 0.0f;
  float totalAboveThreshold_ = 0.0f;
};

}  // namespace velm

#endif  // VELM_NETWORK_POSITIONAL_LAYER_H_
