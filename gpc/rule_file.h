// The gpcrules file of a language: one rule per line, six fields (usage,
// type, grapheme specification, output, protection, strength), read into the
// seven rule lists of a GPCRoute.
#ifndef VELM_GPC_RULE_FILE_H_
#define VELM_GPC_RULE_FILE_H_

#include <array>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "gpc/body_rule.h"
#include "gpc/gpc_rule.h"
#include "gpc/output_rule.h"

namespace velm {

class Language;

// The GPC rule lists, searched in this order when a letter is translated.
enum GPCRuleList { kMultiLetter, kContextSensitive, kTwoLetter, kOneToMulti, kSingleLetter };
constexpr int kGPCRuleListCount = 5;

// Longest type word, and longest specification or output, a rule line may
// hold.
constexpr size_t kMaxRuleTypeLength = 15;
constexpr size_t kMaxRuleFieldLength = 99;

// The seven rule lists, each in file order.
struct GPCRuleLists {
  std::array<std::vector<std::unique_ptr<GPCRule>>, kGPCRuleListCount> gpcRules;
  std::vector<std::unique_ptr<BodyRule>> bodyRules;
  std::vector<std::unique_ptr<OutputRule>> outputRules;
};

// Reads directory + "/gpcrules". Raises "Cannot read GPC rule file %s" when
// it cannot be opened, and whatever readGPCRules raises.
GPCRuleLists readGPCRuleFile(const std::string& directory, const Language& language);

// Reads rule lines from `in` in pieces of at most 511 characters (a longer
// line goes on in the next piece; each piece counts as one line in
// messages). Lines whose first non-blank character is "#", and blank lines,
// are skipped. The first fault raises an error naming its line; no rule
// survives it. The rules refer to `language`, which must outlive them.
GPCRuleLists readGPCRules(std::istream& in, const Language& language);

}  // namespace velm

#endif  // VELM_GPC_RULE_FILE_H_
