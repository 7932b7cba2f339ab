/*
 * Turns the text of one slot into a RuleContext in a single left-to-right scan, setting end only
 * on success so that the caller can go on from there.
 */
#include "gpc/rule_context.h"

#include "common/error.h"

namespace velm {

RuleContext RuleContext::parse(std::string_view specification, size_t start, size_t& end) {
  RuleContext slot;
  if (specification[start] == '.') {
    slot.any = true;
    end = start + 1;
    return slot;
  }
  auto fail = [&]() {
    return Error("Error parsing context " + std::string(specification.substr(start)));
  };
  size_t i = start + 1;
  if (i < specification.size() && specification[i] == '~') {
    slot.negated = true;
    ++i;
  }
  // "[~a\V]" gives negated, letters "a" and vowelClass. A "~" after the first place is an ordinary
  // letter. "[]" passes and accepts nothing, "[~]" everything.
  for (; i < specification.size() && specification[i] != ']'; ++i) {
    char c = specification[i];
    if (c != '\\') {
      slot.letters.push_back(c);
      continue;
    }
    char next = i + 1 < specification.size() ? specification[i + 1] : '\0';
    if (next == 'V') {
      slot.vowelClass = true;
    } else if (next == 'C') {
      slot.consonantClass = true;
    } else {
      throw fail();
    }
    ++i;
  }
  if (i >= specification.size()) throw fail();
  end = i + 1;
  return slot;
}

}  // namespace velm
