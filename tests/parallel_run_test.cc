// velm -j end to end on the tiny language: a run spread over worker threads
// writes what the serial run writes, byte for byte (the seed lines aside,
// which name the noise mode), for batch files with every command, primes
// and autoreset-off blocks at the places where the work is cut, -x, the stop
// file, quit, errors and stepping; with noise, every number of workers gives
// the same files.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/file_comparison.h"
#include "tests/support/command_lines.h"
#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/work_area.h"

namespace velm {
namespace {

using testing::directoryFiles;
using testing::sameFiles;
using testing::sameText;
using testing::withoutCommandLines;
using testing::ProgramOutcome;
using testing::WorkArea;
using Arguments = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// Every command, a prime with a follow-up, decay and noinput appending to
// the activation file of the stimulus before, autoreset-off blocks, a
// semantic target, a misspelt command, a prime whose target is a command,
// category labels and cycle limits.
const char* const kEveryCommand =
    "cat\n"
    "!LetterNoise 0\n"
    "bat HF reg\n"
    "!ActivationRate 0.25\n"
    "tab\n"
    "!noinput 3\n"
    "bass\n"
    "!autoreset off\n"
    "cat\n"
    "sea\n"
    "!reset\n"
    "see x y\n"
    "!autoreset on\n"
    "!prime 20 tab then noinput 5\n"
    "cat HF\n"
    "!decay 3\n"
    "!decay 2 0.5\n"
    "bass\n"
    "!semtarget see\n"
    "east\n"
    "!semtarget none\n"
    "!prine 20 dog\n"
    "!prime 10 cat\n"
    "!reset\n"
    "beast\n"
    "tax\n"
    "!autoreset off\n"
    "eat\n"
    "!ActivationRate default\n"
    "eat\n"
    "!autoreset on\n"
    "500 cab\n"
    "tax\n";

// WRONG results (sea, tax, cab) among right ones, some in autoreset-off
// blocks and after a prime, with commands after them, so that -x cuts
// inside a unit and the lines after the cut would change the state.
const char* const kWrongResults =
    "cat\n"
    "!prime 5 tab\n"
    "sea\n"
    "!autoreset off\n"
    "bat\n"
    "tax\n"
    "!autoreset on\n"
    "cab\n"
    "!ActivationRate 0.3\n"
    "bat\n"
    "!semtarget see\n"
    "tax\n"
    "!autoreset off\n"
    "cat\n";


// The text with its seed lines and output directory line blanked: they
// name the run's seed and noise mode, and the directory.
std::string normalised(const std::string& text) {
  static const std::regex kVarying("(Random seed: |Output directory: )[^\n]*");
  return std::regex_replace(text, kVarying, "$1");
}

struct RunResult {
  ProgramOutcome outcome;
  Files files;
};

class ParallelRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_.write("every.txt", kEveryCommand);
    cwd_.write("wrong.txt", kWrongResults);
  }

  RunResult run(Arguments arguments) {
    std::string directory = "out" + std::to_string(++runs_);
    arguments.insert(arguments.begin(), {"--rdir", directory});
    RunResult result;
    result.outcome = cwd_.velm(arguments);
    // The parameters files record the arguments, which differ from run to run.
    result.files = withoutCommandLines(directoryFiles(cwd_.file(directory)));
    return result;
  }

  // Runs `arguments` serially and with -j 1 and -j 3, and expects the same
  // screen, standard error, status and files from all three.
  void expectSameAsSerial(const Arguments& arguments) {
    RunResult serial = run(arguments);
    ASSERT_FALSE(serial.outcome.out.empty());
    for (const char* workers : {"1", "3"}) {
      Arguments parallel = arguments;
      parallel.insert(parallel.begin(), {"-j", workers});
      RunResult result = run(parallel);
      std::string what = "-j " + std::string(workers);
      EXPECT_EQ(result.outcome.status, serial.outcome.status) << what;
      EXPECT_TRUE(sameText("screen", normalised(result.outcome.out), normalised(serial.outcome.out)))
          << what;
      EXPECT_EQ(result.outcome.err, serial.outcome.err) << what;
      ASSERT_EQ(result.files.size(), serial.files.size()) << what;
      for (const auto& [name, text] : serial.files) {
        auto found = result.files.find(name);
        ASSERT_NE(found, result.files.end()) << what << ": no " << name;
        EXPECT_TRUE(sameText(name, normalised(found->second), normalised(text))) << what;
      }
    }
  }

  WorkArea cwd_;
  int runs_ = 0;
};

