// velm --shard K/N and velmmerge end to end on the tiny language: N shards
// merged give the files of the -j run of the same job byte for byte, and
// velmmerge refuses shards that are missing, unfinished, doubled or of
// another job, naming them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/file_comparison.h"
#include "tests/support/command_lines.h"
#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/work_area.h"

namespace velm {
namespace {

namespace fs = std::filesystem;
using testing::directoryFiles;
using testing::sameFiles;
using testing::withoutCommandLines;
using testing::ProgramOutcome;
using testing::readFile;
using testing::runProgram;
using testing::WorkArea;
using Arguments = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// The commands between the words change settings (LetterNoise, autoreset, ActivationRate, the
// target) that hold for the lines after them. A shard's results can equal the single run's only if
// the commands ahead of its share of the words take effect in it too.
const char* const kBatch =
    "cat HF\n"
    "!LetterNoise 0\n"
    "bat\n"
    "!noinput 3\n"
    "bass LF\n"
    "!autoreset off\n"
    "cat\n"
    "sea\n"
    "!autoreset on\n"
    "!prime 10 tab then decay 2\n"
    "cat HF\n"
    "!ActivationRate 0.3\n"
    "tax\n"
    "cab\n"
    "!semtarget see\n"
    "east\n";


// Runs velm and velmmerge in one work area, so the relative directory names that one run writes
// can be handed to the next.
class ShardMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_.write("words.txt", kBatch);
    // The word after !quit is there to show that sharding ends the job at the same point as the
    // single run.
    cwd_.write("quit.txt", "cat\nsea\n!quit\ntax\n");
  }

  ProgramOutcome velm(Arguments arguments) {
    // `arguments` is a by-value copy, so the caller's vector stays without -q and indexes into it,
    // such as parallel[5] below, stay valid.
    arguments.insert(arguments.begin(), "-q");
    return cwd_.velm(arguments);
  }

  ProgramOutcome merge(Arguments arguments) {
    // velmmerge takes the output directory first and the shard directories after it.
    return runProgram(VELMMERGE_BINARY, arguments, cwd_.settings());
  }

  // Runs `arguments` as `count` shards into shard<K>; returns their names.
  std::vector<std::string> runShards(const Arguments& arguments, int count,
                                     const std::string& seed = "5") {
    std::vector<std::string> directories;
    for (int k = 1; k <= count; ++k) {
      // The number comes from runs_, not from k, so repeated calls in one test never share a
      // directory: three calls with a count of 3 give shard1-3, shard4-6 and shard7-9. Callers
      // must use the returned names, where element k-1 is shard k.
      std::string directory = "shard" + std::to_string(++runs_);
      Arguments shard = {"--seed", seed, "--rdir", directory, "--shard",
                         std::to_string(k) + "/" + std::to_string(count)};
      shard.insert(shard.end(), arguments.begin(), arguments.end());
      ProgramOutcome outcome = velm(shard);
      // EXPECT rather than ASSERT, since ASSERT needs a function returning void. A failed shard is
      // recorded and its name is still returned.
      EXPECT_EQ(outcome.status, 0) << outcome.err;
      directories.push_back(directory);
    }
    return directories;
  }

  // The parameters files record the arguments, which differ from run to run.
  Files filesOf(const std::string& directory) {
    return withoutCommandLines(directoryFiles(cwd_.file(directory)));
  }

  WorkArea cwd_;
  // Shared by the shard, whole and merged directories. In the first job below it gives whole1,
  // then merged2 with shard3, then merged4 with shard5 to shard7.
  int runs_ = 0;
};

TEST_F(ShardMergeTest, MergedShardsAreTheParallelRunByteForByte) {
  // Between them the jobs cover a plain batch, extra options, an early !quit, noise, and stepping
  // of one and of two parameters. In the noisy job the batch sets LetterNoise to 0 after its first
  // word, so GPCNoise is what keeps the later words noisy.
  const std::vector<Arguments> jobs = {
      {"-a", "-b", "words.txt"},
      {"-a", "-e", "-b", "words.txt", "-x", "2"},
      {"-a", "-b", "quit.txt"},
      {"-a", "-P", "LetterNoise", "0.05", "-P", "GPCNoise", "0.05", "-b", "words.txt"},
      {"-a", "-S", "ActivationRate", "0.2", "0.3", "2", "-b", "words.txt"},
      {"-a", "-S", "ActivationRate", "0.2", "0.3", "2", "-S2", "GPCOnset", "3", "5", "2", "cat"},
  };
  for (const Arguments& job : jobs) {
    SCOPED_TRACE(::testing::PrintToString(job));
    // The seed must equal the default of runShards, or the noisy job would differ. The directory
    // name has to stay the sixth element, because the comparison below reads it as parallel[5].
    Arguments parallel = {"--seed", "5", "-j", "2", "--rdir", "whole" + std::to_string(++runs_)};
    parallel.insert(parallel.end(), job.begin(), job.end());
    ASSERT_EQ(velm(parallel).status, 0);
    // One shard holds the whole job, while three split it differently from the two jobs of the
    // parallel run, so the result may depend on neither number.
    for (int count : {1, 3}) {
      Arguments arguments = {"merged" + std::to_string(++runs_)};
      for (const std::string& shard : runShards(job, count)) arguments.push_back(shard);
      ProgramOutcome merged = merge(arguments);
      ASSERT_EQ(merged.status, 0) << merged.err;
      EXPECT_TRUE(sameFiles(filesOf(arguments[0]), filesOf(parallel[5]))) << count << " shards";
    }
  }
}

