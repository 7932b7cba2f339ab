// velm -b end to end: batch parts run side by side in one directory, the
// console batch, and the aborted-job report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/work_area.h"

namespace velm {
namespace {

using testing::ProgramOutcome;
using testing::WorkArea;
using Lines = std::vector<std::string>;

// Twelve counted lines of the tiny language, with labels, comments, a bare
// "!" and a prime command on the boundary of the first and second part.
const char* const kBatch =
    "# words of the tiny test language\n"
    "cat HF\nbat\ntab LF\n!prime 5 sea\nsee HF\n\nbass\n!\neat\nabs\ntax LF\n"
    "# the last part\n"
    "sea\nbeast\n";

class BatchProgram : public ::testing::Test {
 protected:
  static constexpr std::string_view kOutputDirectory = "Output directory: ";

  void SetUp() override { cwd_.write("words.txt", kBatch); }

  ProgramOutcome velm(std::vector<std::string> arguments, const std::string& input = "") {
    arguments.insert(arguments.begin(), "-q");
    return cwd_.velm(arguments, input);
  }

  // A batch run that writes result files names their directory on the
  // screen; the tests below read the files there.
  static bool namesOutputDirectory(const ProgramOutcome& outcome) {
    return outcome.out.find(kOutputDirectory) != std::string::npos;
  }

  // The directory named by "Output directory: " in `out`, which must hold it.
  std::string outputDirectory(const std::string& out) {
    size_t start = out.find(kOutputDirectory) + kOutputDirectory.size();
    return cwd_.file(out.substr(start, out.find('\n', start) - start));
  }

  // The lines of `path` that are not comments.
  Lines resultLines(const std::string& path) {
    std::ifstream in(path);
    Lines lines;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("; ", 0) != 0) lines.push_back(line);
    }
    return lines;
  }

  WorkArea cwd_;
};

TEST_F(BatchProgram, PartsRunSideBySideGiveTheWholeBatchsResults) {
  ProgramOutcome whole = velm({"-b", "words.txt"});
  ASSERT_EQ(whole.err, "");
  ASSERT_TRUE(namesOutputDirectory(whole)) << whole.out;
  Lines wholeResults = resultLines(outputDirectory(whole.out) + "/wordstxt.RT");
  ASSERT_EQ(wholeResults.size(), 10u);

  std::vector<ProgramOutcome> parts(3);
  std::vector<std::thread> runs;
  for (int part = 0; part < 3; ++part) {
    runs.emplace_back([&, part] {
      parts[part] = velm({"-b", "words.txt", "--bpart", std::to_string(1 + 4 * part), "4"});
    });
  }
  for (std::thread& run : runs) run.join();

  Lines united;
  std::vector<std::string> directories;
  for (const ProgramOutcome& part : parts) {
    ASSERT_EQ(part.err, "");
    ASSERT_TRUE(namesOutputDirectory(part)) << part.out;
    directories.push_back(outputDirectory(part.out));
    for (const std::string& line : resultLines(directories.back() + "/wordstxt.RT")) {
      united.push_back(line);
    }
  }
  EXPECT_EQ(united, wholeResults);
  // Every part has its own directory with its own statistics.
  std::sort(directories.begin(), directories.end());
  EXPECT_EQ(std::unique(directories.begin(), directories.end()), directories.end());
  for (const std::string& directory : directories) {
    EXPECT_TRUE(std::filesystem::exists(directory + "/wordstxt.stats")) << directory;
  }
}

TEST_F(BatchProgram, ConsoleBatchEndsWithQuitAndReportsNoAbortedJob) {
  ProgramOutcome outcome = velm({"-b", "--"}, "cat\n!quit\nbat\n");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  ASSERT_TRUE(namesOutputDirectory(outcome)) << outcome.out;
  EXPECT_NE(outcome.out.find("\nTo quit type !quit\n"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("\ncat kat "), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("\nGoodbye.\n"), std::string::npos);
  EXPECT_EQ(outcome.out.find("bat "), std::string::npos);
  EXPECT_EQ(outcome.out.find("Job aborted."), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(cwd_.file("results.velm/results.stats")));
  EXPECT_EQ(velm({"-b", "--", "--bpart", "2", "1"}).err,
            "VELM error: Cannot use partial batch processing with stdin.\n"
            "Type '" VELM_BINARY " -h' for help.\n");
}

TEST_F(BatchProgram, QuitInABatchFileIsAnAbortedJob) {
  cwd_.write("quit.txt", "cat\n!quit\nbat\n");
  ProgramOutcome outcome = velm({"-b", "quit.txt"});
  ASSERT_TRUE(namesOutputDirectory(outcome)) << outcome.out << outcome.err;
  EXPECT_NE(outcome.out.find("\nGoodbye.\n"), std::string::npos);
  // The overall statistics come before the report.
  size_t total = outcome.out.find("\nTotal Count: 1 ");
  ASSERT_NE(total, std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.out.substr(outcome.out.find('\n', total + 1)), "\n\nJob aborted.\n");
  Lines rt;
  std::ifstream in(outputDirectory(outcome.out) + "/quittxt.RT");
  for (std::string line; std::getline(in, line);) rt.push_back(line);
  ASSERT_FALSE(rt.empty());
  EXPECT_EQ(rt.back(), "; Job aborted.");
}

// A failed command line keeps its place on the screen; the run then says
// how many failed and ends with status 1, counting only the lines before
// where the run stops.
TEST_F(BatchProgram, FailedCommandLinesEndTheRunWithStatusOne) {
  cwd_.write("typos.txt", "!prine 20 dog\ncat\n!LetterNoyse 0.1\ntax\n!prine 1 x\nbat\n");
  for (const char* jobs : {"", "1", "3"}) {
    std::vector<std::string> arguments = {"--nofiles", "-b", "typos.txt"};
    if (*jobs) arguments.insert(arguments.end(), {"-j", jobs});
    ProgramOutcome all = velm(arguments);
    EXPECT_EQ(all.status, 1) << jobs;
    EXPECT_EQ(all.out.rfind("error: typos.txt, line 1: unrecognised instruction 'prine'\ncat ", 0), 0u) << all.out;
    EXPECT_NE(all.err.find("velm: 3 batch command lines failed"), std::string::npos) << all.err;
    // -x 1 stops at tax (WRONG): the failure after it never ran.
    arguments.insert(arguments.end(), {"-x", "1"});
    ProgramOutcome cut = velm(arguments);
    EXPECT_NE(cut.err.find("velm: 2 batch command lines failed"), std::string::npos) << cut.err;
  }
  cwd_.write("clean.txt", "cat\n!LetterNoise 0\n");
  ProgramOutcome clean = velm({"--nofiles", "-b", "clean.txt"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.err, "");
}

// A stimulus longer than the letter layer is read only in part: the run
// says so on standard error, for a word, a batch line and a parallel run.
TEST_F(BatchProgram, StimulusLongerThanTheLetterLayerIsWarnedOf) {
  const std::string warning =
      "velm: warning: the stimulus 'catbatsea' has 9 letters; the letter layer has 6, so only "
      "'catbat' is read\n";
  cwd_.write("long.txt", "cat\ncatbatsea\nbat\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--nofiles", "catbatsea"},
        std::vector<std::string>{"--nofiles", "-b", "long.txt"},
        std::vector<std::string>{"--nofiles", "-j", "2", "-b", "long.txt"}}) {
    ProgramOutcome outcome = velm(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, warning);
  }
  EXPECT_EQ(velm({"--nofiles", "-b", "words.txt"}).err, "");
}