TEST_F(ParallelRunTest, WritesWhatTheSerialRunWrites) {
  const std::vector<Arguments> cases = {
      {"-a", "-b", "every.txt"},
      {"-a", "-e", "-q", "-b", "every.txt"},
      {"--nofiles", "-b", "every.txt"},
      {"-a", "-b", "every.txt", "--bpart", "14", "12"},
      {"-a", "-b", "wrong.txt", "-x", "2"},
      {"-a", "-e", "-b", "wrong.txt", "-x", "1"},
      {"-a", "-S", "ActivationRate", "0.1", "0.3", "3", "-b", "every.txt"},
      {"-a", "-x", "2", "-S2", "GPCOnset", "3", "7", "2", "-S", "ActivationRate", "0.2", "0.3",
       "2", "-b", "wrong.txt"},
      {"-a", "-S", "ActivationRate", "0.1", "0.3", "3", "-S2", "GPCOnset", "3", "7", "2", "cat"},
  };
  for (const Arguments& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    expectSameAsSerial(arguments);
  }
}

TEST_F(ParallelRunTest, EndsWhereTheSerialRunEnds) {
  cwd_.write("quit.txt", "cat\n!ActivationRate 0.3\nsea\n!quit\ntax\ncab\n");
  cwd_.write("error.txt", "cat\nsea\nc4t\ntax\n");
  cwd_.write("unrated.txt", "cat\n!ImageabilityScale 0.1\nbat\ntab\ncat\n");
  cwd_.write("badstep.txt", "cat\n");
  const std::vector<Arguments> cases = {
      {"-a", "-b", "quit.txt"},
      {"-a", "-S", "ActivationRate", "0.1", "0.3", "3", "-b", "quit.txt"},
      {"-a", "-b", "error.txt"},
      {"-a", "-b", "unrated.txt"},
      {"-S2", "ActivationRate", "0.9", "1.2", "0.2", "-b", "badstep.txt"},
  };
  for (const Arguments& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    expectSameAsSerial(arguments);
  }
}

TEST_F(ParallelRunTest, StopFileEndsTheRunAtTheFirstStimulusAsSerially) {
  cwd_.write("stopvelm", "");
  for (const Arguments& arguments :
       {Arguments{"-a", "-b", "every.txt"},
        Arguments{"-a", "-S", "ActivationRate", "0.1", "0.3", "3", "-b", "every.txt"},
        Arguments{"-a", "-S", "ActivationRate", "0.1", "0.3", "3", "cat"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    expectSameAsSerial(arguments);
  }
}

TEST_F(ParallelRunTest, WithNoiseEveryNumberOfWorkersGivesTheSameFiles) {
  const Arguments noise = {"--seed", "77",       "-P", "LetterNoise",  "0.05", "-P",
                           "GPCNoise", "0.05", "-P", "PhonemeNoise", "0.05", "-a"};
  for (const Arguments& tail : {Arguments{"-b", "every.txt"},
                                Arguments{"-S", "ActivationRate", "0.2", "0.3", "2", "cat"}}) {
    Arguments arguments = noise;
    arguments.insert(arguments.end(), tail.begin(), tail.end());
    std::vector<RunResult> results;
    for (const char* workers : {"1", "2", "4"}) {
      Arguments parallel = arguments;
      parallel.insert(parallel.begin(), {"-j", workers});
      results.push_back(run(parallel));
    }
    for (const RunResult& result : results) {
      EXPECT_EQ(result.outcome.status, results[0].outcome.status) << result.outcome.err;
      EXPECT_EQ(result.outcome.err, results[0].outcome.err);
      EXPECT_TRUE(
          sameText("screen", normalised(result.outcome.out), normalised(results[0].outcome.out)));
      EXPECT_TRUE(sameFiles(result.files, results[0].files));
    }
    // The seed line names the mode, and noise was drawn: the serial run's
    // single stream gives other results.
    EXPECT_NE(results[0].files.begin()->second.find(
                  "Random seed: 77 (a stream per unit of work)\n"),
              std::string::npos);
    RunResult serial = run(arguments);
    EXPECT_NE(normalised(serial.outcome.out), normalised(results[0].outcome.out));
  }
}

TEST_F(ParallelRunTest, RefusesConsoleInputAndBadWorkerCounts) {
  EXPECT_NE(run({"-j", "2", "-b", "--"}).outcome.err.find(
                "Cannot use parallel processing (-j) with stdin"),
            std::string::npos);
  for (const char* value : {"-1", "two", "1025", ""}) {
    ProgramOutcome outcome = run({"-j", value, "cat"}).outcome;
    EXPECT_EQ(outcome.status, 1) << value;
    EXPECT_NE(outcome.err.find("the value for -j must be an integer from 0 to 1024, not '" +
                               std::string(value) + "'"),
              std::string::npos)
        << outcome.err;
  }
  RunResult everyProcessor = run({"--jobs", "0", "-q", "-b", "wrong.txt"});
  EXPECT_EQ(everyProcessor.outcome.status, 0) << everyProcessor.outcome.err;
}

}  // namespace
}  // namespace velm
