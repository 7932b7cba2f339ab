/*
 * Runs runStepping on the tiny network through BatchHarness and checks what reaches standard
 * output, the RT file, the activation files and the statistics. The options have to be set before
 * openFiles and before a BatchInput is built from them. A single-word run passes no input; a batch
 * run passes a BatchInput that is read again from its start for each repetition. The last two
 * tests end a run early, one through the stop file and one through a batch command.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/batch_input.h"
#include "driver/stepping.h"
#include "parameters/parameters.h"
#include "tests/support/batch_harness.h"

namespace velm {
namespace {

using testing::BatchHarness;
using Lines = std::vector<std::string>;

// Lines of `text` that begin with `prefix`.
Lines linesStartingWith(const std::string& text, const std::string& prefix) {
  // A last line without a newline is still returned, and a final newline does not add an empty
  // line. The result keeps the order of the text, so callers can compare whole sequences.
  Lines lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Two GPCOnset values times three ActivationRate values make six repetitions. The header is
// separate text that has to name the parameters in the order of the records, and its trailing
// space shows up in the expected output.
void stepTwoParameters(Options& options) {
  options.steppingRecords = {{"GPCOnset", 5, 6, 1}, {"ActivationRate", 0.2f, 0.4f, 0.1f}};
  options.steppingHeader = "GPCOnset ActivationRate ";
}

TEST(RunStepping, SingleWordRunsEveryCombinationLastRecordFastest) {
  BatchHarness h;
  h.options.runMode = RunMode::Single;
  h.options.input = "cat";
  stepTwoParameters(h.options);
  h.openFiles(true);
  std::string out = h.run([&] { runStepping(h.session(), h.statistics, nullptr); });

  const Lines labels = {"5 0.2", "5 0.3", "5 0.4", "6 0.2", "6 0.3", "6 0.4"};
  Lines expected;
  for (const std::string& label : labels) {
    expected.push_back("* GPCOnset ActivationRate ");
    expected.push_back("* " + label);
  }
  EXPECT_EQ(linesStartingWith(out, "* "), expected);
  EXPECT_EQ(linesStartingWith(out, "cat ").size(), 6u);
  // The RT file carries the two label lines before each result.
  Lines rt = h.rtBody();
  // Six repetitions of two label lines and one result make 18 lines, so the value label of
  // repetition n, counted from 0, is at 3 * n + 1: the last one is 3 * 5 + 1 = 16.
  ASSERT_EQ(rt.size(), 18u);
  EXPECT_EQ(rt[0], "; GPCOnset ActivationRate ");
  EXPECT_EQ(rt[1], "; 5 0.2");
  EXPECT_EQ(rt[16], "; 6 0.4");
  // One activation file per repetition, numbered from 1, each with its label.
  EXPECT_EQ(h.fileNames(), (Lines{"batch.RT", "batch.stats", "cat-1.acts", "cat-2.acts",
                                  "cat-3.acts", "cat-4.acts", "cat-5.acts", "cat-6.acts"}));
  std::string fourth = h.fileText("cat-4.acts");
  // The fourth repetition is the first with GPCOnset 6. Its labels stand directly before the first
  // cycle, and the labels of the first repetition must not have been carried over.
  EXPECT_NE(fourth.find("\n; GPCOnset ActivationRate \n; 6 0.2\nCycle1 "), std::string::npos);
  EXPECT_EQ(fourth.find("; 5 0.2"), std::string::npos);
  // The last combination stays set; a single word writes no summaries.
  EXPECT_EQ(h.network.model.parameterValue(param::GPCOnset), 6.0f);
  EXPECT_EQ(out.find("CORRECT    "), std::string::npos);
  // The results are still collected although no table is printed: six runs of one word, whether
  // right or wrong.
  EXPECT_EQ(h.statistics.overall().correct.count + h.statistics.overall().wrong.count, 6);
}

TEST(RunStepping, BatchIsRunAgainFromTheStartWithAutomaticResetBackOn) {
  BatchHarness h;
  std::string path = h.directory.write("words.txt", "!autoreset off\ncat HF\nbat\n");
  h.options.input = path;
  // From 7 by -2 to 5 gives two repetitions, 7 and 5.
  h.options.steppingRecords = {{"GPCOnset", 7, 5, -2}};
  h.options.steppingHeader = "GPCOnset ";
  h.openFiles();
  BatchInput input(h.options);
  std::string out = h.run([&] {
    runStepping(h.session(), h.statistics, &input);
    h.statistics.writeOverall(false);
  });
  EXPECT_EQ(linesStartingWith(out, "* "),
            (Lines{"* GPCOnset ", "* 7", "* GPCOnset ", "* 5"}));
  EXPECT_EQ(linesStartingWith(out, "cat ").size(), 2u);
  EXPECT_EQ(linesStartingWith(out, "bat ").size(), 2u);
  // A summary per repetition under its two label lines, then the overall one.
  EXPECT_EQ(linesStartingWith(out, "GPCOnset "), (Lines{"GPCOnset ", "GPCOnset "}));
  EXPECT_EQ(linesStartingWith(out, "Category: ").size(), 2u);
  EXPECT_EQ(linesStartingWith(out, "Total Count: 2 ").size(), 2u);
  EXPECT_EQ(linesStartingWith(out, "Overall:").size(), 1u);
  EXPECT_EQ(linesStartingWith(out, "Total Count: 4 ").size(), 1u);
  // The search starts at the last heading, so the category tables of the two repetitions above it
  // do not count.
  EXPECT_EQ(out.substr(out.rfind("\nOverall:\n")).find("Category"), std::string::npos);
  // The first repetition switched automatic reset off; the second turns it on.
  Lines rt = h.rtBody();
  ASSERT_GE(rt.size(), 12u);
  EXPECT_EQ(Lines(rt.begin(), rt.begin() + 4),
            (Lines{"; GPCOnset ", "; 7", "; Automatic VELM reset disabled", "; Batch line 2"}));
  // Each repetition's results name their batch lines again.
  EXPECT_EQ(rt[5], "; Batch line 3");
  EXPECT_EQ(Lines(rt.begin() + 7, rt.begin() + 12),
            (Lines{"; GPCOnset ", "; 5", "; Automatic VELM reset re-enabled",
                   "; Automatic VELM reset disabled", "; Batch line 2"}));
  // The statistics file holds the summaries, not the result lines.
  std::string stats = h.fileText("batch.stats");
  // If the heading is missing, find returns npos and substr throws, which fails the test at this
  // point.
  std::string summaries = stats.substr(stats.find("\n\nGPCOnset \n7\n"));
  EXPECT_NE(summaries.find("\n\nGPCOnset \n5\nCategory: "), std::string::npos);
  EXPECT_NE(summaries.find("\n\nOverall:\n"), std::string::npos);
  EXPECT_EQ(summaries.find("cat "), std::string::npos);
}

TEST(RunStepping, StopFileEndsASingleWordRunAfterTheCurrentRepetition) {
  BatchHarness h;
  h.options.runMode = RunMode::Single;
  h.options.input = "cat";
  stepTwoParameters(h.options);
  h.openFiles();
  // The file exists before the run starts, and h.run makes this directory the working directory,
  // where the stop file is looked for. The first repetition still finishes; the check comes after
  // it.
  h.directory.write("stopvelm", "");
  std::string out = h.run([&] {
    runStepping(h.session(), h.statistics, nullptr);
    // The abort report has to be made inside the captured action, or its text would be missing
    // from out.
    reportAbortedJob(h.state, nullptr, h.rtWriter.get());
  });
  EXPECT_EQ(linesStartingWith(out, "* "), (Lines{"* GPCOnset ActivationRate ", "* 5 0.2"}));
  // The expected ending, with its two newlines, is 14 characters long.
  EXPECT_EQ(out.substr(out.size() - 14), "\nJob aborted.\n");
  EXPECT_EQ(h.rtBody().back(), "; Job aborted.");
}

TEST(RunStepping, QuitInABatchEndsTheWholeRun) {
  BatchHarness h;
  h.options.input = h.directory.write("words.txt", "cat\n!quit\nbat\n");
  stepTwoParameters(h.options);
  h.openFiles();
  BatchInput input(h.options);
  std::string out = h.run([&] { runStepping(h.session(), h.statistics, &input); });
  // One pair of label lines means that no second repetition began. The quit command ends the
  // stepping as well as the current pass, leaves the aborted flag set and says goodbye once.
  EXPECT_EQ(linesStartingWith(out, "* ").size(), 2u);
  EXPECT_EQ(linesStartingWith(out, "Goodbye.").size(), 1u);
  EXPECT_TRUE(linesStartingWith(out, "bat ").empty());
  EXPECT_TRUE(h.state.aborted);
}

}  // namespace
}  // namespace velm
