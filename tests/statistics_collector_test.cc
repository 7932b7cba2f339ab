/*
 * Feeds hand-made results to a StatisticsCollector and compares its tables, character by character
 * or by fragments, with text worked out beforehand. Labels given through addCategory wait for the
 * next addResult, which sorts the cycles into named or LOWAC, correct or wrong, and the label
 * columns. writeSummary then prints the current repetition, and writeOverall prints the totals of
 * the run. With startStep the two differ; without it they are the same text. The last tests attach
 * a file and check its name, its header and its error message.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/error.h"
#include "results/statistics_collector.h"
#include "tests/support/file_text.h"
#include "driver/output_files.h"

namespace velm {
namespace {

using velm::testing::readFile;

// The flags stand in the order of addResult's parameters. They are all bool, so two swapped values
// in a braced list still compile and merely land in another column.
struct Result {
  int cycles;
  bool named, correct, isWord, isHeterophonic, outputIsWord;
};

void add(StatisticsCollector& stats, const Result& r) {
  stats.addResult(r.cycles, r.named, r.correct, r.isWord, r.isHeterophonic, r.outputIsWord);
}

// A correctly named, non-heterophonic word whose output is a word too, for tests in which the
// cycles alone matter.
void addCorrectNamed(StatisticsCollector& stats, int cycles) {
  add(stats, {cycles, true, true, true, false, true});
}

// The deviation divides by the count: ((-10)^2 + 0 + 10^2) / 3 = 66.667, whose root is 8.165.
// Dividing by count - 1 would show 10.000. A cell without results holds a dash.
const char* const kTwentyThirtyForty =
    "\n"
    "                   CORRECT                        WRONG\n"
    "           Named    Lowac    Total       Named    Lowac    Total\n"
    "Count:         3        0        3           0        0        0\n"
    "Mean:     30.000        -   30.000           -        -        -\n"
    "StdDev:    8.165        -    8.165           -        -        -\n"
    "Total Count: 3 Mean: 30.000 StdDev: 8.165\n";

TEST(StatisticsCollector, ThreeCorrectWordsGiveMeanAndPopulationDeviation) {
  std::ostringstream console;
  StatisticsCollector stats(console);
  for (int cycles : {20, 30, 40}) addCorrectNamed(stats, cycles);
  stats.writeSummary(false);
  EXPECT_EQ(console.str(), kTwentyThirtyForty);
  // Without a stepping repetition the overall statistics are the summary.
  EXPECT_EQ(stats.overallText(false), kTwentyThirtyForty);
}

// The table cells show dashes for an empty group, but the last line has numeric fields, where 0 /
// 0 would print as nan. Count, mean and deviation therefore all read zero there.
TEST(StatisticsCollector, NoResultShowsZeroMeanInsteadOfNotANumber) {
  std::ostringstream console;
  StatisticsCollector stats(console);
  stats.writeOverall(false);
  EXPECT_EQ(console.str(),
            "\n"
            "                   CORRECT                        WRONG\n"
            "           Named    Lowac    Total       Named    Lowac    Total\n"
            "Count:         0        0        0           0        0        0\n"
            "Mean:          -        -        -           -        -        -\n"
            "StdDev:        -        -        -           -        -        -\n"
            "Total Count: 0 Mean: 0.000 StdDev: 0.000\n");
}

// Five results: three correct (one per stimulus class), a wrong LOWAC nonword
// with two labels and a wrong named word without labels.
void addCategorisedBatch(StatisticsCollector& stats) {
  // Each label has to be added before its result. HF goes to the 20-cycle result and again, with
  // semantic, to the 30-cycle one, so the HF column ends with two results, mean 25 and deviation
  // 5.
  stats.addCategory("HF");
  add(stats, {20, true, true, true, false, true});
  stats.addCategory("HF");
  stats.addCategory("semantic");
  add(stats, {30, true, true, true, true, true});
  stats.addCategory("highfrequency");
  add(stats, {40, true, true, false, false, false});
  stats.addCategory("B");
  stats.addCategory("A");
  // A wrong result that was not named counts under Errors in the label table and under Lowac in
  // the WRONG half of the last table. The C-Lowacs row stays zero because it takes correct LOWACs.
  add(stats, {1000, false, false, false, false, false});
  // Without a label this result is missing from the label table, yet it still counts in the class
  // table and in the totals.
  add(stats, {55, true, false, true, false, true});
}

// Columns are sorted by character code, so capitals come before small letters and HF before
// highfrequency. The combined column keeps the order in which the labels were added, B,A and not
// A,B. A column is at least eight characters wide and grows with a longer label, as HF,semantic
// does.
const char* const kCategoryTable =
    "Category:          A        B      B,A       HF HF,semantic highfrequency semantic\n"
    "Correct:           0        0        0        2           1             1        1\n"
    "C-Lowacs:          0        0        0        0           0             0        0\n"
    "Errors:            1        1        1        0           0             0        0\n"
    "Mean (C):          -        -        -   25.000      30.000        40.000   30.000\n"
    "StdDev (C):        -        -        -    5.000       0.000         0.000    0.000\n"
    "\n";

// The heterophonic split covers words alone: the correct nonword of 40 cycles is not in
// not-hetphonic, which holds just the 20-cycle result. The pwords and pnonwords columns go by
// outputIsWord instead of isWord, and in this batch both flags agree for every result.
const char* const kClassTable =
    "               words heterophonic not-hetphonic nonwords   pwords pnonwords\n"
    "Correct:           2            1             1        1        2         1\n"
    "C-Lowacs:          0            0             0        0        0         0\n"
    "Errors:            1            0             1        1        1         1\n"
    "Mean (C):     25.000       30.000        20.000   40.000   25.000    40.000\n"
    "StdDev (C):    5.000        0.000         0.000    0.000    5.000     0.000\n"
    "\n";

// The total line joins both halves: (20 + 30 + 40 + 1000 + 55) / 5 = 229. Its deviation comes from
// all five values together, the root of 1005925 / 5 - 229^2 = 148744, and cannot be had by
// averaging the deviations of the halves.
const char* const kCategorisedCorrectWrong =
    "                   CORRECT                        WRONG\n"
    "           Named    Lowac    Total       Named    Lowac    Total\n"
    "Count:         3        0        3           1        1        2\n"
    "Mean:     30.000        -   30.000      55.000 1000.000  527.500\n"
    "StdDev:    8.165        -    8.165       0.000    0.000  472.500\n"
    "Total Count: 5 Mean: 229.000 StdDev: 385.673\n";

TEST(StatisticsCollector, CategoryTableSortsLabelsAndCombinesLabelsOfOneLine) {
  std::ostringstream console;
  StatisticsCollector stats(console);
  addCategorisedBatch(stats);
  stats.writeSummary(false);
  EXPECT_EQ(console.str(), std::string("\n") + kCategoryTable + kCategorisedCorrectWrong);
}

TEST(StatisticsCollector, ExtendedSummaryAddsClassTableBeforeCorrectWrongTable) {
  std::ostringstream console;
  StatisticsCollector stats(console);
  addCategorisedBatch(stats);
  stats.writeSummary(true);
  EXPECT_EQ(console.str(),
            std::string("\n") + kCategoryTable + kClassTable + kCategorisedCorrectWrong);
}

TEST(StatisticsCollector, LabelWrittenTwiceCountsTwiceAndOnceCombined) {
  std::ostringstream console;
  StatisticsCollector stats(console);
  stats.addCategory("x");
  stats.addCategory("x");
  addCorrectNamed(stats, 10);
  std::string text = stats.summaryText(false);
  // One result fills both columns: x gets it once for each time the label was added, and x,x gets
  // it once for the pair.
  EXPECT_NE(text.find("Category:          x      x,x\n"
                      "Correct:           2        1\n"),
            std::string::npos)
      << text;
}

TEST(StatisticsCollector, LabelsBelongOnlyToTheNextResult) {
  std::ostringstream console;
  StatisticsCollector stats(console);
  stats.addCategory("HF");
  addCorrectNamed(stats, 10);
  addCorrectNamed(stats, 20);
  std::string text = stats.summaryText(false);
  // The line has to end after a single column holding 1. If the label stayed pending, the second
  // result would raise that count to 2.
  EXPECT_NE(text.find("Correct:           1\n"), std::string::npos) << text;
}

TEST(StatisticsCollector, SumsOfSquaresBeyondThirtyTwoBitsStayExact) {
  // 4000 results of 999 and 1001 cycles: the sum of squares is about 4e9.
  std::ostringstream console;
  StatisticsCollector stats(console);
  // The squares add up to 2000 * (998001 + 1002001) = 4000004000, more than a signed 32-bit
  // integer holds. The variance is the small difference 1000001 - 1000000 = 1, so even a slight
  // rounding of the sum would show in the deviation.
  for (int i = 0; i < 2000; ++i) {
    addCorrectNamed(stats, 999);
    addCorrectNamed(stats, 1001);
  }
  std::string text = stats.summaryText(false);
  EXPECT_NE(text.find("Count:      4000        0     4000"), std::string::npos) << text;
  EXPECT_NE(text.find("Mean:   1000.000        - 1000.000"), std::string::npos) << text;
  EXPECT_NE(text.find("StdDev:    1.000        -    1.000"), std::string::npos) << text;
  EXPECT_NE(text.find("Total Count: 4000 Mean: 1000.000 StdDev: 1.000\n"), std::string::npos)
      << text;
}

TEST(StatisticsCollector, SteppingRepetitionsHaveTheirOwnTablesAndAnOverallTable) {
  std::ostringstream console;
  StatisticsCollector stats(console);
  // The label holds two lines, the parameter header and the value, and is printed above the
  // repetition's tables as it stands.
  stats.startStep("GPCOnset \n5");
  stats.addCategory("HF");
  addCorrectNamed(stats, 10);
  stats.writeSummary(false);
  // Starting a step clears the counts and labels of the one before: the second summary has one
  // result, and no category table because nothing was labelled.
  stats.startStep("GPCOnset \n6");
  addCorrectNamed(stats, 30);
  stats.writeSummary(false);
  // The overall table still has both results, 10 and 30 cycles, which gives mean 20 and deviation
  // 10. It leaves out the category table even though the first repetition had a label.
  stats.writeOverall(false);
  EXPECT_EQ(console.str(),
            "\n"
            "GPCOnset \n5\n"
            "Category:         HF\n"
            "Correct:           1\n"
            "C-Lowacs:          0\n"
            "Errors:            0\n"
            "Mean (C):     10.000\n"
            "StdDev (C):    0.000\n"
            "\n"
            "                   CORRECT                        WRONG\n"
            "           Named    Lowac    Total       Named    Lowac    Total\n"
            "Count:         1        0        1           0        0        0\n"
            "Mean:     10.000        -   10.000           -        -        -\n"
            "StdDev:    0.000        -    0.000           -        -        -\n"
            "Total Count: 1 Mean: 10.000 StdDev: 0.000\n"
            "\n"
            "GPCOnset \n6\n"
            "                   CORRECT                        WRONG\n"
            "           Named    Lowac    Total       Named    Lowac    Total\n"
            "Count:         1        0        1           0        0        0\n"
            "Mean:     30.000        -   30.000           -        -        -\n"
            "StdDev:    0.000        -    0.000           -        -        -\n"
            "Total Count: 1 Mean: 30.000 StdDev: 0.000\n"
            "\n"
            "Overall:\n"
            "                   CORRECT                        WRONG\n"
            "           Named    Lowac    Total       Named    Lowac    Total\n"
            "Count:         2        0        2           0        0        0\n"
            "Mean:     20.000        -   20.000           -        -        -\n"
            "StdDev:   10.000        -   10.000           -        -        -\n"
            "Total Count: 2 Mean: 20.000 StdDev: 10.000\n");
}

class StatisticsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/velm-stats-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // rmdir removes an empty directory and nothing else, so every file a test creates needs its
    // name in this list. Unlinking a name that a test did not create fails without effect.
    for (const char* name : {"/w.stats", "/w-1.stats"}) unlink((dir_ + name).c_str());
    rmdir(dir_.c_str());
  }
  std::string dir_;
};

TEST_F(StatisticsFileTest, FileGetsHeaderAndTheSameSummaryAsTheConsole) {
  std::ostringstream console;
  {
    // The inner scope ends the collector's life before the file is read, so the comparison does
    // not depend on when the collector flushes.
    StatisticsCollector stats(console);
    stats.startFile(createResultFile("STATS", dir_ + "/w", ".stats", false), 0, "; Language: x\n");
    EXPECT_EQ(stats.path(), dir_ + "/w.stats");
    for (int cycles : {20, 30, 40}) addCorrectNamed(stats, cycles);
    stats.writeOverall(false);
  }
  // The file is the header, then the language text passed to startFile, then exactly what the
  // console received.
  EXPECT_EQ(readFile(dir_ + "/w.stats"),
            std::string("; VELM-SEM 1.2.1.3 Result Statistics File\n; Random seed: 0\n"
                        "; Language: x\n") +
                kTwentyThirtyForty);
  EXPECT_EQ(console.str(), kTwentyThirtyForty);
}

TEST_F(StatisticsFileTest, ExistingFileIsNeverOverwritten) {
  std::ostringstream console;
  StatisticsCollector first(console), second(console);
  first.startFile(createResultFile("STATS", dir_ + "/w", ".stats", false), 1, "");
  second.startFile(createResultFile("STATS", dir_ + "/w", ".stats", false), 1, "");
  // The number goes between the stem and the extension, and the first collector keeps the plain
  // name.
  EXPECT_EQ(second.path(), dir_ + "/w-1.stats");
}

TEST_F(StatisticsFileTest, UncreatableFileRaisesNamingThePath) {
  std::ostringstream console;
  StatisticsCollector stats(console);
  try {
    // The parent directory does not exist, so creation fails with ENOENT, whose system text ends
    // the message. The path is named in full, extension included.
    stats.startFile(createResultFile("STATS", dir_ + "/missing/w", ".stats", false), 1, "");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create STATS file " + dir_ + "/missing/w.stats: No such file or directory");
  }
}

}  // namespace
}  // namespace velm
