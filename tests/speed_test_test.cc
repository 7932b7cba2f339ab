/*
 * Checks the speed test at three levels: the text of its report, the stimulus list with the cycles
 * it costs on an in-process network, and the built program started with --speedtest. The
 * in-process run also supplies the cycle total that the program's report must show, so both have
 * to count in the same way. The program runs in a temporary directory whose Languages entry links
 * to the test language.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "driver/speed_test.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::ProgramSettings;
using testing::runProgram;
using testing::TempDirectory;
using testing::TinyNetwork;

// A stand-in for the default language that has every letter of the speed
// test's stimuli.
const std::string kStandIn = std::string(TEST_DATA_DIR) + "/batch/speedtest/english-sem-1.1.7.1";

TEST(SpeedTest, ReportUsesWholeMillisecondsForTheRates) {
  // Both rates divide by 2 * 1000 + 345 = 2345 ms: 45 * 60000 / 2345 = 1151.39 words and 10000 *
  // 60000 / 2345 = 255864 cycles, to six significant digits.
  EXPECT_EQ(speedTestReport(10000, 2, 345),
            "10000 cycles completed in 2 seconds and 345 ms.\n"
            "1151.39 words per minute\n"
            "255864 cycles per minute\n");
  EXPECT_EQ(speedTestReport(600, 60, 0),
            "600 cycles completed in 60 seconds and 0 ms.\n"
            "45 words per minute\n"
            "600 cycles per minute\n");
}

TEST(SpeedTest, StimuliAreTheFortyFiveHardWordsAndNonwords) {
  const std::vector<std::string>& stimuli = speedTestStimuli();
  ASSERT_EQ(stimuli.size(), 45u);
  EXPECT_EQ(stimuli.front(), "ACHED");
  EXPECT_EQ(stimuli[22], "JUPT");
  EXPECT_EQ(stimuli.back(), "YOUTHS");
}

TEST(SpeedTest, StimulusNeverNamedRunsExactlyTheCycleLimit) {
  TinyNetwork network;
  Model& model = network.model;
  long named = runSpeedTestStimuli(model, {"cat"}, kSpeedTestCycleLimit);
  EXPECT_GT(named, 0);
  EXPECT_LT(named, kSpeedTestCycleLimit);
  EXPECT_EQ(model.cycleCount(), 0);  // reset after each stimulus
  // Without feature input no letter, and so no phoneme, ever becomes active.
  model.setParameter("FeatureLetterExcitation", 0.0f);
  // None of the three is named, so each costs the full limit; the capital-letter form counts like
  // the others.
  EXPECT_EQ(runSpeedTestStimuli(model, {"cat", "sea", "CAT"}, kSpeedTestCycleLimit),
            3 * kSpeedTestCycleLimit);
}

class SpeedTestProgram : public ::testing::Test {
 protected:
  // The program starts with cwd_ as its working directory, so these links put the language and the
  // directory given to -l where relative names find them.
  void SetUp() override {
    std::filesystem::create_directory(cwd_.file("Languages"));
    std::filesystem::create_directory_symlink(kStandIn,
                                              cwd_.file("Languages/english-sem-1.1.7.1"));
    std::filesystem::create_directory_symlink(std::string(TEST_DATA_DIR) + "/tiny",
                                              cwd_.file("tiny"));
  }
  testing::ProgramOutcome run(const std::vector<std::string>& arguments) {
    ProgramSettings settings;
    settings.directory = cwd_.path();
    settings.home = cwd_.path();
    return runProgram(VELM_BINARY, arguments, settings);
  }
  TempDirectory cwd_;
};

TEST_F(SpeedTestProgram, QuietBeforeTheOptionPrintsOnlyTheReport) {
  testing::ProgramOutcome outcome = run({"-q", "-l", "tiny", "--speedtest", "--no-such-option"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  // -l does not change the language and later options are never read.
  TinyNetwork standIn(kStandIn);
  long cycles = runSpeedTestStimuli(standIn.model, speedTestStimuli(), kSpeedTestCycleLimit);
  // regex_match has to cover the whole output, so a banner or a loading message would fail it. The
  // rate pattern also admits exponents and inf, which a floating-point division by zero
  // milliseconds gives. The matches point into outcome.out, which must outlive them.
  std::smatch report;
  ASSERT_TRUE(std::regex_match(
      outcome.out, report,
      std::regex("Running speed test on 45 hard words and nonwords\\.\\.\\.\n"
                 "([0-9]+) cycles completed in ([0-9]+) seconds and ([0-9]+) ms\\.\n"
                 "[0-9.e+inf]+ words per minute\n[0-9.e+inf]+ cycles per minute\n")))
      << outcome.out;
  EXPECT_EQ(std::stol(report[1]), cycles);
  EXPECT_LT(std::stol(report[3]), 1000);
}

TEST_F(SpeedTestProgram, QuietAfterTheOptionIsNeverRead) {
  testing::ProgramOutcome outcome = run({"--speedtest", "-q"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // rfind at position 0 is a prefix test: the banner comes first, so -q had no effect.
  EXPECT_EQ(outcome.out.rfind("VELM-SEM 1.2.1.3\nSearching for language 'english-sem-1.1.7.1'...\n", 0),
            0u)
      << outcome.out;
  EXPECT_NE(outcome.out.find("\nRunning speed test on 45 hard words and nonwords...\n"),
            std::string::npos);
}

}  // namespace
}  // namespace velm
