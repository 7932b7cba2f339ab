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

#include <cstdint>
#include <string_view>

#include "lexdecision/byte_words.h"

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

// The lines that quickCycleDigits and mayMatch read as words: every line of
// an activation-level file but some of its comments.
constexpr std::size_t kQuickLineLength = 16;

// For a line of kQuickLineLength bytes or more: -1 when it does not start
// with "Cycle", else the number of digits that follow (0 to 7), or 8 for
// eight or more.
inline int quickCycleDigits(const char* line) {
  if ((loadWord(line) & kFirstBytes<5>) != wordOf("Cycle")) return -1;
  uint64_t ends = markNonDigits(loadWord(line + 5));
  return ends == 0 ? 8 : firstMarked(ends);
}

// A quick look at the first bytes of a line, cheaper than matchLine: false
// for most of the lines that no pattern takes ("Cycle12 L0 ...",
// "TL Cycle12 ..."), true for every line that one does.
inline bool mayMatch(std::string_view line) {
  if (line.size() < kQuickLineLength) return true;
  int digits = quickCycleDigits(line.data());
  if (digits < 0) return loadWord(line.data()) == wordOf("TO Cycle");
  if (digits == 0 || digits == 8) return digits == 8;
  char kind = line[6 + digits];  // feature lines go on with "VF", entry lines with "Orth"
  return line[5 + digits] == ' ' && (kind == 'V' || kind == 'O');
}

}  // namespace velmld

#endif