// The merged parameters file records the run that the shards make up: their
// command without --shard and --rdir, with -j 1 for their streams per unit.
// Pasted back into a shell, it writes the merged files.
TEST_F(ShardMergeTest, TheMergedParametersFileNamesTheRunOfTheShards) {
  std::vector<std::string> shards =
      runShards({"-a", "-P", "GPCNoise", "0.05", "-b", "words.txt"}, 2);
  ASSERT_EQ(merge({"merged", shards[0], shards[1]}).status, 0);
  std::string parameters = testing::readFile(cwd_.file("merged/parameters"));
  const std::string command = "velm -j 1 -l tiny -q --seed 5 -a -P GPCNoise 0.05 -b words.txt";
  EXPECT_NE(parameters.find("\n# Command: " + command + "\n"), std::string::npos) << parameters;
  // A shard's own parameters file, by contrast, keeps its --rdir and --shard and has no -j.
  EXPECT_NE(testing::readFile(cwd_.file(shards[1] + "/parameters"))
                .find("\n# Command: velm -l tiny -q --seed 5 --rdir " + shards[1] +
                      " --shard 2/2 -a -P GPCNoise 0.05 -b words.txt\n"),
            std::string::npos);
  std::string program = VELM_BINARY;
  // Puts the directory of the tested binary first in PATH, so that the bare "velm" of the recorded
  // command finds it; the quotes allow for spaces in the path.
  std::string path = "PATH='" + program.substr(0, program.rfind('/')) + "':\"$PATH\" ";
  ProgramOutcome again = runProgram("/bin/sh", {"-c", path + command}, cwd_.settings());
  ASSERT_EQ(again.status, 0) << again.err;
  // Compared without filesOf, so the command lines must agree too. The command has no --rdir,
  // hence the directory named after the batch file.
  EXPECT_TRUE(sameFiles(directoryFiles(cwd_.file("wordstxt.velm")), directoryFiles(cwd_.file("merged"))));
}

TEST_F(ShardMergeTest, FailedCommandLinesAreCountedByTheMerge) {
  // Two of the commands are misspelled, which is the 2 that the merge must report.
  cwd_.write("typos.txt", "cat\n!prine 1 x\nbat\n!LetterNoyse 0.1\ntab\n");
  // Each shard's work is whole, so each ends well; the merged run fails as
  // the single run does.
  std::vector<std::string> shards = runShards({"-b", "typos.txt"}, 2);
  ProgramOutcome merged = merge({"typos-merged", shards[0], shards[1]});
  EXPECT_EQ(merged.status, 1);
  EXPECT_NE(merged.err.find("velmmerge: 2 batch command lines failed"), std::string::npos)
      << merged.err;
  ProgramOutcome whole = velm({"--seed", "5", "-j", "2", "--rdir", "typos-whole", "-b", "typos.txt"});
  EXPECT_EQ(whole.status, 1);
  EXPECT_TRUE(sameFiles(filesOf("typos-merged"), filesOf("typos-whole")));
}

