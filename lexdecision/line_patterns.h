// Recognises the three kinds of line of an activation-level file that the
// decision reads. Each matcher accepts a whole line (without its line feed)
// exactly when the regular expression beside it, in ECMAScript syntax, matches
// the whole line, and returns the same groups as views into the line:
//
//   feature line      ^Cycle(\d+) VF\d+ [01]+ (\S)\s*$                    cycle, letter
//   orthographic entry ^Cycle(\d+) Orth ([-+]?\d*\.?\d+) (\S+)\s*$        cycle, value, text
//   orthographic total TO Cycle(\d+) ([-+]?\d*\.?\d+)\s*$                 cycle, value
//
// \d is 0-9 and \s is blank, tab, line feed, vertical tab, form feed and
// carriage return, as in the default locale; every other byte is \S.
// reference_patterns.h holds the same expressions for std::regex.
#ifndef VELMLD_LINE_PATTERNS_H
#define VELMLD_LINE_PATTERNS_H

#include <string_view>

namespace velmld {

enum class LineKind { None, Feature, Entry, Total };

struct LineMatch {
  LineKind kind = LineKind::None;
  std::string_view cycle;  // the digits of the cycle
  std::string_view value;  // entry: activation; total: total activation
  std::string_view text;   // feature: the one letter; entry: the spelling
};

// Tries the feature, entry and total patterns in that order; kind None when
// the line is none of them.
LineMatch matchLine(std::string_view line);

}  // namespace velmld

#endif
