// SemanticLayer: one row of semantic units with a single decay flag. Net
// inputs are accumulated by the cycle and cleared by each update.
#ifndef VELM_NETWORK_SEMANTIC_LAYER_H_
#define VELM_NETWORK_SEMANTIC_LAYER_H_

#include <span>
#include <vector>

namespace velm {

class RandomStream;

class SemanticLayer {
 public:
  // `units` units, reset.
  explicit SemanticLayer(int units);

  // Flag, net inputs, activations and totals to 0.
  void reset();

  int units() const { return static_cast<int>(activation_.size()); }
  void addNet(int u, float x) { net_[u] += x; }
  void subtractNet(int u, float x) { net_[u] -= x; }
  float net(int u) const { return net_[u]; }
  float activation(int u) const { return activation_[u]; }
  std::span<const float> activations() const { return activation_; }
  // The units whose activation is not 0 (NaN included), ascending, as of the
  // last update, decay or reset.
  std::span<const int> nonZeroUnits() const { return {nonZero_.data(), nonZeroCount_}; }
  std::span<float> netInputs() { return net_; }
  float totalActivation() const { return totalActivation_; }
  float totalAboveThreshold() const { return totalAboveThreshold_; }
  bool decayFlag() const { return decayFlag_; }

  // The update of PositionalLayer on a single row with a single flag.
  void update(float rate, float noise, float decay, float threshold, float decayTrigger,
              RandomStream& random);
  // Every activation times (1 - decay), clamped; totals recomputed.
  void decayOnly(float decay, float threshold);

 private:
  // The straightforward transcription of the update, beside the cycle's.
  friend class ReferenceUpdates;

  // The totals and the non-zero units of the current activations.
  void addUpTotals(float threshold);
  // Only the non-zero units, for an update done elsewhere.
  void noteNonZeroUnits();

  bool decayFlag_ = false;
  std::vector<float> net_;
  std::vector<float> activation_;
  float totalActivation_ = 0.0f;
  float totalAboveThreshold_ = 0.0f;
  std::vector<int> nonZero_;  // units() places, the first nonZeroCount_ used
  size_t nonZeroCount_ = 0;
};

}  // namespace velm

#endif  // VELM_NETWORK_SEMANTIC_LAYER_H_
