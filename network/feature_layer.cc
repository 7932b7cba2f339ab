/*
 * Keeps one row of feature bytes per position and fills it from a stimulus through each
 * character's letter index.
 */
#include "network/feature_layer.h"

#include <algorithm>
#include <string>

#include "common/error.h"
#include "common/format.h"
#include "common/text.h"
#include "language/language.h"

namespace velm {

// A negative dimension counts as 0, since its cast to size_t would ask for a huge array.
FeatureLayer::FeatureLayer(int positions, int features)
    : positions_(positions),
      features_(features),
      values_(static_cast<size_t>(std::max(positions, 0)) * std::max(features, 0), 0) {}

void FeatureLayer::reset() { std::fill(values_.begin(), values_.end(), 0); }

void FeatureLayer::setInput(std::string_view stimulus, const Language& language) {
  for (int p = 0; p < positions_; ++p) {
    // Blanks past the end replace what a longer earlier stimulus left.
    char c = static_cast<size_t>(p) < stimulus.size() ? stimulus[p] : kBlank;
    int letter = language.letterIndex(c);
    // Rows before the illegal character are already overwritten when this throws.
    if (letter < 0)
      throw Error(formatMessage("illegal character '%s' encountered in input '%s'",
                                printableText(std::string_view(&c, 1)).c_str(),
                                printableText(stimulus).c_str()));
    const uint8_t* vector = language.featureVector(letter);
    std::copy(vector, vector + features_, values_.begin() + static_cast<size_t>(p) * features_);
  }
}

}  // namespace velm
