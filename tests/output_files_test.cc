/*
 * Checks how output files and directories get their names and how they are claimed on disk. Pure
 * string tests cover stems, stimulus names and numbered candidates, and the rest work on real
 * files, each test in a `TempDirectory` of its own. The last two tests fork processes that compete
 * for the same base name: `raceForNames` starts them together, calls `claimFile` or
 * `claimDirectory` in each child, and returns the names to the parent through list files, since
 * forked processes share no memory.
 */
#include "driver/output_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/error.h"
#include "tests/support/error_text.h"
#include "tests/support/temp_directory.h"
#include "tests/support/unprivileged.h"

namespace velm {
namespace {

using testing::errorOf;
using testing::TempDirectory;

// Creates an empty file, or empties one already there. The temporary stream closes at the end of
// the statement, so the file exists when the call returns.
void touch(const std::string& path) { std::ofstream(path) << ""; }

// Slash, backslash and colon all end a directory part, and only letters and digits of the
// remainder are kept: `lists/words.txt` becomes `words.txt`, then `wordstxt`. If nothing remains,
// the stem is `results`.
TEST(FileStem, FollowsTheNamingRules) {
  struct Case {
    const char* input;
    const char* stem;
  } cases[] = {
      {"cat", "cat"},
      {"lists/words.txt", "wordstxt"},
      {"--", "results"},
      {"+", "results"},
      {"+++", "results"},
      {"a+b", "ab"},
      {"C:\\batches\\hf-regular.txt", "hfregulartxt"},
      {"dir/sub:part", "part"},
      {"../lists/", "results"},  // nothing after the last separator
      {"'-'", "results"},        // no letter or digit kept
      {"Word42", "Word42"},
  };
  for (const Case& c : cases) EXPECT_EQ(fileStem(c.input), c.stem) << c.input;
}

// Replacement works on bytes, not characters: the two UTF-8 bytes 0xC3 0xA9 give two underscores.
TEST(FileNameOfStimulus, ReplacesEveryOtherCharacterByUnderscore) {
  EXPECT_EQ(fileNameOfStimulus("cat"), "cat");
  EXPECT_EQ(fileNameOfStimulus("o'clock+"), "o_clock_");
  EXPECT_EQ(fileNameOfStimulus("caf\xc3\xa9"), "caf__");
  EXPECT_EQ(fileNameOfStimulus("a/b"), "a_b");
}

TEST(CandidateFileName, NumbersWithDashFromOne) {
  EXPECT_EQ(candidateFileName("out/cat", ".RT", 0), "out/cat.RT");
  EXPECT_EQ(candidateFileName("out/cat", ".RT", 1), "out/cat-1.RT");
  EXPECT_EQ(candidateFileName("cat", ".acts", 12), "cat-12.acts");
}

TEST(UniqueFileName, TakesTheFirstFreeCandidate) {
  struct Case {
    std::vector<const char*> existing;
    // When true, the bare name is skipped even if it is free, and the search begins at `-1`.
    bool numberedFromStart;
    const char* chosen;
  } cases[] = {
      {{}, false, "cat.RT"},
      {{"cat.RT"}, false, "cat-1.RT"},
      {{"cat.RT", "cat-1.RT"}, false, "cat-2.RT"},
      {{"cat.RT", "cat-2.RT"}, false, "cat-1.RT"},
      {{}, true, "cat-1.RT"},
      {{"cat-1.RT"}, true, "cat-2.RT"},
      {{"cat.txt"}, false, "cat.RT"},  // another extension is no conflict
  };
  for (const Case& c : cases) {
    // A new directory for each case keeps the files of one case from blocking names in the next.
    TempDirectory dir;
    for (const char* name : c.existing) touch(dir.file(name));
    EXPECT_EQ(uniqueFileName(dir.file("cat"), ".RT", c.numberedFromStart), dir.file(c.chosen));
  }
}

TEST(UniqueFileName, RaisesWhenTheStatusQueryFails) {
  TempDirectory dir;
  touch(dir.file("plain"));
  // `plain` is a regular file, so looking up a path below it fails with "Not a directory" rather
  // than "No such file". That error must be raised, not taken as a free name.
  std::string base = dir.file("plain/cat");
  EXPECT_EQ(errorOf([&] { uniqueFileName(base, ".RT", false); }),
            "Error with file " + base + ".RT: Not a directory");
}

// The mask 07777 drops the file type bits of `st_mode` and leaves the permission and set-id/sticky
// bits.
mode_t modeOf(const std::string& path) {
  struct stat status;
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// The expected mode is 0700 with the mask bits removed: 0022 touches no owner bit and leaves 0700,
// while 0277 takes away owner write and leaves 0500.
TEST(CreateDirectory, GivesOwnerOnlyPermissionLessTheMask) {
  TempDirectory dir;
  mode_t previous = umask(0022);
  createDirectory(dir.file("a"));
  umask(0277);
  createDirectory(dir.file("b"));
  // `umask` returns the mask it replaces, so this one call both restores the old mask and shows
  // what `createDirectory` left behind.
  EXPECT_EQ(umask(previous), 0277u);  // the mask is left as it was
  EXPECT_EQ(modeOf(dir.file("a")), 0700u);
  EXPECT_EQ(modeOf(dir.file("b")), 0500u);
}

TEST(CreateDirectory, ReportsPathAndSystemText) {
  TempDirectory dir;
  // The parent `missing` does not exist, and the call is expected to fail rather than create it.
  std::string path = dir.file("missing/out");
  EXPECT_EQ(errorOf([&] { createDirectory(path); }),
            "Cannot create directory " + path + ": No such file or directory");
}

TEST(CreateOutputDirectory, DerivesNumberedDirectoriesFromTheStem) {
  TempDirectory dir;
  std::string stem = dir.file("cat");
  EXPECT_EQ(createOutputDirectory("", stem), stem + ".velm");
  EXPECT_EQ(createOutputDirectory("", stem), stem + "-1.velm");
  EXPECT_EQ(createOutputDirectory("", stem), stem + "-2.velm");
  EXPECT_EQ(modeOf(stem + "-2.velm") & 0700u, 0700u);
}

TEST(CreateOutputDirectory, ResultDirectoryIsCreatedOnceAndThenReused) {
  TempDirectory dir;
  std::string out = dir.file("out");
  EXPECT_EQ(createOutputDirectory(out, "cat"), out);
  // The marker file shows that the second call neither empties nor replaces the directory.
  touch(out + "/kept");
  EXPECT_EQ(createOutputDirectory(out, "cat"), out);
  std::ifstream kept(out + "/kept");
  EXPECT_TRUE(kept.good());
}

TEST(CreateUniqueFile, SkipsTakenNamesAndReportsOtherFailures) {
  TempDirectory dir;
  touch(dir.file("cat.acts"));
  std::string path;
  int fd = createUniqueFile(dir.file("cat"), ".acts", false, path);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(path, dir.file("cat-1.acts"));

  // Numbering starts at 1 here, and `cat-1.acts` was created by the call above, so 2 is the first
  // free number.
  fd = createUniqueFile(dir.file("cat"), ".acts", true, path);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(path, dir.file("cat-2.acts"));

  // A dangling link does not show as existing, but the exclusive create
  // refuses to follow it: the next name is taken instead of the link target.
  ASSERT_EQ(symlink(dir.file("elsewhere").c_str(), dir.file("dog.RT").c_str()), 0);
  fd = createUniqueFile(dir.file("dog"), ".RT", false, path);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(path, dir.file("dog-1.RT"));

  // Any other failure is returned with its errno and the name tried. Root
  // writes anyway, so the attempt runs in a child without root's rights.
  chmod(dir.path().c_str(), 0555);
  std::string attempt = testing::runUnprivileged([&] {
    std::string tried;
    int refused = createUniqueFile(dir.file("cow"), ".RT", false, tried);
    // Saved at once, because later library calls may change `errno`.
    int error = errno;
    return std::to_string(refused) + " " + std::strerror(error) + " " + tried;
  });
  chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(attempt, "-1 " + std::string(std::strerror(EACCES)) + " " + dir.file("cow.RT"));
}

// Forks `processes` children that wait until all exist, then each claim
// `claims` names through `claim` (which returns the name claimed) and write
// them to their own list. Returns every name claimed, with repeats.
std::vector<std::string> raceForNames(const TempDirectory& dir, int processes, int claims,
                                      std::string (*claim)(const TempDirectory&, int)) {
  int gate[2];
  EXPECT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < processes; ++p) {
    pid_t child = fork();
    if (child == 0) {
      // A pipe reaches end of file only when every write end is closed. A child that kept its own
      // copy would block in the read below forever.
      close(gate[1]);
      char byte;
      (void)!read(gate[0], &byte, 1);  // returns at end of file: the start signal
      std::ofstream list(dir.file("claims-" + std::to_string(p)));
      for (int i = 0; i < claims; ++i) list << claim(dir, p) << "\n";
      // `_exit` runs no destructors, so the buffered names must be flushed here. A failed write
      // also shows in the stream state, which sets the exit code.
      list.close();
      _exit(list ? 0 : 1);
    }
    children.push_back(child);
  }
  close(gate[0]);
  // Closing the parent's write end after the last fork lets the waiting children go.
  close(gate[1]);
  // Waiting for every child first means the lists are complete when they are read.
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<std::string> names;
  for (int p = 0; p < processes; ++p) {
    std::ifstream list(dir.file("claims-" + std::to_string(p)));
    for (std::string name; std::getline(list, name);) names.push_back(name);
  }
  return names;
}

std::string claimFile(const TempDirectory& dir, int process) {
  std::string path;
  int fd = createUniqueFile(dir.file("cat"), ".RT", false, path);
  // This text matches no candidate name, so a failed claim leaves a gap that the check of the
  // numbered sequence finds.
  if (fd < 0) return "failed";
  // With eight processes the number is a single digit, 0 to 7, which is why the test expects one
  // byte per file.
  std::string mark = std::to_string(process);
  (void)!write(fd, mark.data(), mark.size());
  close(fd);
  return path;
}

// The process number is unused but needed to match the `claim` pointer type.
std::string claimDirectory(const TempDirectory& dir, int) {
  return createOutputDirectory("", dir.file("cat"));
}

TEST(CreateUniqueFile, ProcessesRacingForOneNameNeverShareAFile) {
  TempDirectory dir;
  // 8 × 25 gives 200 claims, so the names must run from `cat.RT` to `cat-199.RT`.
  const int processes = 8, claims = 25;
  std::vector<std::string> names = raceForNames(dir, processes, claims, claimFile);
  ASSERT_EQ(names.size(), size_t{processes * claims});
  std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), names.size()) << "two processes were handed one file";
  // Each file holds exactly what its one writer put there, and the names
  // are the first ones of the sequence, without gaps.
  for (int number = 0; number < processes * claims; ++number) {
    std::string path = candidateFileName(dir.file("cat"), ".RT", number);
    ASSERT_EQ(distinct.count(path), 1u) << path;
    std::ifstream in(path);
    std::string contents((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(contents.size(), 1u) << path;
  }
}

TEST(CreateOutputDirectory, ProcessesRacingForOneStemGetDirectoriesOfTheirOwn) {
  TempDirectory dir;
  const int processes = 8, claims = 10;
  std::vector<std::string> names = raceForNames(dir, processes, claims, claimDirectory);
  ASSERT_EQ(names.size(), size_t{processes * claims});
  std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), names.size());
  EXPECT_EQ(distinct.count(dir.file("cat.velm")), 1u);
  // 8 × 10 claims use the numbers 0 to 79, and 0 is the name without a suffix.
  EXPECT_EQ(distinct.count(dir.file("cat-79.velm")), 1u);
}

}  // namespace
}  // namespace velm
