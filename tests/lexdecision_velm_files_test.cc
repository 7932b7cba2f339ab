// velmld on activation files that velm itself wrote: the formats of the two
// programs must meet, so a word is accepted and a nonword rejected, and a file
// decides the same whether named or read from standard input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace velm::testing {
namespace {

using velm::testing::readFile;

class VelmFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(std::string(SOURCE_DIR) + "/Languages",
                                              directory_.file("Languages"));
  }

  // Simulates `word` with the default language and returns its .acts path.
  std::string simulate(const std::string& word) {
    ProgramOutcome run = runProgram(VELM_BINARY, {"-q", "-a", word}, settings());
    EXPECT_EQ(run.status, 0) << run.err;
    return word + ".velm/" + word + ".acts";
  }

  ProgramSettings settings(const std::string& input = "") const {
    ProgramSettings s;
    s.directory = directory_.path();
    s.home = directory_.path();
    s.input = input;
    return s;
  }

  TempDirectory directory_;
};

TEST_F(VelmFiles, WordIsAcceptedAndNonwordRejected) {
  std::string word = simulate("cat");
  std::string nonword = simulate("blint");
  ProgramOutcome decided = runProgram(VELMLD_BINARY, {word, nonword}, settings());
  ASSERT_EQ(decided.status, 0) << decided.err;
  std::istringstream lines(decided.out);
  std::string file, orthography, decision;
  lines >> file >> orthography >> decision;
  EXPECT_EQ(file, word);
  EXPECT_EQ(orthography, "cat");
  EXPECT_EQ(decision, "YES") << decided.out;
  lines.ignore(1000, '\n');
  lines >> file >> orthography >> decision;
  EXPECT_EQ(file, nonword);
  EXPECT_EQ(orthography, "blint");
  EXPECT_EQ(decision, "NO") << decided.out;
}

TEST_F(VelmFiles, StandardInputDecidesLikeTheNamedFile) {
  std::string acts = simulate("cat");
  ProgramOutcome named = runProgram(VELMLD_BINARY, {acts}, settings());
  ProgramOutcome piped =
      runProgram(VELMLD_BINARY, {}, settings(readFile(directory_.file(acts))));
  ASSERT_EQ(named.status, 0);
  ASSERT_EQ(piped.status, 0);
  // The named form starts with the file name; the rest of the line is equal.
  ASSERT_EQ(named.out.rfind(acts + " ", 0), 0u) << named.out;
  EXPECT_EQ(named.out.substr(acts.size() + 1), piped.out);
}

}  // namespace
}  // namespace velm::testing
