/*
 * Tries three whole-line regular expressions in turn and returns the first that fits, with its
 * groups as views into the line rather than copies.
 */
#include "lexdecision/reference_patterns.h"

#include <regex>

namespace velmld {

namespace {

using LineResults = std::match_results<std::string_view::const_iterator>;

std::string_view group(std::string_view line, const LineResults& found, int index) {
  // The iterators become an offset into line, so the view shares its storage and must not outlive
  // it.
  return line.substr(found[index].first - line.begin(), found[index].length());
}

}  // namespace

LineMatch matchLineWithRegex(std::string_view line) {
  // Static, so each expression is compiled once, on the first call.
  static const std::regex feature(R"(^Cycle(\d+) VF\d+ [01]+ (\S)\s*$)");
  static const std::regex entry(R"(^Cycle(\d+) Orth ([-+]?\d*\.?\d+) (\S+)\s*$)");
  static const std::regex total(R"(TO Cycle(\d+) ([-+]?\d*\.?\d+)\s*$)");
  LineResults found;
  LineMatch match;
  if (std::regex_match(line.begin(), line.end(), found, feature)) {
    match.kind = LineKind::Feature;
    match.text = group(line, found, 2);
  } else if (std::regex_match(line.begin(), line.end(), found, entry)) {
    match.kind = LineKind::Entry;
    match.value = group(line, found, 2);
    match.text = group(line, found, 3);
  } else if (std::regex_match(line.begin(), line.end(), found, total)) {
    match.kind = LineKind::Total;
    match.value = group(line, found, 2);
  } else {
    return match;
  }
  // Group 1 is the cycle in all three expressions, so "Cycle12 VF3 01 a" gives cycle 12 here.
  match.cycle = group(line, found, 1);
  return match;
}

}  // namespace velmld
