// BodyRule: a rule for the body (rime) of a word. It reads letters like a
// GPCRule but writes to the route's body output, consumes nothing and writes
// no protection bits. The rule file gives every body rule usage "e".
#ifndef VELM_GPC_BODY_RULE_H_
#define VELM_GPC_BODY_RULE_H_

#include "gpc/gpc_rule.h"

namespace velm {

class BodyRule : public GPCRule {
 public:
  using GPCRule::GPCRule;

  // Appends each output phoneme to `written` (the body output) with strength
  // x the mean activation of the core letters at `p`. `protection` and
  // `consumed` are left alone.
  void apply(int p, const std::vector<float>& letterActivations, std::string& written,
             std::vector<float>& activations, RuleBits& protection,
             RuleBits& consumed) const override;
};

}  // namespace velm

#endif  // VELM_GPC_BODY_RULE_H_
