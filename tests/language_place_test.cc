// Where velm finds its language, through the built and the installed
// program: from any working directory (the languages beside the program),
// through VELM_LANGUAGES, with an absolute -l, and once installed with
// `cmake --install` under a prefix of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace velm {
namespace {

namespace fs = std::filesystem;
using testing::ProgramOutcome;
using testing::ProgramSettings;
using testing::runProgram;
using testing::TempDirectory;

constexpr const char* kCatLine = "cat k@t ";

ProgramOutcome velmIn(const std::string& program, const std::string& directory,
                      std::vector<std::string> arguments) {
  ProgramSettings settings;
  settings.directory = directory;
  settings.home = directory;
  arguments.insert(arguments.begin(), {"-q", "--nofiles"});
  return runProgram(program, arguments, settings);
}

TEST(LanguagePlace, IsFoundFromAnyDirectoryThroughTheEnvironmentAndByPath) {
  TempDirectory elsewhere;
  // The checkout's languages, beside the built program.
  ProgramOutcome beside = velmIn(VELM_BINARY, elsewhere.path(), {"cat"});
  EXPECT_EQ(beside.out.rfind(kCatLine, 0), 0u) << beside.err;
  // An absolute -l, and a relative one with a "/".
  std::string tiny = std::string(TEST_DATA_DIR) + "/tiny";
  ProgramOutcome absolute = velmIn(VELM_BINARY, elsewhere.path(), {"-l", tiny, "cat"});
  EXPECT_EQ(absolute.out.rfind("cat kat ", 0), 0u) << absolute.err;
  fs::create_directory_symlink(TEST_DATA_DIR, elsewhere.file("data-link"));
  ProgramOutcome relative = velmIn(VELM_BINARY, elsewhere.path(), {"-l", "data-link/tiny", "cat"});
  EXPECT_EQ(relative.out.rfind("cat kat ", 0), 0u) << relative.err;
  // VELM_LANGUAGES names a folder of languages.
  setenv("VELM_LANGUAGES", TEST_DATA_DIR, 1);
  ProgramOutcome environment = velmIn(VELM_BINARY, elsewhere.path(), {"-l", "tiny", "cat"});
  unsetenv("VELM_LANGUAGES");
  EXPECT_EQ(environment.out.rfind("cat kat ", 0), 0u) << environment.err;
}

TEST(LanguagePlace, InstalledProgramFindsTheLanguagesItsPrefixHolds) {
  TempDirectory prefix;
  std::string build = fs::path(VELM_BINARY).parent_path().string();
  ProgramOutcome install = runProgram(
      "/usr/bin/env", {"cmake", "--install", build, "--prefix", prefix.path()}, {});
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  EXPECT_TRUE(fs::exists(prefix.file("lib/velm/languages/english-sem-1.1.7.1/letters")));
  TempDirectory elsewhere;
  ProgramOutcome installed = velmIn(prefix.file("bin/velm"), elsewhere.path(), {"cat"});
  EXPECT_EQ(installed.out.rfind(kCatLine, 0), 0u) << installed.err;
}

}  // namespace
}  // namespace velm
