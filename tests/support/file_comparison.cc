/*
 * Compares texts, and maps from name to content, and builds a bounded failure message. sameFiles
 * sorts the names into missing, unexpected and differing, then describes the differing ones
 * through firstDifference, which sameText uses as well. The limits on names and on line length
 * keep the message readable for large inputs.
 */
#include "tests/support/file_comparison.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace velm::testing {

namespace {

// The most names of each kind (missing, unexpected, differing) a failure lists.
constexpr size_t kShownNames = 10;

// An unterminated last line counts too: "a\nb" and "a\nb\n" both have 2 lines, an empty text has
// 0.
size_t lineCount(std::string_view text) {
  size_t lines = std::count(text.begin(), text.end(), '\n');
  return lines + (!text.empty() && text.back() != '\n');
}

// The line of `text` that starts at `start`, in quotes and cut to
// kShownLineLength characters; "(end of file)" when the text ends before it.
std::string shownLine(std::string_view text, size_t start) {
  if (start >= text.size()) return "(end of file)";
  // On a last line without a line feed, find gives npos; npos - start is still no less than what
  // remains, so substr takes the rest.
  std::string_view line = text.substr(start, text.find('\n', start) - start);
  std::string shown(1, '"');
  shown.append(line.substr(0, kShownLineLength));
  shown.push_back('"');
  if (line.size() > kShownLineLength) shown += " (" + std::to_string(line.size()) + " characters)";
  return shown;
}

// The first line where `actual` and `expected` part, with the sizes of both.
std::string firstDifference(const std::string& actual, const std::string& expected) {
  // The four-iterator form stops at the shorter text's end, so when one text is a prefix of the
  // other, `at` is the shorter length.
  size_t at = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first -
              actual.begin();
  // Looks back from the character before the difference; at 0 there is none, and at - 1 would
  // wrap. For "a\nbc" against "a\nbd", `at` is 3, the line feed is at 1, lineStart is 2 and the
  // line number is 2.
  size_t newline = at == 0 ? std::string::npos : actual.rfind('\n', at - 1);
  size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
  size_t lineNumber = std::count(actual.begin(), actual.begin() + lineStart, '\n') + 1;
  // Both texts agree before `at`, so lineStart begins the same line in each.
  return "differs at line " + std::to_string(lineNumber) + " (" + std::to_string(lineCount(actual)) +
         " lines, " + std::to_string(actual.size()) + " bytes; expected " +
         std::to_string(lineCount(expected)) + " lines, " + std::to_string(expected.size()) +
         " bytes)\n  actual:   " + shownLine(actual, lineStart) +
         "\n  expected: " + shownLine(expected, lineStart) + "\n";
}

void listNames(const char* what, const std::vector<std::string>& names,
               ::testing::AssertionResult& result) {
  if (names.empty()) return;
  result << what << " (" << names.size() << "):";
  for (size_t i = 0; i < names.size() && i < kShownNames; ++i) result << " " << names[i];
  if (names.size() > kShownNames) result << " ...";
  result << "\n";
}

}  // namespace

::testing::AssertionResult sameText(const std::string& name, const std::string& actual,
                                    const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << " " << firstDifference(actual, expected);
}

::testing::AssertionResult sameFiles(const std::map<std::string, std::string>& actual,
                                     const std::map<std::string, std::string>& expected) {
  std::vector<std::string> missing, unexpected, differing;
  for (const auto& [name, text] : expected) {
    if (!actual.contains(name)) missing.push_back(name);
  }
  // Names absent here were collected above; this pass finds the extra ones and compares contents
  // where both maps have the name.
  for (const auto& [name, text] : actual) {
    auto other = expected.find(name);
    if (other == expected.end()) {
      unexpected.push_back(name);
    } else if (text != other->second) {
      differing.push_back(name);
    }
  }
  if (missing.empty() && unexpected.empty() && differing.empty())
    return ::testing::AssertionSuccess();
  ::testing::AssertionResult result = ::testing::AssertionFailure();
  listNames("missing files", missing, result);
  listNames("unexpected files", unexpected, result);
  for (size_t i = 0; i < differing.size() && i < kShownNames; ++i) {
    const std::string& name = differing[i];
    // Neither at() can throw, since a differing name was found in both maps.
    result << name << " " << firstDifference(actual.at(name), expected.at(name));
  }
  if (differing.size() > kShownNames)
    result << "and " << differing.size() - kShownNames << " more files differ\n";
  return result;
}

}  // namespace velm::testing
