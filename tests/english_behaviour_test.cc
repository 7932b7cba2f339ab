// velm on the default English language at its default parameters: the
// screen lines of a few words and nonwords, so that a change to the rules or
// the parameters that alters how they are read shows here, and the word's
// meaning becoming active while it is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace velm {
namespace {

using testing::ProgramOutcome;
using testing::ProgramSettings;
using testing::runProgram;
using testing::TempDirectory;

// Runs velm in `directory`, where Languages/ holds the English language, with
// HOME in a fresh directory so that no defaults file of the user applies.
ProgramOutcome velmIn(const std::string& directory, const std::vector<std::string>& arguments) {
  static const TempDirectory home;
  ProgramSettings settings;
  settings.directory = directory;
  settings.home = home.path();
  return runProgram(VELM_BINARY, arguments, settings);
}

struct ReadingCase {
  const char* kind;
  std::vector<std::string> arguments;
  const char* out;
};

void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.kind; }

class EnglishReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(EnglishReading, PrintsTheExpectedScreenLines) {
  std::vector<std::string> arguments = {"-q", "--nofiles"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  ProgramOutcome run = velmIn(SOURCE_DIR, arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, GetParam().out);
}

// The lexical route names a frequent word fast; an exception word of low
// frequency is named correctly against its rule pronunciation (pInt), but
// later; the rule route alone names a nonword, later still, also one of
// eight letters that leaves no blank after it on the letter layer. A semantic
// target related to the word (soup for broth) speeds its naming, an
// unrelated one (smears) slows it.
INSTANTIATE_TEST_SUITE_P(
    AtTheDefaults, EnglishReading,
    ::testing::Values(
        ReadingCase{"high-frequency regular word", {"back"}, "back b@k 55 NAMED CORRECT\n"},
        ReadingCase{"low-frequency exception word", {"pint"}, "pint pYnt 84 NAMED CORRECT\n"},
        ReadingCase{"nonword", {"floob"}, "floob flub 142 NAMED CORRECT\n"},
        ReadingCase{"nonword filling the letter layer",
                    {"straints"},
                    "straints strents 151 NAMED CORRECT\n"},
        ReadingCase{"pseudohomophone", {"brane"}, "brane bren 158 NAMED CORRECT\n"},
        ReadingCase{"word without semantic target", {"broth"}, "broth braT 73 NAMED CORRECT\n"},
        ReadingCase{"related semantic target",
                    {"-T", "soup", "broth"},
                    "Semantics external excitation target set to soup-sup\n"
                    "broth braT 65 NAMED CORRECT\n"},
        ReadingCase{"unrelated semantic target",
                    {"-T", "smears", "broth"},
                    "Semantics external excitation target set to smears-smIrz\n"
                    "broth braT 75 NAMED CORRECT\n"}));

// The activations of the semantic units on the "SEM" lines of the last
// cycle of an activation file ("CycleN SEM activation unit").
std::map<std::string, double> lastSemanticActivations(const std::string& path) {
  std::ifstream in(path);
  std::string line, lastCycle;
  std::map<std::string, double> activations;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string cycle, layer, name;
    double value = 0;
    if (!(fields >> cycle >> layer >> value >> name) || layer != "SEM") continue;
    if (cycle != lastCycle) activations.clear();
    lastCycle = cycle;
    activations[name] = value;
  }
  return activations;
}

// When back is named its own meaning is the most active one, and clearly
// active (0.38 at the defaults, where back is named at cycle 55; it was
// 0.4 or more at the earlier defaults, which named it at cycle 60).
TEST(EnglishSemantics, TheWordsMeaningIsActiveWhenItIsNamed) {
  TempDirectory directory;
  std::filesystem::create_directory_symlink(std::string(SOURCE_DIR) + "/Languages",
                                            directory.file("Languages"));
  ProgramOutcome run = velmIn(directory.path(), {"-q", "-a", "back"});
  ASSERT_EQ(run.out, "Output directory: back.velm\nback b@k 55 NAMED CORRECT\n") << run.err;
  std::map<std::string, double> activations =
      lastSemanticActivations(directory.file("back.velm/back.acts"));
  ASSERT_EQ(activations.count("back-b@k"), 1u);
  EXPECT_GE(activations["back-b@k"], 0.35);
  for (const auto& [unit, activation] : activations)
    EXPECT_LE(activation, activations["back-b@k"]) << unit;
}

}  // namespace
}  // namespace velm
