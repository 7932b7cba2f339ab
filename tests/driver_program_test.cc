// The velm program run as a user runs it: usage text byte for byte, version,
// exit statuses, error reports on standard error and the defaults file. HOME
// and the working directory are a fresh directory for each run, so the
// tester's own ~/.velmdefaults plays no part.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace velm {
namespace {

using testing::ProgramOutcome;
using testing::TempDirectory;

// Serves both as the program to start and as the name that the usage text and error reports are
// expected to show.
const std::string kBinary = VELM_BINARY;
const std::string kBanner = "VELM-SEM 1.2.1.3\n";

// Labels a failed check with its command line. The quotes keep empty arguments and arguments with
// blanks visible.
std::string describe(const std::vector<std::string>& arguments) {
  std::string text = "velm";
  for (const std::string& argument : arguments) text += " '" + argument + "'";
  return text;
}

// The usage text with the invocation name in place of each "%s".
std::string expectedUsage() {
  // Binary mode keeps the bytes as stored, which the exact comparison needs. If the file cannot be
  // opened the result is empty, and the tab check in the usage test stops there.
  std::ifstream file(std::string(TEST_DATA_DIR) + "/driver/usage.txt", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::string usage = text.str();
  for (size_t at = usage.find("%s"); at != std::string::npos; at = usage.find("%s", at)) {
    usage.replace(at, 2, kBinary);
    // The search resumes after the inserted name, so a "%s" inside the path itself would not be
    // replaced again and the loop ends.
    at += kBinary.size();
  }
  return usage;
}

// Adds the prefix, the closing full stop and the help line, so callers pass the bare message, such
// as "No input word provided".
std::string errorReport(const std::string& message) {
  return "VELM error: " + message + ".\nType '" + kBinary + " -h' for help.\n";
}

// The framework builds a new fixture for each test, so home_ starts empty there, but runs within
// one test share it. A file written before run() is therefore seen by that run.
class VelmProgram : public ::testing::Test {
 protected:
  ProgramOutcome run(const std::vector<std::string>& arguments) {
    // The same directory is both working directory and HOME, and the program gets empty input.
    return testing::runProgram(kBinary, arguments, {home_.path(), home_.path(), ""});
  }
  TempDirectory home_;
};

TEST_F(VelmProgram, PrintsTheUsageTextByteForByte) {
  const std::string usage = expectedUsage();
  ASSERT_NE(usage.find("\t\tgive homophones"), std::string::npos) << "fixture lost its tabs";
  // Help takes effect as soon as it is reached: in {"-h", "-z"} the bad option is never looked at,
  // while the reverse order is an error in the test of error reports below. Options before -h,
  // even -q, do not change the text.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"-h"}, {"--help"}, {"-H"}, {"-hx"}, {"-q", "-h"}, {"-l", "other", "-m", "0.5", "-h"},
           {"-h", "-z"}}) {
    ProgramOutcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, 0) << describe(arguments);
    EXPECT_EQ(outcome.out, usage) << describe(arguments);
    EXPECT_EQ(outcome.err, "") << describe(arguments);
  }
}

TEST_F(VelmProgram, PrintsTheVersionLineAlone) {
  // The version also ends parsing at once, so the -z after it goes unreported, and -q does not
  // silence it.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--version"}, {"-q", "--version"}, {"--version", "-z"}}) {
    ProgramOutcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, 0) << describe(arguments);
    EXPECT_EQ(outcome.out, kBanner) << describe(arguments);
    EXPECT_EQ(outcome.err, "") << describe(arguments);
  }
}

TEST_F(VelmProgram, ReportsErrorsOnStandardErrorWithStatusOne) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // In {"word", "-q"} the -q stands after the input word and is taken as the maximum cycles value,
  // not as an option. The file "missing" is looked for in the working directory, which is empty
  // here.
  const std::vector<Case> cases = {
      {{"-z"}, "unrecognised option '-z'"},
      {{"-z", "-h"}, "unrecognised option '-z'"},
      {{}, "No input word provided"},
      {{"word", "-q"}, "Invalid maximum cycles value - -q"},
      {{"-S", "ActivationRate", "0.2", "0.5", "1", "w"},
       "the number of steps for ActivationRate must be at least 2"},
      {{"-o", "missing"}, "Cannot open missing: No such file or directory"},
  };
  for (const Case& c : cases) {
    ProgramOutcome outcome = run(c.arguments);
    EXPECT_EQ(outcome.status, 1) << describe(c.arguments);
    // None of these cases turns quiet mode on, so empty output shows that the fault is found
    // before the banner is printed.
    EXPECT_EQ(outcome.out, "") << describe(c.arguments);
    EXPECT_EQ(outcome.err, errorReport(c.message)) << describe(c.arguments);
  }
}

