// The command line a run's parameters file records after its seed line:
// quoted for the shell word by word, pasted back into a shell it runs the
// run again, and -p reads the file back, stepping marks included.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "driver/command_record.h"
#include "tests/support/file_comparison.h"
#include "tests/support/command_lines.h"
#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/work_area.h"

namespace velm {
namespace {

using testing::directoryFiles;
using testing::sameFiles;
using testing::ProgramOutcome;
using testing::readFile;
using testing::runProgram;
using testing::WorkArea;
using Arguments = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// A word of letters, digits and characters such as '/', '.', '-', '+', ':' and ',' stays bare; a
// blank, quote, '$', '*', ';', '|', '&', tab or newline puts the whole word in single quotes. A
// quote inside closes the quoting, adds \' and opens it again, so it's.txt becomes 'it'\''s.txt'.
// The empty word has to appear as '', or the shell would drop it and -T would lose its argument.
// The program word loses its directory.
TEST(CommandRecord, QuotesEachWordOnlyWhereTheShellNeedsIt) {
  struct Case {
    Arguments arguments;
    std::string line;
  } cases[] = {
      {{"velm", "-P", "LetterNoise", "0.05", "cat"}, "velm -P LetterNoise 0.05 cat"},
      {{"/usr/local/bin/velm", "--rdir", "out_1", "-b", "lists/words.txt"},
       "velm --rdir out_1 -b lists/words.txt"},
      {{"build/velm", "-b", "my words.txt"}, "velm -b 'my words.txt'"},
      {{"velm", "-b", "it's.txt"}, "velm -b 'it'\\''s.txt'"},
      {{"velm", "-T", ""}, "velm -T ''"},
      {{"velm", "-b", "$HOME/*.txt"}, "velm -b '$HOME/*.txt'"},
      {{"velm", "-S", "GPCOnset", "-1e+2", "5:7,8"}, "velm -S GPCOnset -1e+2 5:7,8"},
      {{"velm", "-b", "a\tb\nc;d|e&f"}, "velm -b 'a\tb\nc;d|e&f'"},
  };
  for (const Case& c : cases) EXPECT_EQ(commandLineText(c.arguments), c.line);
}

// --shard and --rdir go together with their values, while the other words keep their order. A job
// count that was given stays as typed, even "--jobs 0"; with none, "-j 1" goes in right after the
// program name.
TEST(CommandRecord, TheMergedRunLeavesOutTheShardAndItsDirectory) {
  struct Case {
    Arguments shard, merged;
  } cases[] = {
      {{"velm", "--seed", "5", "--rdir", "shard1", "--shard", "1/3", "-b", "words.txt"},
       {"velm", "-j", "1", "--seed", "5", "-b", "words.txt"}},
      {{"velm", "-j", "4", "--shard", "2/2", "-S", "GPCOnset", "5", "7", "3", "cat"},
       {"velm", "-j", "4", "-S", "GPCOnset", "5", "7", "3", "cat"}},
      {{"velm", "--jobs", "0", "--shard", "2/2", "-b", "w"}, {"velm", "--jobs", "0", "-b", "w"}},
  };
  for (const Case& c : cases) EXPECT_EQ(mergedRunArguments(c.shard), c.merged);
}

class RecordedCommand : public ::testing::Test {
 protected:
  // The line after the seed line of `directory`'s parameters file.
  std::string commandLine(const std::string& directory) {
    std::string text = readFile(cwd_.file(directory + "/parameters"));
    // Steps over two newlines to reach the third line. In a file with fewer than two, npos + 1
    // wraps to 0 and the first line comes back, so the caller's comparison fails instead of substr
    // throwing.
    size_t third = text.find('\n', text.find('\n') + 1) + 1;
    return text.substr(third, text.find('\n', third) - third);
  }

  // `line` run by the shell in the work area, with the built velm first on
  // the PATH.
  ProgramOutcome pasted(const std::string& line) {
    // Recorded lines name the program as plain velm, so the shell finds it only if the binary's
    // directory is on the PATH.
    std::string program = VELM_BINARY;
    std::string directory = program.substr(0, program.rfind('/'));
    return runProgram("/bin/sh", {"-c", "PATH='" + directory + "':\"$PATH\" " + line},
                      cwd_.settings());
  }

