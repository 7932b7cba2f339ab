/*
 * Writes a body rule's phonemes without marking its letters consumed, so that GPCRoute's other
 * rules can still translate the same letters.
 */
#include "gpc/body_rule.h"

namespace velm {

void BodyRule::apply(int p, const std::vector<float>& letterActivations, std::string& written,
                     std::vector<float>& activations, RuleBits& /*protection*/,
                     RuleBits& /*consumed*/) const {
  float activation = coreActivation(p, letterActivations);
  for (int k = 0; k < phonemeCount(); ++k) {
    written.push_back(output()[k]);
    activations.push_back(activation);
  }
}

}  // namespace velm
