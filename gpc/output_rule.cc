/*
 * Edits a pronunciation held in three parallel arrays, written, activations and protection: each
 * erase or insert is made in all three, so that one index keeps naming one phoneme.
 */
#include "gpc/output_rule.h"

#include "language/language.h"

namespace velm {

OutputRule::OutputRule(const Language& language, std::string_view specification,
                       std::string_view output, char usage, bool isProtected)
    : GPCRule(language, specification, output, 1.0f, usage, isProtected, "out,") {}

void OutputRule::apply(int p, const std::vector<float>& /*letterActivations*/,
                       std::string& written, std::vector<float>& activations,
                       RuleBits& protection, RuleBits& /*consumed*/) const {
  if (protection[p] != 0) return;
  if (output()[0] == '*') {
    written.erase(p, 1);
    activations.erase(activations.begin() + p);
    protection.erase(protection.begin() + p);
    return;
  }
  written[p] = output()[0];
  float activation = activations[p];
  uint8_t flag = isProtected() ? 1 : 0;
  // With p = 2 and output "ab", the a has overwritten index 2 and the b goes in at 3, moving later
  // phonemes right. Inserting at p + i keeps the output's order.
  for (int i = 1; i < phonemeCount(); ++i) {
    written.insert(written.begin() + p + i, output()[i]);
    activations.insert(activations.begin() + p + i, activation);
    protection.insert(protection.begin() + p + i, flag);
  }
}

bool OutputRule::isVowel(char c) const { return language().isVowelPhoneme(c); }

}  // namespace velm