// Counts beyond 32 bits and lines beyond the line reader's limit are
// refused, naming what is wrong, with the results before them kept.
TEST_F(BatchProgram, HugeCountsAndOverlongLinesAreRefused) {
  std::string longLine = "cat " + std::string(1019, 'L') + "dog";
  struct Case {
    std::string batch;
    bool onScreen;  // a command's error, else the run's on standard error
    std::string message;
  };
  const std::vector<Case> cases = {
      {"cat\n!prime 99999999999 dog\n", true, "error: lines.txt, line 2: invalid number of cycles - '99999999999'"},
      {"cat\n!decay 2147483648\n", true,
       "error: lines.txt, line 2: invalid number of cycles for decay command - '2147483648'"},
      {"cat\n!noinput 2147483648\n", true,
       "error: lines.txt, line 2: invalid number of cycles for noinput command - '2147483648'"},
      {"cat\n2147483648 cat\n", false, "VELM error: lines.txt, line 2: invalid maximum cycles value '2147483648'."},
      {"cat\n\n# comment\nc4t\nbat\n", false,
       "VELM error: lines.txt, line 4: illegal character '4' encountered in input 'c4t'."},
      {"cat\n\n# comment\n!prine 2 x\n", true, "error: lines.txt, line 4: unrecognised instruction 'prine'"},
      {"cat\n\n# comment\n" + longLine + "\nbat\n", false,
       "VELM error: lines.txt, line 4: the line is longer than 1023 characters."},
  };
  for (const Case& c : cases) {
    cwd_.write("lines.txt", c.batch);
    for (const char* jobs : {"", "2"}) {
      std::vector<std::string> arguments = {"-b", "lines.txt", "--nofiles"};
      if (*jobs) arguments.insert(arguments.end(), {"-j", jobs});
      ProgramOutcome outcome = velm(arguments);
      EXPECT_EQ(outcome.status, 1) << c.batch.substr(0, 30) << jobs;
      EXPECT_EQ(outcome.out.rfind("cat ", 0), 0u) << "the first result is kept";
      EXPECT_NE((c.onScreen ? outcome.out : outcome.err).find(c.message), std::string::npos)
          << outcome.out << outcome.err;
      EXPECT_EQ(outcome.out.find("dog"), std::string::npos);
    }
  }
  // A byte-order mark, as spreadsheets save it, is no part of the first line.
  cwd_.write("bom.txt", "\xef\xbb\xbf" "cat\n");
  ProgramOutcome bom = velm({"--nofiles", "-b", "bom.txt"});
  EXPECT_EQ(bom.status, 0) << bom.err;
  EXPECT_EQ(bom.out.rfind("cat kat ", 0), 0u) << bom.out;
  // A NUL in a stimulus is shown, not the end of the message.
  cwd_.write("nul.txt", std::string("cat\nc\0t\n", 8));
  ProgramOutcome nul = velm({"--nofiles", "-b", "nul.txt"});
  EXPECT_NE(nul.err.find("illegal character '\\x00' encountered in input 'c\\x00t'."),
            std::string::npos)
      << nul.err;
  ProgramOutcome cycles = velm({"--nofiles", "cat", "2147483648"});
  EXPECT_EQ(cycles.status, 1);
  EXPECT_NE(cycles.err.find("Invalid maximum cycles value - 2147483648"), std::string::npos);
  ProgramOutcome limit = velm({"--nofiles", "-x", "99999999999", "cat"});
  EXPECT_NE(limit.err.find("the value for the -x argument must be an integer"), std::string::npos);
}

}  // namespace
}  // namespace velm