TEST_F(ShardMergeTest, HeaderListsEveryShardsSeedWhenTheyDiffer) {
  std::vector<std::string> two = runShards({"-b", "words.txt"}, 2, "12");
  // Run directly because runShards gives one seed to all its shards. This one stands in for the
  // second shard, with seed 13 against 12.
  ASSERT_EQ(velm({"--seed", "13", "--rdir", "late", "--shard", "2/2", "-b", "words.txt"}).status,
            0);
  ProgramOutcome merged = merge({"mixed", two[0], "late"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  std::string rt = readFile(cwd_.file("mixed/wordstxt.RT"));
  EXPECT_NE(rt.find("; Random seed: 12 (shard 1), 13 (shard 2), a stream per unit of work\n"),
            std::string::npos)
      << rt.substr(0, 200);
}

TEST_F(ShardMergeTest, RefusesShardsThatDoNotMakeOneFinishedRun) {
  // Each set below gets its own directories, so damage done to one leaves the others whole for the
  // remaining cases.
  std::vector<std::string> shards = runShards({"-b", "words.txt"}, 3);
  cwd_.write("other.txt", "cat\nbat\n");
  std::vector<std::string> other = runShards({"-b", "other.txt"}, 3);
  std::vector<std::string> unfinished = runShards({"-b", "words.txt"}, 3);
  // Losing its last three bytes leaves the record without its proper end, which is how the merge
  // tells a shard that was cut short.
  fs::resize_file(cwd_.file(unfinished[1] + "/shard.record"),
                  fs::file_size(cwd_.file(unfinished[1] + "/shard.record")) - 3);
  std::vector<std::string> noTable = runShards({"-b", "words.txt"}, 3);
  // Leaves only a heading line in the statistics file, while the shard record stays complete.
  cwd_.write(noTable[2] + "/wordstxt.stats", "; VELM-SEM 1.2.1.3 Result Statistics File\n");
  fs::create_directory(cwd_.file("damaged"));
  // Each field is a name and the byte count of its value, then the value on a new line: "velm
  // shard record 1" has 19 bytes. The counts here are right, so the index itself is what gets
  // refused: its 20 digits exceed the largest 64-bit number, 18446744073709551615.
  cwd_.write("damaged/shard.record",
             "format 19\nvelm shard record 1\nindex 20\n99999999999999999999\nfinished 0\n\n");

  struct Refusal {
    Arguments arguments;
    std::string message;
  };
  // The first argument of each case is the output directory. In the last case that is an existing
  // shard directory, so the merge must refuse before writing to it.
  const std::vector<Refusal> refusals = {
      {{"out1", shards[0], shards[2]}, "shard 2 of 3 is missing"},
      {{"out2", shards[0], shards[1], shards[1]}, "are both shard 2 of 3"},
      {{"out3", shards[0], other[1], shards[2]}, other[1] + " is a shard of another job"},
      {{"out4", unfinished[0], unfinished[1], unfinished[2]},
       "shard 2 of 3 (" + unfinished[1] + ") did not run to its end"},
      {{"out5", noTable[0], noTable[1], noTable[2]},
       "shard 3 of 3 (" + noTable[2] + ") has no final table"},
      {{"out6", shards[0], "tiny", shards[2]}, "tiny holds no shard record"},
      {{"out7", shards[0], "damaged", shards[2]},
       "Shard record damaged/shard.record is damaged: 'index' is not a number"},
      {{shards[0], shards[0], shards[1], shards[2]}, shards[0] + " already exists"},
  };
  for (const Refusal& refusal : refusals) {
    ProgramOutcome outcome = merge(refusal.arguments);
    EXPECT_EQ(outcome.status, 1) << refusal.message;
    EXPECT_NE(outcome.err.find(refusal.message), std::string::npos) << outcome.err;
    // A refused merge must not leave an output directory behind. The last case is left out, since
    // its directory was there before.
    if (refusal.arguments[0] != shards[0]) {
      EXPECT_FALSE(fs::exists(cwd_.file(refusal.arguments[0]))) << refusal.message;
    }
  }
  // The directory that was in the way is as it was.
  EXPECT_EQ(filesOf(shards[0]).size(), 4u);
}

TEST_F(ShardMergeTest, ShardOptionIsChecked) {
  // 0/3 and 4/3 lie just outside the range 1 to 3, and "1" lacks the count. The other cases are
  // well-formed shards combined with a job or option that cannot be sharded.
  const std::vector<std::pair<Arguments, std::string>> refusals = {
      {{"--shard", "0/3", "-b", "words.txt"}, "the value for --shard must be K/N"},
      {{"--shard", "4/3", "-b", "words.txt"}, "the value for --shard must be K/N"},
      {{"--shard", "1", "-b", "words.txt"}, "the value for --shard must be K/N"},
      {{"--shard", "1/2", "cat"}, "--shard needs a batch file (-b) or parameter stepping"},
      {{"--shard", "1/2", "--nofiles", "-b", "words.txt"}, "Cannot use --shard with --nofiles"},
      {{"--shard", "1/2", "-b", "--"}, "Cannot use --shard with console batch input mode"},
      {{"--shard", "1/2", "-x", "1", "-S", "GPCOnset", "3", "5", "2", "-b", "words.txt"},
       "Cannot use -x with --shard in a parameter stepping run"},
  };
  for (const auto& [arguments, message] : refusals) {
    ProgramOutcome outcome = velm(arguments);
    EXPECT_EQ(outcome.status, 1) << message;
    EXPECT_NE(outcome.err.find(message), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace velm
