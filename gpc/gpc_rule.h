// GPCRule: one grapheme-phoneme correspondence rule, the base of the rule
// family. A rule reads a core of literal letters (with "." for each inner
// slot) between optional left and right context slots, and writes its output
// phonemes. BodyRule and OutputRule derive from it.
//
// Positions are indices into the string a rule is tested on; bits (consumed
// letters, protected phonemes) are one byte per position, 0 or 1. The
// Language must outlive the rule: the vowel tests read it.
#ifndef VELM_GPC_GPC_RULE_H_
#define VELM_GPC_GPC_RULE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gpc/rule_context.h"

namespace velm {

class Language;

using RuleBits = std::vector<uint8_t>;

class GPCRule {
 public:
  // Raises "Invalid GPC rule usage value <usage>" unless `usage` is one of
  // "b", "m", "e", "A", then parses `specification` (whose letters the reader
  // has already normalised); a malformed specification raises "No non-context
  // data in context sensitive GPC rule: ", "Error parsing GPC rule: " or
  // "Error parsing context " followed by the text concerned.
  GPCRule(const Language& language, std::string_view specification, std::string_view output,
          float strength, char usage, bool isProtected);
  virtual ~GPCRule() = default;

  GPCRule(const GPCRule&) = delete;
  GPCRule& operator=(const GPCRule&) = delete;

  // Writes the rule's effect for a match at input position `p`: marks the
  // core letters consumed and appends each output phoneme to `written` with
  // strength x the mean activation of those letters, and the rule's
  // protection flag to `protection`.
  virtual void apply(int p, const std::vector<float>& letterActivations, std::string& written,
                     std::vector<float>& activations, RuleBits& protection,
                     RuleBits& consumed) const;

  // The position and usage test: the core at `p` with its contexts lies
  // within `s` without its trailing blanks, and the usage allows `p` given
  // whether the input is `complete`.
  virtual bool appliesAt(std::string_view s, int p, bool complete) const;

  // The letter and slot test at `p`. With `consumed`, core letters must not
  // be consumed yet. Positions outside `s` never match.
  virtual bool matchesAt(std::string_view s, int p, const RuleBits* consumed) const;

  // Whether `c` is a vowel of the alphabet the rule reads (letters here).
  virtual bool isVowel(char c) const;

  // appliesAt, and only when that holds, matchesAt. The first core letter
  // is compared up front: most rules fail there, and both tests would.
  bool matches(std::string_view s, int p, bool complete, const RuleBits* consumed) const {
    if (p >= 0 && static_cast<size_t>(p) < s.size() && s[p] != core_[0]) return false;
    return appliesAt(s, p, complete) && matchesAt(s, p, consumed);
  }

  const std::string& core() const { return core_; }
  const std::string& output() const { return output_; }
  char usage() const { return usage_; }
  bool isProtected() const { return protected_; }
  int coreLength() const { return coreLength_; }
  int phonemeCount() const { return phonemeCount_; }
  float strength() const { return strength_; }
  // "(u)specification->output", or "(out,u)specification->output".
  const std::string& name() const { return name_; }
  int leftContextCount() const { return leftContextCount_; }
  int innerSlotCount() const { return innerSlotCount_; }
  int rightContextCount() const { return rightContextCount_; }
  // Left slots, inner slots, right slots, in specification order.
  const std::vector<RuleContext>& slots() const { return slots_; }

 protected:
  // For derived classes whose names carry a prefix before the usage
  // ("out," for output rules).
  GPCRule(const Language& language, std::string_view specification, std::string_view output,
          float strength, char usage, bool isProtected, std::string_view namePrefix);

  const Language& language() const { return language_; }
  // strength x the mean letter activation of the core's literal letters at
  // `p` (inner slots are not averaged).
  float coreActivation(int p, const std::vector<float>& letterActivations) const;

 private:
  void parseSpecification(std::string_view specification);

  std::string core_;
  std::string output_;
  char usage_;
  bool protected_;
  int coreLength_ = 0;
  int phonemeCount_ = 0;
  float strength_;
  std::string name_;
  int leftContextCount_ = 0;
  int innerSlotCount_ = 0;
  int rightContextCount_ = 0;
  std::vector<RuleContext> slots_;
  const Language& language_;
};

}  // namespace velm

#endif  // VELM_GPC_GPC_RULE_H_