  WorkArea cwd_;
};

TEST_F(RecordedCommand, FollowsTheSeedLineAndRunsTheRunAgainWhenPasted) {
  // The names hold a blank and a quote, so the pasted line opens these files only if its quoting
  // survives the shell. The directory names expected below lack those characters and the dot: "my
  // words.txt" gives mywordstxt.velm.
  cwd_.write("my words.txt", "cat HF\n!LetterNoise 0.1\nbat\n");
  cwd_.write("it's.txt", "tab\n");
  struct Case {
    Arguments arguments;
    std::string directory, command;
  } cases[] = {
      {{"--seed", "3", "-P", "LetterNoise", "0.05", "-a", "cat"}, "cat.velm",
       "velm -l tiny --seed 3 -P LetterNoise 0.05 -a cat"},
      {{"--seed", "4", "-P", "OrthlexNoise", "0.05", "-b", "my words.txt"}, "mywordstxt.velm",
       "velm -l tiny --seed 4 -P OrthlexNoise 0.05 -b 'my words.txt'"},
      {{"--seed", "5", "-b", "it's.txt", "-S", "GPCOnset", "5", "7", "3"}, "itstxt.velm",
       "velm -l tiny --seed 5 -b 'it'\\''s.txt' -S GPCOnset 5 7 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_EQ(cwd_.velm(c.arguments).status, 0);
    std::string recorded = commandLine(c.directory);
    ASSERT_EQ(recorded, "# Command: " + c.command);
    // 11 is the length of "# Command: "; what follows is the bare command.
    ProgramOutcome again = pasted(recorded.substr(11));
    ASSERT_EQ(again.status, 0) << again.err;
    // Takes off the five characters of ".velm", so cat.velm becomes cat-1.velm: the repeated run
    // must leave the first directory alone and take a numbered one.
    std::string second = c.directory.substr(0, c.directory.size() - 5) + "-1.velm";
    EXPECT_NE(again.out.find("Output directory: " + second), std::string::npos) << again.out;
    // The seed is part of the command, so the noise repeats and both directories must match.
    EXPECT_TRUE(sameFiles(directoryFiles(cwd_.file(second)), directoryFiles(cwd_.file(c.directory))));
  }
}

// The values of a parameters file: its lines that are not comments.
std::string valueLines(const std::string& text) {
  std::string values;
  size_t start = 0;
  // Each piece kept includes its newline. An empty line counts as a value line, and text after the
  // last newline is dropped.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    if (text[start] != '#') values += text.substr(start, end - start + 1);
  }
  return values;
}

TEST_F(RecordedCommand, ASteppingRunMarksItsRangesAndMinusPReadsTheFileBack) {
  // -S takes a number of points, so 5 to 7 in 3 points gives steps of (7 - 5) / 2 = 1. -S2 takes
  // the step itself, and 0.3 down to 0.1 turns the 0.1 into -0.1.
  ASSERT_EQ(cwd_.velm({"--rdir", "stepped", "-P", "LetterNoise", "0.05", "-S", "GPCOnset", "5",
                       "7", "3", "-S2", "ActivationRate", "0.3", "0.1", "0.1", "cat"})
                .status,
            0);
  std::string written = readFile(cwd_.file("stepped/parameters"));
  EXPECT_NE(written.find("\n# GPCOnset is stepped from 5 to 7 in steps of 1\nGPCOnset "),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("\n# ActivationRate is stepped from 0.3 to 0.1 in steps of -0.1\n"
                         "ActivationRate "),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("\nLetterNoise 0.05*\n"), std::string::npos);

  ProgramOutcome readBack = cwd_.velm({"--rdir", "again", "-p", "stepped/parameters", "cat"});
  ASSERT_EQ(readBack.status, 0) << readBack.err;
  EXPECT_NE(readBack.out.find("Parameters loaded from file 'stepped/parameters'"),
            std::string::npos);
  std::string reread = readFile(cwd_.file("again/parameters"));
  EXPECT_EQ(commandLine("again"), "# Command: velm -l tiny --rdir again -p stepped/parameters cat");
  // The star behind 0.05 is part of the compared text, so it too must come through -p. The
  // stepping marks are comments and do not: the second run steps nothing.
  EXPECT_EQ(valueLines(reread), valueLines(written));
  EXPECT_EQ(reread.find(" is stepped from "), std::string::npos);
}

// A reused --rdir: another command with the same values replaces the
// parameters file; other values go to a file beside it.
TEST_F(RecordedCommand, AReusedDirectoryComparesTheValuesNotTheCommands) {
  ASSERT_EQ(cwd_.velm({"--rdir", "shared", "cat"}).status, 0);
  // This counts as the same values only because LetterNoise is already 0 without -P, and because
  // the seed is not among the values compared.
  Arguments same = {"--rdir", "shared", "--seed", "2", "-P", "LetterNoise", "0", "cat"};
  ASSERT_EQ(cwd_.velm(same).status, 0);
  EXPECT_EQ(commandLine("shared"),
            "# Command: velm -l tiny --rdir shared --seed 2 -P LetterNoise 0 cat");
  ASSERT_EQ(cwd_.velm({"--rdir", "shared", "-P", "LetterNoise", "0.05", "cat"}).status, 0);
  Files files = directoryFiles(cwd_.file("shared"));
  // Has to come before files["parameters-1"], since operator[] would insert an empty entry for a
  // missing name. That there is no parameters-2 shows that the second run took no file of its own.
  ASSERT_EQ(files.count("parameters-1"), 1u);
  EXPECT_EQ(files.count("parameters-2"), 0u);
  EXPECT_NE(files["parameters-1"].find(
                "\n# Command: velm -l tiny --rdir shared -P LetterNoise 0.05 cat\n"),
            std::string::npos);
}

}  // namespace
}  // namespace velm
