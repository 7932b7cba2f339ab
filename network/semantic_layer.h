// SemanticLayer: one row of semantic units with a single decay flag. Net
// inputs are accumulated by the cycle and cleared by each update. A cycle may
// give the net inputs in part (setOthersNetInput): the units with inputs of
// their own are listed and all others share one value; the update then
// visits only the listed units wherever that leaves the others exactly at +0.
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
  // False once some unit may be at -0 (a decay factor 1 - decay below 0 or
  // NaN was applied), until reset; nonZeroUnits() leaves such units out.
  bool zerosArePositive() const { return !mayHoldNegativeZero_; }

  // For the next update only: the units of `listed` (ascending, each once)
  // hold their net inputs in netInputs(); every other unit is at +0, its
  // slot in netInputs() is +0, and its net input is `others`.
  void setOthersNetInput(std::span<const int> listed, float others);

  // The update of PositionalLayer on a single row with a single flag.
  void update(float rate, float noise, float decay, float threshold, float decayTrigger,
              RandomStream& random);
  // Every activation times (1 - decay), clamped; totals recomputed.
  void decayOnly(float decay, float threshold);

 private:
  // The straightforward transcription of the update, beside the cycle's.
  friend class ReferenceUpdates;

  // True when the update leaves a unit that is at +0 with the net input
  // `others_` at +0, bit for bit.
  bool othersStayAtZero(float rate, float noise, float decay) const;
  // The update of the listed units alone, in unit order, with the totals.
  void updateListed(float rate, float decay, float threshold, float decayTrigger);
  // `others_` into the net input of every unit not listed.
  void fillOthersNetInput();
  // Notes a decay factor that can turn a +0 into -0.
  void noteDecayFactor(float decay);
  // The totals and the non-zero units of the current activations.
  void addUpTotals(float threshold);
  // The non-zero units of the current activations into nonZero_.
  void listNonZeroUnits();
  // The non-zero units, and whether any is at -0, for an update done
  // elsewhere.
  void noteNonZeroUnits();

  bool decayFlag_ = false;
  bool mayHoldNegativeZero_ = false;
  std::vector<float> net_;
  std::vector<float> activation_;
  float totalActivation_ = 0.0f;
  float totalAboveThreshold_ = 0.0f;
  std::vector<int> nonZero_;  // units() places, the first nonZeroCount_ used
  size_t nonZeroCount_ = 0;
  // The units set by setOthersNetInput, and the others' net input; listed_
  // has units() places, the first listedCount_ used.
  bool othersSet_ = false;
  float others_ = 0.0f;
  std::vector<int> listed_;
  size_t listedCount_ = 0;
};

}  // namespace velm

#endif  // VELM_NETWORK_SEMANTIC_LAYER_H_
