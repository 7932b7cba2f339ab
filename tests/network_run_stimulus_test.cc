// runStimulus: the screen line, the cycle limits, the outputs it feeds and
// the imageability exit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/error.h"
#include "network/run_stimulus.h"
#include "results/activation_writer.h"
#include "results/rt_writer.h"
#include "results/statistics_collector.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tiny_network.h"
#include "driver/output_files.h"

namespace velm {
namespace {

using velm::testing::readFile;
using testing::TempDirectory;
using testing::TinyNetwork;

// Returns what runStimulus prints for one stimulus. The optional outputs stand in another order
// here than in runStimulus, which takes the RT writer, the activation writer and then the
// statistics; those left out are passed as null.
std::string run(Model& model, const std::string& stimulus, int limit,
                const StimulusSettings& settings = {}, StatisticsCollector* statistics = nullptr,
                RTWriter* rt = nullptr, ActivationWriter* acts = nullptr) {
  ::testing::internal::CaptureStdout();
  // GoogleTest allows one capture of standard output at a time, so an exception must end the
  // capture before it leaves. Otherwise the next CaptureStdout would abort the test program.
  try {
    runStimulus(stimulus, model, rt, acts, statistics, limit, settings);
  } catch (...) {
    ::testing::internal::GetCapturedStdout();
    throw;
  }
  return ::testing::internal::GetCapturedStdout();
}

TEST(RunStimulusTest, NamesAWordAndPrintsTheResultLine) {
  TinyNetwork network;
  std::string line = run(network.model, "cat", 1000);
  const Model& m = network.model;
  EXPECT_TRUE(m.isNamed());
  EXPECT_TRUE(m.isCorrect());
  EXPECT_EQ(m.outputPronunciation(), "kat");
  EXPECT_EQ(line, "cat kat " + std::to_string(m.cycleCount()) + " NAMED CORRECT\n");
  EXPECT_GT(m.cycleCount(), 1);
  // Staying below the limit shows that naming ended the run, not the limit.
  EXPECT_LT(m.cycleCount(), 1000);
}

TEST(RunStimulusTest, ExtraOutputShowsClassesTargetAndCounts) {
  TinyNetwork network;
  StimulusSettings settings;
  settings.extraOutput = true;
  std::string line = run(network.model, "bass", 1000, settings);
  const Model& m = network.model;
  // The line is rebuilt from the model's state after the run, so the test holds for whichever
  // cycle and pronunciation the network reaches.
  std::string expected = "bass HETEROPHONIC " + m.outputPronunciation() + " PWORD " +
                         std::to_string(m.cycleCount()) + " NAMED " +
                         (m.isCorrect() ? "CORRECT " : "WRONG ") + m.targetPronunciation() + " " +
                         std::to_string(m.matchCount()) + " " +
                         std::to_string(m.targetPronunciation().size()) + " " +
                         std::to_string(m.mismatchCount()) + "\n";
  EXPECT_EQ(line, expected);
  // bass has two pronunciations in the tiny language, and either may be the target.
  EXPECT_TRUE(m.targetPronunciation() == "bas" || m.targetPronunciation() == "bEs");

  // The same model takes a second stimulus, so the state left by bass is cleared first.
  network.model.reset();
  line = run(network.model, "bet", 1000, settings);
  EXPECT_EQ(line.rfind("bet NONWORD ", 0), 0u) << line;
  EXPECT_NE(line.find(" PNONWORD "), std::string::npos) << line;
}

TEST(RunStimulusTest, ShowsTheAdaptedStimulus) {
  TinyNetwork network;
  // Three cycles are enough because only the spelling matters: CAck is lower-cased and loses its
  // last letter.
  std::string line = run(network.model, "CAck", 3);
  EXPECT_EQ(line.rfind("cac ", 0), 0u) << line;
  EXPECT_EQ(network.model.stimulus(), "cac");
}

TEST(RunStimulusTest, CycleLimitOfOneRunsOneCycle) {
  TinyNetwork network;
  std::string line = run(network.model, "cat", 1);
  EXPECT_EQ(network.model.cycleCount(), 1);
  EXPECT_EQ(line, "cat  1 LOWAC WRONG\n");
}

// The first network finds the naming cycle, and a fresh one then runs 20 cycles longer. If naming
// came at cycle 83, the second run must report 103 and still be NAMED, judged by the state at the
// limit.
TEST(RunStimulusTest, ContinueRunsToTheLimitAndTakesNamedAtTheEnd) {
  TinyNetwork named;
  run(named.model, "cat", 1000);
  const int namingCycle = named.model.cycleCount();

  TinyNetwork continued;
  StimulusSettings settings;
  settings.continueAfterNaming = true;
  std::string line = run(continued.model, "cat", namingCycle + 20, settings);
  EXPECT_EQ(continued.model.cycleCount(), namingCycle + 20);
  EXPECT_EQ(line, "cat kat " + std::to_string(namingCycle + 20) + " NAMED CORRECT\n");
}

TEST(RunStimulusTest, TimingAppendsMilliseconds) {
  TinyNetwork network;
  StimulusSettings settings;
  settings.reportDuration = true;
  std::string line = run(network.model, "cat", 5, settings);
  EXPECT_NE(line.find(" LOWAC WRONG (~"), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - 4), "ms)\n");
}

// One run feeds all three outputs, and each must agree with the model's own cycle count.
TEST(RunStimulusTest, FeedsStatisticsRTFileAndActivationFile) {
  TinyNetwork network;
  TempDirectory directory;
  std::ostringstream console;
  StatisticsCollector statistics(console);
  RTWriter rt(createResultFile("RT", directory.file("cat"), ".RT", false), 1, "", false, "");
  ActivationWriter acts(0.02f, 1, activationFileCreator(directory.path() + "/", ".acts"));
  // The activation file is opened for the stimulus before the run, so that the cycles have a file
  // to go to.
  acts.startFile(network.model, "cat");
  run(network.model, "cat", 1000, {}, &statistics, &rt, &acts);
  const int cycles = network.model.cycleCount();

  EXPECT_EQ(statistics.current().correctNamed.count, 1);
  // With a single naming recorded, the sum is just that run's cycle count.
  EXPECT_EQ(statistics.current().correctNamed.sum, cycles);
  // Closed before reading, so that the text compared is the complete file.
  rt.close();
  std::string rtText = readFile(rt.path());
  EXPECT_NE(rtText.find("\ncat kat " + std::to_string(cycles) + " NAMED CORRECT\n"),
            std::string::npos)
      << rtText;
  acts.close();
  std::string actsText = readFile(acts.path());
  EXPECT_NE(actsText.find("Cycle" + std::to_string(cycles) + " VF0 "), std::string::npos);
  // The naming cycle is the last one written. The text " VF0 " after the number keeps a shorter
  // number from matching the start of a longer one, as Cycle8 would in Cycle83.
  EXPECT_EQ(actsText.find("Cycle" + std::to_string(cycles + 1) + " VF0 "), std::string::npos);
}

TEST(RunStimulusTest, SetsTheSemanticTargetOfTheSettings) {
  TinyNetwork network;
  StimulusSettings settings;
  settings.semanticTarget = 2;
  run(network.model, "cat", 2, settings);
  EXPECT_EQ(network.model.semanticTarget(), 2);
  // 99 lies beyond the units of the tiny language, so setting the target must raise an Error.
  settings.semanticTarget = 99;
  EXPECT_THROW(runStimulus("cat", network.model, nullptr, nullptr, nullptr, 2, settings), Error);
}

TEST(RunStimulusTest, IllegalCharacterRaisesBeforePrinting) {
  TinyNetwork network;
  ::testing::internal::CaptureStdout();
  // Calls runStimulus directly, because run() would discard the captured text that the next line
  // checks.
  EXPECT_THROW(runStimulus("cat!", network.model, nullptr, nullptr, nullptr, 10, {}), Error);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(RunStimulusTest, UnratedStimulusEndsTheRunWhileImageabilityCounts) {
  TinyNetwork network;
  network.model.setParameter("ImageabilityScale", 0.1f);
  // "tab" has a semantic unit without imageability rating.
  ::testing::internal::CaptureStdout();
  // A try block instead of EXPECT_THROW gives access to the message.
  try {
    runStimulus("TAB", network.model, nullptr, nullptr, nullptr, 10, {});
    // ADD_FAILURE lets the test go on, so the capture is still ended below; FAIL would return with
    // it open.
    ADD_FAILURE() << "no UnratedStimulus raised";
  } catch (const UnratedStimulus& unrated) {
    // The message quotes the stimulus as it was given, TAB, not in its lower-case form.
    EXPECT_EQ(unrated.message(),
              "VELM error: TAB has no imageability rating. Cannot simulate with\n"
              "ImageabilityScale > 0\n");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // A rated word runs.
  std::string line = run(network.model, "cat", 2);
  // The model is used again without a reset, so the failed stimulus must not keep a rated word
  // from running.
  EXPECT_EQ(line.rfind("cat ", 0), 0u);
}

}  // namespace
}  // namespace velm