TEST_F(VelmProgram, PrintsTheBannerUnlessQuiet) {
  // rfind with position 0 can match only at the very start, so a result of 0 means that the output
  // begins with the banner.
  EXPECT_EQ(run({"cat"}).out.rfind(kBanner, 0), 0u);
  EXPECT_EQ(run({"-q", "cat"}).out.find("VELM-SEM"), std::string::npos);
  EXPECT_EQ(run({"--quiet", "cat"}).out.find("VELM-SEM"), std::string::npos);
}

TEST_F(VelmProgram, ReadsTheDefaultsFileFirstAndSaysSoEvenWhenQuiet) {
  std::string path = home_.write(".velmdefaults", "# quiet by default\n-q\n");
  ProgramOutcome outcome = run({"cat"});
  // The notice must come first in the output, although the file it reports has switched on quiet
  // mode, which the missing banner confirms.
  EXPECT_EQ(outcome.out.rfind("Parsed default options file '" + path + "'\n", 0), 0u)
      << outcome.out;
  EXPECT_EQ(outcome.out.find("VELM-SEM"), std::string::npos);
}

TEST_F(VelmProgram, LetsTheCommandLineReplaceTheDefaults) {
  // Both places give -l, and the command line is read after the defaults, so its value must be the
  // one named in the output.
  home_.write(".velmdefaults", "-l fromdefaults\n");
  ProgramOutcome outcome = run({"-l", "fromcommandline", "cat"});
  EXPECT_NE(outcome.out.find("'fromcommandline'"), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.out.find("'fromdefaults'"), std::string::npos) << outcome.out;
}

TEST_F(VelmProgram, CombinesModeOptionsOfTheDefaultsFileWithTheCommandLine) {
  // The batch file must exist, because -b with a missing file is an error of its own and would
  // hide the conflict tested here.
  std::string batch = home_.write("words", "cat\n");
  home_.write(".velmdefaults", "-b " + batch + "\n");
  ProgramOutcome outcome = run({"--reg"});
  EXPECT_EQ(outcome.status, 1);
  // Neither source is at fault alone: -b comes from the defaults file and --reg from the command
  // line, so the check has to see both together.
  EXPECT_EQ(outcome.err, errorReport("cannot use --reg with -b"));
}

TEST_F(VelmProgram, ReportsAFaultyDefaultsFileWithoutSayingItWasParsed) {
  // The 5 on the next line does not count as the argument of -x, so parsing the defaults fails
  // before the notice or the banner is printed.
  home_.write(".velmdefaults", "-x\n5\n");
  ProgramOutcome outcome = run({"cat"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, errorReport("option -x requires an argument"));
}

// The rule utilities take over after the language search and end the run.
TEST_F(VelmProgram, HandsRuleUtilityModesToTheirUtility) {
  // The working directory is the test data, where the "tiny" language is found, while HOME stays
  // the fresh directory so that no defaults file applies.
  testing::ProgramSettings inTestData{std::string(TEST_DATA_DIR), home_.path(), "cat\n# note\ntab\n"};
  ProgramOutcome regcheck = testing::runProgram(kBinary, {"-q", "-l", "tiny", "--regcheck"}, inTestData);
  EXPECT_EQ(regcheck.status, 0);
  EXPECT_EQ(regcheck.out, "regcheck is not yet implemented.\n");
  EXPECT_EQ(regcheck.err, "");

  ProgramOutcome reg = testing::runProgram(kBinary, {"-q", "-l", "tiny", "--reg"}, inTestData);
  EXPECT_EQ(reg.status, 0);
  EXPECT_EQ(reg.err, "");
  // Three lines go in and two come out, as "# note" is skipped as a comment. The -q matters: a
  // banner would add a line and displace "cat" from the start.
  ASSERT_EQ(std::count(reg.out.begin(), reg.out.end(), '\n'), 2) << reg.out;
  EXPECT_EQ(reg.out.rfind("cat", 0), 0u) << reg.out;
}

}  // namespace
}  // namespace velm
