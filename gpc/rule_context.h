// RuleContext: one context slot of a rule: "." (any character) or a bracketed
// set "[...]" of letters, "\V" (any vowel) and "\C" (any non-vowel), negated by
// a "~" directly after the "[".
#ifndef VELM_GPC_RULE_CONTEXT_H_
#define VELM_GPC_RULE_CONTEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace velm {

struct RuleContext {
  bool negated = false;
  bool vowelClass = false;
  bool consonantClass = false;
  bool any = false;
  std::string letters;

  // Parses the slot that starts at `specification[start]` ("." or "[") and
  // returns the index just past it. Raises "Error parsing context " followed
  // by the specification from the "[" onwards for a "\" followed by anything
  // but "V" or "C", or a set without its "]".
  static RuleContext parse(std::string_view specification, size_t start, size_t& end);

  // Whether the slot accepts `c`; `isVowel` tells whether `c` is a vowel. The
  // consonant class accepts every non-vowel, the blank included.
  bool accepts(char c, bool isVowel) const {
    bool inSet = any || (vowelClass && isVowel) || (consonantClass && !isVowel) ||
                 letters.find(c) != std::string::npos;
    return inSet != negated;
  }
};

}  // namespace velm

#endif  // VELM_GPC_RULE_CONTEXT_H_
