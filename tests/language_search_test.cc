// findLanguage: the search path, its messages and its failures. Each test
// works in a fresh temporary directory with HOME pointing into it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/error.h"
#include "language/find_language.h"

namespace velm {
namespace {

namespace fs = std::filesystem;

// A language name no installed directory has.
constexpr const char* kName = "velm-search-test-language";

// Gives each test a new temporary tree that is both the working directory and the parent of HOME,
// so the relative candidates and the one under HOME resolve inside it. A test plants languages
// with makeLanguage(), runs search() and compares the returned path or message with the printed
// transcript. The working directory and HOME belong to the whole process: SetUp() saves them
// before changing them, and TearDown() puts them back, so two of these tests cannot run at once in
// one process.
class FindLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velm-search-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer;
    // `pattern` is the real path only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(root_);
    const char* home = getenv("HOME");
    // Copied before setenv, which may invalidate the pointer getenv gave. An empty optional means
    // HOME was unset, which TearDown() must restore differently from an empty value.
    if (home != nullptr) savedHome_ = home;
    // Only the variable is set; the folder itself exists only in tests that plant a language under
    // it.
    setenv("HOME", (root_ / "home").c_str(), 1);
  }

  void TearDown() override {
    // Leaves the tree before deleting it; from a deleted working directory the next SetUp() could
    // not read current_path().
    fs::current_path(previous_);
    if (savedHome_)
      setenv("HOME", savedHome_->c_str(), 1);
    else
      unsetenv("HOME");
    fs::remove_all(root_);
  }

  // Creates `directory` (relative to the working directory) with `file`.
  void makeLanguage(const fs::path& directory, const char* file = "letters") {
    // An absolute path works too. The temporary stream closes at the end of its statement, so the
    // file is complete before any search.
    fs::create_directories(directory);
    std::ofstream(directory / file) << "a V L 1\n";
  }

  // Runs the search and returns what it printed; `result` gets the path or
  // the error message.
  std::string search(bool quiet, std::string& result) {
    ::testing::internal::CaptureStdout();
    try {
      result = findLanguage(kName, quiet);
    } catch (const Error& error) {
      // The prefix tells a failure from a found path, since both come back through `result`.
      result = std::string("error: ") + error.what();
    }
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
  }

  std::string home() const { return (root_ / "home").string(); }
  // The directory above the test program's, where its languages would lie.
  static std::string beside() {
    // Follows the link to the running executable, then drops the file name and its folder:
    // /b/tests/t gives "/b/".
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path().string() + "/";
  }

  fs::path root_;
  fs::path previous_;
  std::optional<std::string> savedHome_;
};

TEST_F(FindLanguageTest, WorkingDirectoryComesFirst) {
  makeLanguage(kName);
  makeLanguage(fs::path("Languages") / kName);
  std::string result;
  EXPECT_EQ(search(true, result), "");
  EXPECT_EQ(result, std::string("./") + kName);
  // Both places hold the language, yet only one "Trying" line is printed: the first hit ends the
  // search.
  EXPECT_EQ(search(false, result), std::string("Searching for language '") + kName +
                                       "'...\nTrying './" + kName + "'...ok\n");
}

TEST_F(FindLanguageTest, DirectoryWithoutLettersIsPassedOver) {
  // The folder exists but holds another file, so existence of the folder alone is no match.
  makeLanguage(kName, "properties");
  makeLanguage(fs::path("data") / kName);
  std::string result;
  std::string printed = search(false, result);
  EXPECT_EQ(result, std::string("data/") + kName);
  EXPECT_EQ(printed, std::string("Searching for language '") + kName + "'...\n" +
                         "Trying './" + kName + "'...nope\n" +
                         "Trying 'Languages/" + kName + "'...nope\n" +
                         "Trying 'data/" + kName + "'...ok\n");
}

