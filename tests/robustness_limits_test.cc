// Limits that keep memory bounded whatever the input: velmld's line reader
// hands out a line longer than its limit empty, in every position of its
// buffer, and goes on with the next line unchanged.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "lexdecision/decider.h"
#include "lexdecision/decision.h"
#include "lexdecision/line_reader.h"

namespace velmld {
namespace {

std::vector<std::string> readAll(const std::string& text) {
  std::istringstream in(text);
  LineReader reader(in);
  std::vector<std::string> lines;
  for (std::string_view line; reader.next(line);) lines.emplace_back(line);
  return lines;
}

TEST(LineReaderLimit, OverlongLinesComeOutEmptyAndTheRestIsKept) {
  std::string atLimit(kMaxLineLength, 'a');
  std::string beyond(kMaxLineLength + 1, 'b');
  std::string huge(5 * kMaxLineLength + 7, 'c');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {atLimit + "\nnext\n", {atLimit, "next"}},
      {beyond + "\nnext\n", {"", "next"}},
      {"first\n" + huge + "\nnext", {"first", "", "next"}},
      {"first\n" + huge, {"first", ""}},
      {std::string(1000, 'x') + "\n" + beyond + "\n" + beyond + "\n", {std::string(1000, 'x'), "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(readAll(c.text), c.lines) << c.text.size();
}

TEST(LineReaderLimit, AnOverlongLineDoesNotStopTheDecision) {
  std::string stream = "; header\n" + std::string(3 * kMaxLineLength, 'z') + "\n" +
                       "Cycle1 VF0 0110 a\nCycle1 Orth 0.900000 a\n";
  std::istringstream in(stream);
  Decision decision = decide(in, DecisionOptions{});
  EXPECT_EQ(formatDecision(decision), "a YES 1 ENTRY-CRITERION neither-updated");
}

}  // namespace
}  // namespace velmld
