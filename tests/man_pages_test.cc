// The man pages: `cmake --install` puts one for each program under
// PREFIX/share/man/man1, and `man -l` renders each with its name, the
// program's version and every long option of its --help.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace velm {
namespace {

namespace fs = std::filesystem;
using testing::ProgramOutcome;
using testing::runProgram;
using testing::TempDirectory;

// The long options ("--name") of a help text.
std::set<std::string> longOptions(const std::string& help) {
  std::set<std::string> options;
  std::regex option("(^|[\\s,\\[])(--[a-z][a-z-]*)");
  for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
    options.insert((*it)[2]);
  }
  return options;
}

TEST(ManPages, AreInstalledAndRenderEachProgramsNameVersionAndOptions) {
#ifndef MAN_PAGES_BUILT
  GTEST_SKIP() << "help2man was not found when the build was configured: no man pages";
#else
  TempDirectory prefix;
  std::string build = fs::path(VELM_BINARY).parent_path().string();
  ProgramOutcome install = runProgram(
      "/usr/bin/env", {"cmake", "--install", build, "--prefix", prefix.path()}, {});
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  struct Case {
    const char* program;
    const char* name;  // the NAME line's description begins so
  } cases[] = {
      {"velm", "read letter strings aloud"},
      {"velmld", "lexical decisions"},
      {"velmplot", "draw an activation-level file"},
      {"velmcsv", "turn result files of velm"},
      {"velmmerge", "merge the shards"},
#ifdef VELMVIEW_BUILT
      {"velmview", "watch a word being read"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    std::string page = prefix.file(std::string("share/man/man1/") + c.program + ".1");
    ASSERT_TRUE(fs::exists(page));
    ProgramOutcome rendered = runProgram(
        "/usr/bin/env", {"LC_ALL=C", "MANWIDTH=200", "man", "-l", page}, {});
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    EXPECT_NE(rendered.out.find(std::string(c.program) + " - " + c.name), std::string::npos)
        << rendered.out;
    std::string binary = build + "/" + c.program;
    std::string version = runProgram(binary, {"--version"}, {}).out;
    std::smatch number;
    ASSERT_TRUE(std::regex_search(version, number, std::regex("[0-9]+(\\.[0-9]+)+")));
    EXPECT_NE(rendered.out.find(number.str()), std::string::npos);
    for (const std::string& option : longOptions(runProgram(binary, {"--help"}, {}).out)) {
      EXPECT_NE(rendered.out.find(option), std::string::npos) << option;
    }
  }
#endif
}

// Every program answers --help with its usage first and --version with one
// line, both on standard output with status 0.
TEST(ManPages, EveryProgramAnswersHelpAndVersion) {
  std::string build = fs::path(VELM_BINARY).parent_path().string();
  struct Case {
    const char* program;
    const char* usage;    // the usage line of --help
    const char* version;  // the --version output
  } cases[] = {
      {"velm", "Usage: ", "VELM-SEM 1.2.1.3\n"},
      {"velmld", "usage: velmld [options] [<file>...]", "velmld version 1.0.1\n"},
      {"velmplot", "Usage: velmplot [OPTION]... FILE", "velmplot version 1.2.1.3\n"},
      {"velmcsv", "Usage: velmcsv [OPTION]... FILE...", "velmcsv version 1.2.1.3\n"},
      {"velmmerge", "Usage: velmmerge OUT DIR...", "velmmerge version 1.2.1.3\n"},
#ifdef VELMVIEW_BUILT
      {"velmview", "Usage: velmview [OPTION]...", "velmview version 1.2.1.3\n"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ProgramOutcome help = runProgram(build + "/" + c.program, {"--help"}, {});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(("\n" + help.out).find(std::string("\n") + c.usage), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    ProgramOutcome version = runProgram(build + "/" + c.program, {"--version"}, {});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, c.version);
    EXPECT_EQ(version.err, "");
  }
}

}  // namespace
}  // namespace velm