TEST_F(FindLanguageTest, OnlyAFolderWithoutLettersSaysTheFileIsMissing) {
  makeLanguage(fs::path("Languages") / kName, "properties");
  std::string result;
  search(true, result);
  EXPECT_EQ(result, std::string("error: Could not find language '") + kName + "': the folder " +
                        "Languages/" + kName + " has no letters file");
}

TEST_F(FindLanguageTest, HomeReplacesTheTilde) {
  makeLanguage(fs::path("home") / "VELM" / "Languages" / kName);
  std::string result;
  std::string printed = search(false, result);
  std::string expected = home() + "/VELM/Languages/" + kName;
  EXPECT_EQ(result, expected);
  EXPECT_NE(printed.find("Trying '" + expected + "'...ok\n"), std::string::npos) << printed;
}

TEST_F(FindLanguageTest, UnsetHomeSearchesFromTheRoot) {
  // The tilde becomes an empty string, leaving "/VELM/Languages/". TearDown() sets HOME again.
  unsetenv("HOME");
  std::string result;
  std::string printed = search(false, result);
  EXPECT_NE(printed.find(std::string("Trying '/VELM/Languages/") + kName + "'...nope\n"),
            std::string::npos)
      << printed;
}

TEST_F(FindLanguageTest, MissingLanguageListsEveryCandidate) {
  std::string result;
  std::string printed = search(false, result);
  EXPECT_EQ(result, std::string("error: Could not find language '") + kName + "'");
  std::string n = kName;
  // Pins the full order of candidates. It holds while VELM_LANGUAGES is unset; a value would add a
  // line after the /usr/local one.
  EXPECT_EQ(printed, "Searching for language '" + n + "'...\n" + "Trying './" + n +
                         "'...nope\n" + "Trying 'Languages/" + n + "'...nope\n" +
                         "Trying 'data/" + n + "'...nope\n" + "Trying '" + home() +
                         "/VELM/Languages/" + n + "'...nope\n" +
                         "Trying '/usr/local/lib/velm/languages/" + n + "'...nope\n" +
                         "Trying '" + beside() + "Languages/" + n + "'...nope\n" +
                         "Trying '" + beside() + "lib/velm/languages/" + n + "'...nope\n");
  EXPECT_EQ(search(true, result), "");
}

TEST_F(FindLanguageTest, EnvironmentAndTheProgramsOwnLanguagesComeAfterThePrefixes) {
  makeLanguage(fs::path("env") / kName);
  setenv("VELM_LANGUAGES", (root_ / "env").c_str(), 1);
  std::string result;
  std::string printed = search(false, result);
  // Unset before the checks, so that no later test in this process searches the extra folder.
  unsetenv("VELM_LANGUAGES");
  EXPECT_EQ(result, (root_ / "env" / kName).string());
  EXPECT_NE(printed.find("Trying '/usr/local/lib/velm/languages/" + std::string(kName) +
                         "'...nope\nTrying '" + result + "'...ok\n"),
            std::string::npos)
      << printed;
}

TEST_F(FindLanguageTest, NameWithASlashIsThePathItself) {
  makeLanguage(root_ / "elsewhere" / kName);
  // Calls findLanguage directly, because search() always asks for kName. The absolute and the
  // relative form must both come back unchanged.
  for (std::string name : {(root_ / "elsewhere" / kName).string(), "elsewhere/" + std::string(kName)}) {
    ::testing::internal::CaptureStdout();
    std::string found = findLanguage(name, false);
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(found, name);
    EXPECT_NE(printed.find("Trying '" + name + "'...ok\n"), std::string::npos) << printed;
  }
}

TEST_F(FindLanguageTest, StatusFailureOtherThanMissingEndsTheSearch) {
  // Looking up letters below a plain file fails with "Not a directory" instead of "No such file",
  // so the good language in Languages is never reached.
  std::ofstream(kName) << "a plain file where a directory is expected\n";
  makeLanguage(fs::path("Languages") / kName);
  std::string result;
  search(true, result);
  EXPECT_EQ(result, std::string("error: Error with file ./") + kName + "/letters: Not a directory");
}

}  // namespace
}  // namespace velm
