// --seed end to end on the tiny language with noise on: the same seed gives
// the same result files byte for byte, another seed other results, a run
// without --seed records the time seed it used (and repeating the run with
// that seed repeats it), and the readers of the files (-p, velmld) are not
// disturbed by the seed line.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/command_lines.h"
#include "tests/support/file_comparison.h"
#include "tests/support/file_text.h"
#include "tests/support/work_area.h"

namespace velm {
namespace {

namespace fs = std::filesystem;
using testing::ProgramOutcome;
using testing::directoryFiles;
using testing::readFile;
using testing::sameFiles;
using testing::sameText;
using testing::WorkArea;
using Arguments = std::vector<std::string>;
// The files of an output directory: name to contents.
using Files = std::map<std::string, std::string>;

const char* const kBatch = "cat HF\nbat\n!prime 5 sea\nsee HF\nbass LF\nbeast\n";

// Noise in every layer and the GPC route, so that every cycle draws from the
// generator.
const Arguments kNoise = {"-P", "LetterNoise",  "0.05", "-P", "OrthlexNoise",   "0.05",
                          "-P", "PhonlexNoise", "0.05", "-P", "PhonemeNoise",   "0.05",
                          "-P", "GPCNoise",     "0.05", "-P", "SemanticsNoise", "0.05"};

std::string secondLine(const std::string& text) {
  size_t start = text.find('\n') + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// `text` without its second line (the seed line of every result file).
std::string withoutSecondLine(const std::string& text) {
  size_t start = text.find('\n') + 1;
  return text.substr(0, start) + text.substr(text.find('\n', start) + 1);
}

std::string seedLine(const std::string& fileName, unsigned long seed) {
  std::string line = fileName == "parameters" ? "# " : "; ";
  line += "Random seed: ";
  line += std::to_string(seed);
  return line;
}

class SeedTest : public ::testing::Test {
 protected:
  void SetUp() override { cwd_.write("words.txt", kBatch); }

  ProgramOutcome velm(Arguments arguments) {
    arguments.insert(arguments.begin(), "-q");
    return cwd_.velm(arguments);
  }

  // Runs velm with `arguments` into the new output directory `directory`
  // and returns the files it wrote there.
  Files run(const std::string& directory, Arguments arguments) {
    arguments.insert(arguments.begin(), {"--rdir", directory});
    ProgramOutcome outcome = velm(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // The runs compared differ in their arguments, which parameters files record.
    return testing::withoutCommandLines(directoryFiles(cwd_.file(directory)));
  }

  WorkArea cwd_;
};

// The runs that write each kind of result file: a batch (RT, statistics, one
// activation file per stimulus) and a stepping run of one word (numbered
// activation files, statistics per repetition).
const std::vector<Arguments> kRuns = {
    {"-a", "-b", "words.txt"},
    {"-a", "-S", "ActivationRate", "0.2", "0.3", "2", "cat"},
};

Arguments with(Arguments arguments, const Arguments& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

TEST_F(SeedTest, SameSeedSameFilesAndEveryHeaderRecordsTheSeed) {
  std::string first = "first", second = "second";
  for (const Arguments& runArguments : kRuns) {
    Arguments arguments = with(with({"--seed", "4294967295"}, kNoise), runArguments);
    first += "1";
    second += "2";
    Files a = run(first, arguments);
    Files b = run(second, arguments);
    ASSERT_GE(a.size(), 5u) << "parameters, RT, statistics and two activation files";
    EXPECT_TRUE(sameFiles(b, a)) << second << " against " << first;
    for (const auto& [name, text] : a) {
      EXPECT_EQ(secondLine(text), seedLine(name, 4294967295ul)) << first << "/" << name;
    }
  }
}

TEST_F(SeedTest, DifferentSeedsGiveDifferentNoisyResults) {
  Arguments batch = with(kNoise, kRuns[0]);
  Files a = run("a", with({"--seed", "1"}, batch));
  Files b = run("b", with({"--seed", "2"}, batch));
  ASSERT_EQ(a.size(), b.size());
  int differing = 0;
  for (const auto& [name, text] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_EQ(secondLine(b[name]), seedLine(name, 2));
    if (name == "parameters") {
      EXPECT_EQ(withoutSecondLine(text), withoutSecondLine(b[name]));
    } else if (name.ends_with(".acts")) {
      differing += withoutSecondLine(text) != withoutSecondLine(b[name]);
    }
  }
  EXPECT_EQ(differing, 5) << "every stimulus's activations differ";
}

// The time seed is recorded as the one in force: repeating the run with it
// repeats the run.
TEST_F(SeedTest, UnseededRunRecordsTheSeedThatRepeatsIt) {
  Arguments batch = with(kNoise, kRuns[0]);
  Files unseeded = run("unseeded", batch);
  const std::string line = secondLine(unseeded["wordstxt.RT"]);
  const std::string prefix = "; Random seed: ";
  ASSERT_TRUE(line.starts_with(prefix)) << line;
  std::string seed = line.substr(prefix.size());
  for (const auto& [name, text] : unseeded) {
    EXPECT_EQ(secondLine(text), seedLine(name, std::stoul(seed))) << name;
  }
  EXPECT_TRUE(sameFiles(run("repeated", with({"--seed", seed}, batch)), unseeded));
}

TEST_F(SeedTest, ParametersFileWithTheSeedLineReadsBack) {
  // Without -P the written file has no "*" marks and can be read with -p.
  Files first = run("first", {"--seed", "5", "cat"});
  fs::copy_file(cwd_.file("first/parameters"), cwd_.file("saved.parameters"));
  ProgramOutcome outcome = velm({"--rdir", "second", "--seed", "5", "-p", "saved.parameters", "cat"});
  ASSERT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find("Parameters loaded from file 'saved.parameters'"), std::string::npos);
  EXPECT_TRUE(sameText("second/parameters",
                       testing::withoutCommandLine(readFile(cwd_.file("second/parameters"))),
                       first["parameters"]));
  EXPECT_TRUE(sameText("second/cat.RT", readFile(cwd_.file("second/cat.RT")), first["cat.RT"]));
}

TEST_F(SeedTest, VelmldDecidesTheSameWithAndWithoutTheSeedLine) {
  Files files = run("acts", with(with({"--seed", "9", "-a"}, kNoise), {"cat"}));
  const std::string& acts = files["cat.acts"];
  ASSERT_EQ(secondLine(acts), "; Random seed: 9");
  auto decide = [](const std::string& input) {
    testing::ProgramSettings settings;
    settings.input = input;
    return testing::runProgram(VELMLD_BINARY, {}, settings);
  };
  ProgramOutcome withSeed = decide(acts);
  ProgramOutcome withoutSeed = decide(withoutSecondLine(acts));
  EXPECT_EQ(withSeed.err, "");
  EXPECT_TRUE(withSeed.out.starts_with("cat YES ") || withSeed.out.starts_with("cat NO "))
      << withSeed.out;
  EXPECT_EQ(withSeed.out, withoutSeed.out);
  EXPECT_EQ(withSeed.status, withoutSeed.status);
}

TEST_F(SeedTest, AcceptsEveryThirtyTwoBitValueInAnyPlaceOptionsAreRead) {
  cwd_.write("seed.options", "--seed 12\n");
  struct Case {
    Arguments arguments;
    unsigned long recorded;
  } cases[] = {
      {{"--seed", "0"}, 0},
      {{"--seed", "4294967295"}, 4294967295ul},
      {{"--seed", "007"}, 7},
      {{"--seed", "3", "--seed", "4"}, 4},
      {{"-o", "seed.options"}, 12},
  };
  std::string directory = "r";
  for (const Case& c : cases) {
    directory += "r";
    Files files = run(directory, with(c.arguments, {"cat"}));
    EXPECT_EQ(secondLine(files["cat.RT"]), seedLine("cat.RT", c.recorded)) << directory;
  }
}

TEST_F(SeedTest, RefusesValuesThatAreNotAThirtyTwoBitSeed) {
  const std::string report = "VELM error: the value for --seed must be an integer from 0 to "
                             "4294967295, not '";
  for (const char* value : {"-1", "4294967296", "99999999999999999999", "abc", "", "1.5", "+5",
                            " 5", "5x", "0x10"}) {
    ProgramOutcome outcome = velm({"--seed", value, "cat"});
    EXPECT_EQ(outcome.status, 1) << value;
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n') + 1), report + value + "'.\n") << value;
    EXPECT_FALSE(fs::exists(cwd_.file("cat.velm"))) << value;
  }
  ProgramOutcome missing = velm({"--seed"});
  EXPECT_NE(missing.err.find("VELM error: option --seed requires an argument.\n"), std::string::npos)
      << missing.err;
}

}  // namespace
}  // namespace velm
