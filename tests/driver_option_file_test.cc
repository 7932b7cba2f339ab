// Option files (-o) and the defaults file: fields, comments, options that
// must stand on one line, nesting, and the faults of each.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "driver/command_line.h"
#include "driver/option_file.h"
#include "driver/option_parser.h"
#include "driver/options.h"
#include "tests/support/child_process.h"
#include "tests/support/error_text.h"
#include "tests/support/temp_directory.h"

namespace velm {
namespace {

using testing::TempDirectory;

// Each call parses into a fresh Options, so no test sees values left by another. The parser writes
// straight into `options`, and an Error thrown on the way passes through to the caller.
Options readFile(const std::string& path) {
  Options options;
  OptionParser parser(options, "velm");
  readOptionsFile(path, parser);
  return options;
}

// Gives the text of the Error that stops the read, or an empty string when the read succeeds, so
// comparing with an expected message also fails if no error was raised. Other exception types are
// not caught here.
std::string readError(const std::string& path) {
  try {
    readFile(path);
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

std::string repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

TEST(OptionFile, SplitsFieldsAtBlanksColonsCommasAndTabs) {
  TempDirectory dir;
  // The first line must split into -P, LetterNoise, 0.01, -x and 5. In "-l:,other" two separators
  // stand together and must not produce an empty field between them, or -l would take that as its
  // argument.
  Options options = readFile(dir.write("opts", "-P:LetterNoise,0.01\t-x 5\n-l:,other\n"));
  ASSERT_EQ(options.parameterChanges.size(), 1u);
  EXPECT_EQ(options.parameterChanges[0].name, "LetterNoise");
  // The literal needs its f suffix: 0.01 as a double differs from the float nearest to it, so an
  // exact comparison would fail.
  EXPECT_EQ(options.parameterChanges[0].value, 0.01f);
  EXPECT_EQ(options.incorrectResultLimit, 5);
  EXPECT_EQ(options.languageName, "other");
}

TEST(OptionFile, SkipsCommentsBlankLinesAndCarriageReturns) {
  TempDirectory dir;
  // Each skipped piece would show if it were parsed: the -z in the comment is an unrecognised
  // option, and a carriage return kept after -q would spoil its name. The line ",:," holds
  // separators only and counts as blank. The final -a proves that reading goes on past all of
  // these.
  Options options = readFile(
      dir.write("opts", "# a comment -z\n\n   \t# an indented comment\r\n-q\r\n,:,\n-a\n"));
  EXPECT_TRUE(options.quiet);
  EXPECT_TRUE(options.saveActivations);
}

TEST(OptionFile, ReportsEachFault) {
  TempDirectory dir;
  struct Case {
    std::string text;
    std::string message;  // "@" stands for the file's path
  };
  // A word that opens a line is reported with the file's path, one that follows an option without
  // it. The 257 fields are one more than the 256 accepted in the next test. The -b case needs a
  // working directory without a file named x.
  const std::vector<Case> cases = {
      // An option's arguments must stand on its own line.
      {"-x\n5\n", "option -x requires an argument"},
      {"-P LetterNoise\n0.1\n", "option -P requires 2 arguments"},
      {"word -q\n", "@: unrecognised option 'word'"},
      {"-q word\n", "unrecognised option 'word'"},
      {"-q\n-z\n", "unrecognised option '-z'"},
      {"-a # only at the start of a line is this a comment\n", "unrecognised option '#'"},
      {"-m 0\n", "the value for -m must be greater than zero"},
      {repeat("-q ", 257) + "\n", "too many arguments on one line in @"},
      {"-b x -b y\n", "Batch file 'x' does not exist."},
  };
  for (const Case& c : cases) {
    std::string path = dir.write("opts", c.text);
    std::string expected = c.message;
    // The path is known only once the file is written, so it is put in here. Only the first "@" is
    // replaced, which is enough as no message holds two.
    if (size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, path);
    EXPECT_EQ(readError(path), expected) << c.text;
  }
}

TEST(OptionFile, AcceptsTheMostFieldsOnOneLine) {
  TempDirectory dir;
  // The repeated text ends in a blank after the 256th -q, which must not count as one more field.
  EXPECT_TRUE(readFile(dir.write("opts", repeat("-q ", 256) + "\n")).quiet);
}

TEST(OptionFile, ReportsFilesThatCannotBeRead) {
  TempDirectory dir;
  EXPECT_EQ(readError(dir.file("missing")),
            "Cannot open " + dir.file("missing") + ": No such file or directory");
  EXPECT_EQ(readError(dir.path()), "Cannot open " + dir.path() + ": Is a directory");
  // /dev/zero delivers zero bytes without end, so it has to be refused by its file type; reading
  // up to its end would never finish.
  EXPECT_EQ(readError("/dev/zero"),
            "Cannot read options from /dev/zero: it is not a regular file");
}

TEST(OptionFile, RefusesNestingDeeperThanTheBound) {
  TempDirectory dir;
  // file0 reads file1 ... reads file<depth - 1>, which holds -a.
  auto chain = [&](size_t depth) {
    // The innermost file is the only one with -a, so saveActivations is set only if the whole
    // chain was read. `depth` must be at least 1, because 0 would wrap around in the unsigned
    // subtraction.
    dir.write("file" + std::to_string(depth - 1), "-a\n");
    // The test compares before it decrements, so the body sees depth - 2 down to 0 and the
    // unsigned index never wraps inside it. For depth 3, file2 holds -a, file1 reads file2 and
    // file0 reads file1.
    for (size_t i = depth - 1; i-- > 0;) {
      dir.write("file" + std::to_string(i), "-o " + dir.file("file" + std::to_string(i + 1)) + "\n");
    }
    return dir.file("file0");
  };
  EXPECT_TRUE(readFile(chain(kMaxOptionFileNesting)).saveActivations);
  // One level more rewrites the former last file to read a new one. The error names that new file,
  // the first beyond the bound, and not file0.
  EXPECT_EQ(readError(chain(kMaxOptionFileNesting + 1)),
            "option file " + dir.file("file" + std::to_string(kMaxOptionFileNesting)) +
                " is nested more than 64 deep through -o");
}

TEST(OptionFile, ReadsNestedFilesAtThePointOfTheirOption) {
  TempDirectory dir;
  std::string inner = dir.write("inner", "-q -P LetterNoise 0.1 -l inner\n");
  std::string outer = dir.write("outer", "-l outer -x 3\n-o " + inner + "\n-P letternoise 0.3\n");
  Options options = readFile(outer);
  EXPECT_TRUE(options.quiet);
  EXPECT_EQ(options.incorrectResultLimit, 3);
  EXPECT_EQ(options.languageName, "inner");  // the nested file came after "-l outer"
  // "letternoise" matches the inner file's "LetterNoise" whatever the case, and the later setting
  // replaces the entry instead of adding a second: 0.1 becomes 0.3 and the size stays 1.
  ASSERT_EQ(options.parameterChanges.size(), 1u);
  EXPECT_EQ(options.parameterChanges[0].value, 0.3f);
}

TEST(OptionFile, PassesErrorsOfNestedFilesOnUnchanged) {
  TempDirectory dir;
  std::string inner = dir.write("inner", "-x 0\n");
  std::string outer = dir.write("outer", "-o " + inner + "\n");
  EXPECT_EQ(readError(outer), "the value for the -x argument should be 1 or more");
}

TEST(OptionFile, ReadsOneFileTwiceInARowButRefusesAFileThatReadsItself) {
  TempDirectory dir;
  std::string leaf = dir.write("leaf", "-a\n");
  // Only a file that is still being read may not be opened again; once the first -o has finished,
  // the same file may be read anew.
  EXPECT_TRUE(readFile(dir.write("twice", "-o " + leaf + " -o " + leaf + "\n")).saveActivations);

  std::string self = dir.file("self");
  dir.write("self", "-q -o " + self + "\n");
  EXPECT_EQ(readError(self), "option file " + self + " includes itself through -o");

  // The path is taken before the file exists, because each of the two files must name the other.
  std::string first = dir.file("first");
  std::string second = dir.write("second", "-o " + first + "\n");
  dir.write("first", "-o " + second + "\n");
  // The chain runs first, second, first. The error names the file that is reached again, not the
  // one whose -o leads back to it.
  EXPECT_EQ(readError(first), "option file " + first + " includes itself through -o");
}

TEST(OptionFile, IsReadFromTheCommandLineWhereItsOptionStands) {
  TempDirectory dir;
  std::string opts = dir.write("opts", "-l fromfile -T dog\n");
  Options options;
  // Options apply in order of reading: the file replaces the "first" given before it, and the
  // "cat" given after it replaces the file's "dog".
  parseCommandLine({"velm", "-l", "first", "-o", opts, "-T", "cat", "word"}, options);
  EXPECT_EQ(options.languageName, "fromfile");
  EXPECT_EQ(options.semanticTargetName, "cat");
  EXPECT_EQ(options.input, "word");
}

// Sets HOME for one test and puts the old value back afterwards.
class HomeSetting {
 public:
  // A null `home` removes the variable, while an empty string sets it to empty; the tests need
  // both cases.
  explicit HomeSetting(const char* home) {
    // The old value is copied into a string before the change, since setenv and unsetenv may
    // invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("HOME")) old_ = old;
    if (home != nullptr) {
      setenv("HOME", home, 1);
    } else {
      unsetenv("HOME");
    }
  }
  ~HomeSetting() {
    if (old_) {
      setenv("HOME", old_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }

 private:
  // Holds no value when HOME was unset at the start, which keeps that apart from a HOME set to the
  // empty string.
  std::optional<std::string> old_;
};

TEST(DefaultsFile, IsFoundInTheHomeDirectoryOnlyWhenItExists) {
  TempDirectory dir;
  HomeSetting home(dir.path().c_str());
  EXPECT_EQ(defaultsFilePath(), "");
  std::string path = dir.write(".velmdefaults", "-q\n");
  EXPECT_EQ(defaultsFilePath(), path);
}

// With HOME a plain file the status query fails, and its error names the
// path tried: HOME followed by the file name.
TEST(DefaultsFile, CandidateIsTheFileNameInsideHome) {
  TempDirectory dir;
  // Looking up a name below a plain file fails with ENOTDIR. That is reported, unlike a file that
  // simply does not exist, which gives an empty path.
  std::string plain = dir.write("plain", "");
  HomeSetting home(plain.c_str());
  EXPECT_EQ(testing::errorOf([] { defaultsFilePath(); }),
            "Error with file " + plain + "/.velmdefaults: Not a directory");
}

// What defaultsFilePath gives, with HOME as `home` (unset for none), in a
// child process whose root directory is `root`, so that a defaults file may
// stand at the root without touching the machine's own. A user other than
// root changes the root in a user namespace of its own.
std::string defaultsFileWithRootAt(const std::string& root, const char* home) {
  // The work is done in a child because chroot changes the whole process and would affect later
  // tests. Setup failures come back as text in parentheses, which cannot be mistaken for a path.
  return testing::runInChild([&]() -> std::string {
    // A new user namespace gives the process the capability that chroot asks for.
    if (geteuid() != 0 && unshare(CLONE_NEWUSER) != 0) return "(no user namespace)";
    // chroot leaves the working directory where it was, outside the new root, so chdir must follow
    // it.
    if (chroot(root.c_str()) != 0 || chdir("/") != 0)
      return std::string("(cannot change the root: ") + std::strerror(errno) + ")";
    HomeSetting setting(home);
    return defaultsFilePath();
  });
}

// An unset HOME counts as empty: the candidate is /.velmdefaults.
TEST(DefaultsFile, IsLookedForAtTheRootWhenHomeIsUnset) {
  TempDirectory root;
  // Only a refused namespace skips the test. Any other setup failure returns a different text and
  // fails the comparisons below.
  if (geteuid() != 0 && defaultsFileWithRootAt(root.path(), nullptr) == "(no user namespace)")
    GTEST_SKIP() << "this process may not change its root directory";
  EXPECT_EQ(defaultsFileWithRootAt(root.path(), nullptr), "");
  root.write(".velmdefaults", "-q\n");
  EXPECT_EQ(defaultsFileWithRootAt(root.path(), nullptr), "/.velmdefaults");
  EXPECT_EQ(defaultsFileWithRootAt(root.path(), ""), "/.velmdefaults");
  // /home does not exist under the new root, and a HOME that is set must not fall back to the file
  // at the root.
  EXPECT_EQ(defaultsFileWithRootAt(root.path(), "/home"), "");
}

}  // namespace
}  // namespace velm
