// OutputRule: a rule that rewrites the route's output phonemes. Its
// specification is written in phonemes, its vowel tests are those of
// phonemes, its strength is always 1.0 and its name reads
// "(out,u)specification->output". An output of "*" deletes the phoneme (only
// where the language allows deleting output rules).
#ifndef VELM_GPC_OUTPUT_RULE_H_
#define VELM_GPC_OUTPUT_RULE_H_

#include "gpc/gpc_rule.h"

namespace velm {

class OutputRule : public GPCRule {
 public:
  // As GPCRule, with strength 1.0.
  OutputRule(const Language& language, std::string_view specification, std::string_view output,
             char usage, bool isProtected);

  // At output position `p` of `written`, unless `p` is protected: deletes the
  // phoneme (output "*"), or replaces it by the first output phoneme, keeping
  // its activation and protection bit, and inserts the further phonemes after
  // it with a copy of that activation and the rule's protection flag.
  // `letterActivations` and `consumed` are not used.
  void apply(int p, const std::vector<float>& letterActivations, std::string& written,
             std::vector<float>& activations, RuleBits& protection,
             RuleBits& consumed) const override;

  bool isVowel(char c) const override;
};

}  // namespace velm

#endif  // VELM_GPC_OUTPUT_RULE_H_
