// velmcsv and velmplot on hostile input: a line beyond the reader's limit is
// refused by its number before it is held whole (a file without a line feed
// once took gigabytes), and a message quotes at most 80 bytes of the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/line_input.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace {

using velm::testing::ProgramOutcome;
using velm::testing::ProgramSettings;
using velm::testing::runProgram;
using velm::testing::TempDirectory;

const std::string kActsHeader = "; VELM-SEM 1.2.1.3 Activation Levels File\n";
const std::string kRTHeader = "; VELM-SEM 1.2.1.3 Reaction Times File\n";
const std::string kStatsHeader = "; VELM-SEM 1.2.1.3 Result Statistics File\n";

struct InputCase {
  std::string tool;  // velmcsv or velmplot
  std::string text;
  std::string message;  // after "TOOL: FILE:"
};

// Runs the tool on the text as a file (named FILE in messages) and checks
// the one line it writes to standard error.
void expectRefused(const InputCase& c) {
  TempDirectory directory;
  std::string input = directory.write("in", c.text);
  std::string binary = c.tool == "velmcsv" ? VELMCSV_BINARY : VELMPLOT_BINARY;
  ProgramOutcome outcome = runProgram(binary, {"-o", directory.file("out"), input});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, c.tool + ": " + input + ":" + c.message + "\n");
  EXPECT_EQ(runProgram("/bin/ls", {directory.path()}).out, "in\n") << "no output is left";
}

TEST(AnalysisInputLimits, ALineBeyondTheLimitIsRefusedByItsNumber) {
  const std::string tooLong(analysis::kMaxLineLength + 1, 'x');
  const std::string refused = ": a line longer than 1048576 bytes, which velm never writes";
  const std::vector<InputCase> cases = {
      {"velmplot", tooLong, "1" + refused},
      {"velmplot", "; " + tooLong + "\n", "1" + refused},
      {"velmplot", "Cycle1 Orth 0.5 cat\n" + tooLong + "\nCycle2 Orth 0.6 cat\n", "2" + refused},
      {"velmcsv", tooLong, "1" + refused},
      {"velmcsv", kActsHeader + tooLong, "2" + refused},
      {"velmcsv", kRTHeader + "; " + tooLong + "\n", "2" + refused},
      {"velmcsv", kStatsHeader + "\n" + tooLong, "3" + refused},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.tool + " " + c.message);
    expectRefused(c);
  }
  // Standard input is read the same way.
  ProgramSettings settings;
  settings.input = kActsHeader + tooLong;
  ProgramOutcome outcome = runProgram(VELMCSV_BINARY, {"-"}, settings);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "velmcsv: standard input:2" + refused + "\n");
}

TEST(AnalysisInputLimits, MessagesQuoteAtMostEightyBytesOfTheInput) {
  auto longText = [](char c) { return std::string(200, c); };
  auto quoted = [](char c) { return std::string(80, c) + "..."; };
  const std::vector<InputCase> cases = {
      {"velmcsv", kActsHeader + longText('x'),
       "2: not a line of an activation-level file: " + quoted('x')},
      {"velmcsv", kRTHeader + longText('x'),
       "2: not a result line of a reaction-time file: " + quoted('x')},
      {"velmcsv", kStatsHeader + "Category: a\nCorrect: " + longText('y') + "\n",
       "3: not a number: " + quoted('y')},
      {"velmcsv", kStatsHeader + longText('z') + "\nx\n",
       "2: not a line of a statistics table: " + quoted('z')},
      {"velmplot", longText('x'), "1: not a line of an activation-level file: " + quoted('x')},
      {"velmplot", "Cycle1 " + longText('Q') + " 0.5 q\n",
       "1: unknown kind of cycle line: " + quoted('Q')},
      {"velmplot", "Cycle1 Orth " + longText('a') + " cat\n",
       "1: not an activation: " + quoted('a')},
      // Input of 80 bytes or less is quoted whole.
      {"velmplot", std::string(80, 'x'), "1: not a line of an activation-level file: " +
                                             std::string(80, 'x')},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.tool + " " + c.message.substr(0, 40));
    expectRefused(c);
  }
}

}  // namespace
