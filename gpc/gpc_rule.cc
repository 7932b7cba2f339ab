/*
 * Turns the text of a rule into a core of literal letters and inner slots with context slots on
 * either side, and tests and applies it at a position of a string. The constructor stores all
 * slots in reading order, and matchesAt uses them up in that order. A position p is that of the
 * first core letter, so left context lies before it. apply does not test the match again; GPCRoute
 * calls it only after matches() has accepted the position.
 */
#include "gpc/gpc_rule.h"

#include "common/error.h"
#include "common/format.h"
#include "language/language.h"

namespace velm {

namespace {

constexpr size_t kNone = std::string_view::npos;

// Finds the first and the last literal letter of `specification`: characters
// outside brackets other than ".", "[" and "]". Both are kNone when there is
// none.
void findLiteralBounds(std::string_view specification, size_t& first, size_t& last) {
  first = last = kNone;
  bool insideBrackets = false;
  for (size_t i = 0; i < specification.size(); ++i) {
    char c = specification[i];
    if (insideBrackets) {
      if (c == ']') insideBrackets = false;
    } else if (c == '[') {
      insideBrackets = true;
    } else if (c != '.' && c != ']') {
      if (first == kNone) first = i;
      last = i;
    }
  }
}

bool isValidUsage(char usage) {
  return usage == 'b' || usage == 'm' || usage == 'e' || usage == 'A';
}

}  // namespace

GPCRule::GPCRule(const Language& language, std::string_view specification,
                 std::string_view output, float strength, char usage, bool isProtected)
    : GPCRule(language, specification, output, strength, usage, isProtected, "") {}

GPCRule::GPCRule(const Language& language, std::string_view specification,
                 std::string_view output, float strength, char usage, bool isProtected,
                 std::string_view namePrefix)
    : output_(output),
      usage_(usage),
      protected_(isProtected),
      phonemeCount_(output == "*" ? 0 : static_cast<int>(output.size())),
      strength_(strength),
      language_(language) {
  if (!isValidUsage(usage)) throw Error(formatMessage("Invalid GPC rule usage value %c", usage));
  parseSpecification(specification);
  name_.append("(").append(namePrefix).append(1, usage).append(")");
  name_.append(specification).append("->").append(output_);
}

void GPCRule::apply(int p, const std::vector<float>& letterActivations, std::string& written,
                    std::vector<float>& activations, RuleBits& protection,
                    RuleBits& consumed) const {
  float activation = coreActivation(p, letterActivations);
  // Letters under inner slots stay unconsumed for other rules: a core "a.e" applied at 1 marks
  // letters 1 and 3 and leaves 2.
  for (int j = 0; j < coreLength_; ++j) {
    if (core_[j] != '.') consumed[p + j] = 1;
  }
  // An output of "*" has a count of 0: the letters are consumed but no phoneme is written.
  for (int k = 0; k < phonemeCount_; ++k) {
    written.push_back(output_[k]);
    activations.push_back(activation);
    protection.push_back(protected_ ? 1 : 0);
  }
}

bool GPCRule::appliesAt(std::string_view s, int p, bool complete) const {
  // Trailing blanks do not count as part of the word: for "cat++" d becomes 3.
  int d = static_cast<int>(s.size());
  while (d > 0 && s[d - 1] == '+') --d;
  int end = p + coreLength_ + rightContextCount_;
  if (end > d || p - leftContextCount_ < 0) return false;
  switch (usage_) {
    case 'b':
      return p == leftContextCount_;
    case 'e':
      // Until the input is complete, more letters may follow, so the end is not yet known.
      return p != 0 && complete && end == d;
    case 'm':
      // Once the input is complete, a core that ends the word is refused, unless it has inner
      // slots: a core "t" at 2 in "cat" matches only while the input is incomplete.
      return p != 0 && !(complete && p + coreLength_ == d && innerSlotCount_ == 0);
    default:
      return true;
  }
}

bool GPCRule::matchesAt(std::string_view s, int p, const RuleBits* consumed) const {
  int start = p - leftContextCount_;
  int end = p + coreLength_ + rightContextCount_;
  if (start < 0 || end > static_cast<int>(s.size())) return false;
  auto slot = slots_.begin();
  // Each call uses up one slot, so the three loops below must run in the order left, core, right.
  auto slotAccepts = [&](char c) {
    bool accepted = slot->accepts(c, isVowel(c));
    ++slot;
    return accepted;
  };
  for (int i = start; i < p; ++i) {
    if (!slotAccepts(s[i])) return false;
  }
  for (int j = 0; j < coreLength_; ++j) {
    char c = s[p + j];
    // Only literal letters must be unconsumed; slots may look at letters that another rule has
    // already translated.
    if (core_[j] == '.') {
      if (!slotAccepts(c)) return false;
    } else if (c != core_[j] || (consumed != nullptr && (*consumed)[p + j] != 0)) {
      return false;
    }
  }
  for (int i = p + coreLength_; i < end; ++i) {
    if (!slotAccepts(s[i])) return false;
  }
  return true;
}

bool GPCRule::isVowel(char c) const { return language_.isVowelLetter(c); }

float GPCRule::coreActivation(int p, const std::vector<float>& letterActivations) const {
  float sum = 0.0f;
  int count = 0;
  for (int j = 0; j < coreLength_; ++j) {
    if (core_[j] == '.') continue;
    sum += letterActivations[p + j];
    ++count;
  }
  // With strength 0.5 and literal letters at 0.2 and 0.6 the result is 0.2. The parser demands a
  // literal letter, so count is not 0.
  return strength_ * (sum / count);
}

// Splits the specification into left slots, core (literal letters and inner
// slots) and right slots, checking the bracket syntax on the way.
void GPCRule::parseSpecification(std::string_view specification) {
  size_t first, last;
  findLiteralBounds(specification, first, last);
  if (first == kNone) {
    throw Error("No non-context data in context sensitive GPC rule: " +
                std::string(specification));
  }
  auto syntaxError = [&]() {
    return Error("Error parsing GPC rule: " + std::string(specification));
  };
  bool insideBrackets = false;
  for (size_t i = 0; i < specification.size(); ++i) {
    char c = specification[i];
    if (c == '.' || c == '[') {
      if (insideBrackets) throw syntaxError();
      // The place of a slot relative to the literal letters decides its kind: in "[ab]c.d" the
      // literals run from 4 to 6, so the bracket is left context, the dot is an inner slot and the
      // core is "c.d".
      if (i < first) {
        ++leftContextCount_;
      } else if (i < last) {
        ++innerSlotCount_;
        core_.push_back('.');
      } else {
        ++rightContextCount_;
      }
      size_t end;
      slots_.push_back(RuleContext::parse(specification, i, end));
      // The loop still walks through the characters in the bracket; this flag keeps them out of
      // the core.
      insideBrackets = c == '[';
    } else if (c == ']') {
      if (!insideBrackets) throw syntaxError();
      insideBrackets = false;
    } else if (c == '~') {
      // Being inside brackets means a "[" came earlier, so i - 1 is a valid index here.
      if (!insideBrackets || specification[i - 1] != '[') throw syntaxError();
    } else if (!insideBrackets) {
      core_.push_back(c);
    }
  }
  coreLength_ = static_cast<int>(core_.size());
}

}  // namespace velm
