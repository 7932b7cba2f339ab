// FeatureLayer: the visual features of the stimulus, position by position,
// set directly from the letters' feature vectors (values 0 or 1 only).
#ifndef VELM_NETWORK_FEATURE_LAYER_H_
#define VELM_NETWORK_FEATURE_LAYER_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace velm {

class Language;

class FeatureLayer {
 public:
  // `positions` rows of `features` values, all 0.
  FeatureLayer(int positions, int features);

  void reset();
  // Row p becomes the feature vector of the stimulus letter at p, or of the
  // blank where the stimulus is shorter; characters beyond the last position
  // are ignored. Raises "illegal character '%c' encountered in input '%s'"
  // for a character that is no letter of `language`; rows before it stay
  // written.
  void setInput(std::string_view stimulus, const Language& language);

  int positions() const { return positions_; }
  int features() const { return features_; }
  int value(int position, int feature) const {
    return values_[static_cast<size_t>(position) * features_ + feature];
  }
  // The features() values of row `position`.
  const uint8_t* row(int position) const {
    return values_.data() + static_cast<size_t>(position) * features_;
  }

 private:
  int positions_;
  int features_;
  std::vector<uint8_t> values_;
};

}  // namespace velm

#endif  // VELM_NETWORK_FEATURE_LAYER_H_
