// velm WORD [MAXCYCLES] end to end on the tiny language: the start-up steps
// of a simulation and the result line of the single stimulus.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/language_copy.h"
#include "tests/support/program_run.h"

namespace velm {
namespace {

using testing::LanguageCopy;
using testing::ProgramOutcome;
using testing::ProgramSettings;
using testing::runProgram;

// Each test owns a fresh LanguageCopy, and velm() starts the real binary on it as a separate
// process. The tests then compare the exit status, standard output and standard error kept in the
// ProgramOutcome.
class ProgramTest : public ::testing::Test {
 protected:
  // Runs velm in the directory that holds the copy, naming it "tiny".
  ProgramOutcome velm(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-l", "tiny"});
    ProgramSettings settings;
    // Cuts the path at its last slash, so /x/tiny gives /x, from where the name "tiny" leads to
    // the copy.
    settings.directory = copy_.path().substr(0, copy_.path().rfind('/'));
    settings.home = settings.directory;
    return runProgram(VELM_BINARY, arguments, settings);
  }

 private:
  LanguageCopy copy_;
};

TEST_F(ProgramTest, SimulatesTheWordAfterTheLanguageBlock) {
  ProgramOutcome run = velm({"--nofiles", "cat"});
  EXPECT_EQ(run.status, 0) << run.err;
  // rfind with position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(run.out.rfind("VELM-SEM 1.2.1.3\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nLanguage: Tiny\n- Version: 0.1\n"), std::string::npos);
  EXPECT_NE(run.out.find("- Visual Feature and Letter Layer units: 6 Phoneme Layer: 6\n"),
            std::string::npos);
  // The size check must come first and be fatal: with shorter output the unsigned subtraction
  // below would wrap and substr would throw.
  const std::string tail = "Results:\ncat kat 83 NAMED CORRECT\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail) << run.out;
}

TEST_F(ProgramTest, QuietPrintsOnlyTheResultLineAndRunsRepeat) {
  ProgramOutcome first = velm({"-q", "--nofiles", "CAT"});
  EXPECT_EQ(first.out, "cat kat 83 NAMED CORRECT\n");
  // A second process must reach the same cycle count, and the lower-case spelling must give the
  // same line as CAT.
  EXPECT_EQ(velm({"-q", "--nofiles", "cat"}).out, first.out);
}

struct LineCase {
  std::vector<std::string> arguments;
  const char* out;
};

// GoogleTest finds this through the namespace of LineCase and uses it to show a failing row, so
// {"cat", "1"} appears as "cat 1 ".
void PrintTo(const LineCase& c, std::ostream* out) {
  for (const std::string& argument : c.arguments) *out << argument << " ";
}

class ProgramLineTest : public ProgramTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ProgramLineTest, PrintsTheExpectedLines) {
  // The row's arguments come last, so {"cat", "1"} runs as -l tiny -q --nofiles cat 1.
  std::vector<std::string> arguments = {"-q", "--nofiles"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  ProgramOutcome run = velm(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, GetParam().out) << run.err;
}

// After one cycle no phoneme is put out yet, and the empty pronunciation leaves two spaces in "cat
// 1". With -c the run goes on past cycle 83 to the limit of 120. The numbers that -e adds at the
// end are matches, target length and mismatches: 3 3 0 for bas, 0 3 3 for the still silent bet.
// Parameter changes are listed with ActivationRate first although LetterNoise is given first.
INSTANTIATE_TEST_SUITE_P(
    Options, ProgramLineTest,
    ::testing::Values(
        LineCase{{"cat", "1"}, "cat  1 LOWAC WRONG\n"},
        LineCase{{"-c", "cat", "120"}, "cat kat 120 NAMED CORRECT\n"},
        LineCase{{"-e", "bass"}, "bass HETEROPHONIC bas PWORD 85 NAMED CORRECT bas 3 3 0\n"},
        LineCase{{"-e", "bet", "3"}, "bet NONWORD  PNONWORD 3 LOWAC WRONG bEt 0 3 3\n"},
        LineCase{{"-T", "None", "cat"}, "cat kat 83 NAMED CORRECT\n"},
        LineCase{{"-T", "SEA", "sea", "1"},
                 "Semantics external excitation target set to sea-si\nsea  1 LOWAC WRONG\n"},
        LineCase{{"-P", "LetterNoise", "0", "-P", "ActivationRate", "0.3", "cat", "1"},
                 "Parameter changes:\n- ActivationRate set to 0.3\n- LetterNoise set to 0\n"
                 "cat  1 LOWAC WRONG\n"}));

TEST_F(ProgramTest, TimingAppendsTheMilliseconds) {
  ProgramOutcome run = velm({"-q", "--nofiles", "-t", "cat"});
  EXPECT_EQ(run.out.rfind("cat kat 83 NAMED CORRECT (~", 0), 0u) << run.out;
  // The duration differs from run to run, so only the text around it is compared.
  EXPECT_EQ(run.out.substr(run.out.size() - 4), "ms)\n");
}

TEST_F(ProgramTest, UnknownSemanticTargetAndIllegalCharacterEndTheRun) {
  ProgramOutcome unknown = velm({"-q", "--nofiles", "-T", "nothing", "cat"});
  EXPECT_NE(unknown.err.find("VELM error: 'nothing' is not in the semantic system.\n"),
            std::string::npos)
      << unknown.err;
  // The bad target must stop the run before a result line is printed.
  EXPECT_EQ(unknown.out, "");
  ProgramOutcome illegal = velm({"-q", "--nofiles", "c!t"});
  EXPECT_NE(illegal.err.find("VELM error: illegal character '!' encountered in input 'c!t'.\n"),
            std::string::npos)
      << illegal.err;
}

// Messages show every byte and end with one full stop.
TEST_F(ProgramTest, MessagesShowUnprintableBytesAndEndWithOneFullStop) {
  // The first word ends in one two-byte UTF-8 character. The message names only its first byte as
  // illegal but shows both when it quotes the input.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ca\xc3\xa9", "VELM error: illegal character '\\xc3' encountered in input 'ca\\xc3\\xa9'.\n"},
      {"c\tt", "VELM error: illegal character '\\x09' encountered in input 'c\\x09t'.\n"},
  };
  for (const auto& [word, message] : cases) {
    ProgramOutcome run = velm({"-q", "--nofiles", word});
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
  // A message that ends with its own full stop gets no second one.
  ProgramOutcome missing = velm({"-q", "-b", "no-such-file"});
  EXPECT_NE(missing.err.find("VELM error: Batch file 'no-such-file' does not exist.\n"),
            std::string::npos)
      << missing.err;
}

TEST_F(ProgramTest, UnratedWordEndsWithStatusOneWhileImageabilityCounts) {
  ProgramOutcome run = velm({"-q", "--nofiles", "-P", "ImageabilityScale", "0.1", "tab"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Parameter changes:\n- ImageabilityScale set to 0.1\n");
  // Standard error is compared whole, so this message must stay free of an added full stop.
  EXPECT_EQ(run.err,
            "VELM error: tab has no imageability rating. Cannot simulate with\n"
            "ImageabilityScale > 0\n");
}

}  // namespace
}  // namespace velm
