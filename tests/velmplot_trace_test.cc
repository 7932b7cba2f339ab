// The reading of activation-level files for plotting: series with their
// gaps, the winner of each position, the naming cycle, and the faults a
// reader must name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "velmplot/activation_reader.h"
#include "velmplot/error.h"
#include "velmplot/naming_detector.h"
#include "velmplot/panel_plan.h"

namespace velmplot {
namespace {

const std::string kFixture = std::string(TEST_DATA_DIR) + "/plot/cat.acts";

// The reader gets a stream, which does not know its own name; the second argument supplies the
// name for messages.
ActivationTrace readFixture() {
  std::ifstream file(kFixture);
  return readActivationTrace(file, "cat.acts");
}

// The name given here is the "test.acts" at the front of the expected error messages.
ActivationTrace readText(const std::string& text) {
  std::istringstream input(text);
  return readActivationTrace(input, "test.acts");
}

std::vector<std::string> labelsOf(const PanelPlan& plan) {
  std::vector<std::string> labels;
  // The plan holds pointers to series, not copies. The tests keep the trace in a local variable
  // while they read a plan made from it.
  for (const Series* series : plan.lines) labels.push_back(series->label);
  return labels;
}

const char kHeader[] =
    "; VELM-SEM 1.2.1.3 Activation Levels File\n"
    "; Minimum activation level reported: 0.02\n"
    "; Naming threshold: 0.4\n";

TEST(VelmplotTrace, ReadsHeaderCyclesStimulusAndNamingCycle) {
  ActivationTrace trace = readFixture();
  EXPECT_EQ(trace.stimulus, "cat");
  EXPECT_EQ(trace.minimum, 0.02);
  EXPECT_EQ(trace.threshold, 0.4);
  EXPECT_EQ(trace.cycles, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // P3 "+" first reaches 0.4 in cycle 10, when every earlier position is above it.
  EXPECT_EQ(trace.namedCycle, 10);
}

TEST(VelmplotTrace, SeriesKeepTheirGapsAndPeaks) {
  ActivationTrace trace = readFixture();
  const LayerTrace& orth = trace.layer(Layer::Orthography);
  // byLabel gives an index into series. Using at() means a missing label throws and fails the
  // test, where operator[] could not be used on a const map.
  const Series& bat = orth.series[orth.byLabel.at("bat")];
  std::vector<int> cycles;
  for (const Point& point : bat.points) cycles.push_back(point.cycle);
  // Cycles 5 and 6 are absent and not stored as zero: the file says nothing about a unit below the
  // minimum, and plotting turns the hole into a break in the line.
  EXPECT_EQ(cycles, (std::vector<int>{2, 3, 4, 7, 8}));
  EXPECT_DOUBLE_EQ(bat.peak, 0.06);
  const Series& cat = orth.series[orth.byLabel.at("cat")];
  EXPECT_EQ(cat.points.front().cycle, 2);
  EXPECT_DOUBLE_EQ(cat.points.back().activation, 0.894601);
}

TEST(VelmplotTrace, PositionalPanelsShowTheLastWinnerOfEachPosition) {
  // Letter b leads position 0 in no cycle, though it is reported in cycles 1 to 3.
  ActivationTrace trace = readFixture();
  // The letter is kept in the trace although the default panel leaves it out, so that it can still
  // be asked for by name.
  EXPECT_TRUE(trace.layer(Layer::Letters).byLabel.count("0:b"));
  PanelPlan letters = planPanel(trace, Layer::Letters, 8, {});
  EXPECT_EQ(labelsOf(letters), (std::vector<std::string>{"0:c", "1:a", "2:t", "3:+", "4:+", "5:+"}));
  // In a positional panel the limit counts positions from the left. Here 2 keeps positions 0 and
  // 1, whatever the later activations are.
  PanelPlan phonemes = planPanel(trace, Layer::Phonemes, 2, {});
  EXPECT_EQ(labelsOf(phonemes), (std::vector<std::string>{"0:k", "1:a"}));
}

TEST(VelmplotTrace, WinnerIsTheFirstOfEqualActivationsAndBodyOutputComesLast) {
  // At position 0, b and k tie in cycle 1, and k leads by 0.2 to 0.1 in cycle 2. The last winner
  // decides, so the panel shows k. The shorter text below stops at the tie, where b wins because
  // it was reported first.
  ActivationTrace trace = readText(std::string(kHeader) +
                                   "Cycle1 P0 0.500000 b\nCycle1 P0 0.500000 k\n"
                                   "Cycle1 GPCR0 0.300000 i\nCycle1 GPC1 0.300000 s\n"
                                   "Cycle2 P0 0.100000 b\nCycle2 P0 0.200000 k\n");
  EXPECT_EQ(labelsOf(planPanel(trace, Layer::Phonemes, 8, {})), std::vector<std::string>{"0:k"});
  ActivationTrace tie = readText(std::string(kHeader) +
                                 "Cycle1 P0 0.500000 b\nCycle1 P0 0.500000 k\n");
  EXPECT_EQ(labelsOf(planPanel(tie, Layer::Phonemes, 8, {})), std::vector<std::string>{"0:b"});
  // The GPCR line comes before the GPC line in the file but after it in the panel, and "body"
  // tells the two kinds of position apart.
  EXPECT_EQ(labelsOf(planPanel(trace, Layer::Rules, 8, {})),
            (std::vector<std::string>{"1:s", "body 0:i"}));
}

TEST(VelmplotTrace, LexicalPanelsKeepTheMostActiveAndAddNamedUnits) {
  ActivationTrace trace = readFixture();
  // Three words are reported, and a limit of 2 leaves out tab. In the next check tab is named, and
  // it appears beyond a limit of 1.
  EXPECT_EQ(labelsOf(planPanel(trace, Layer::Orthography, 2, {})),
            (std::vector<std::string>{"cat", "bat"}));
  EXPECT_EQ(labelsOf(planPanel(trace, Layer::Orthography, 1, {"tab"})),
            (std::vector<std::string>{"cat", "tab"}));
  // A bare character names that unit at every position; "0:b" only there.
  EXPECT_EQ(labelsOf(planPanel(trace, Layer::Letters, 1, {"b"})),
            (std::vector<std::string>{"0:c", "0:b"}));
}

TEST(VelmplotTrace, SkipsCommentsAnywhereBlankLinesAndCarriageReturns) {
  // Every line ends in CR LF. A comment stands between cycle lines, and the total and GPCRoute
  // lines must be accepted without adding a point to the orthographic series.
  ActivationTrace trace = readText(
      "; VELM-SEM 1.2.1.3 Activation Levels File\r\n; Random seed: 42\r\n"
      "; Minimum activation level reported: 0.02\r\n; Naming threshold: 0.4\r\n\r\n"
      "Cycle1 Orth 0.300000 cat\r\n; Random seed: 43\r\nTO Cycle1 0.300000\r\n"
      "Cycle2 GPCRoute c a t\r\nCycle2 Orth 0.400000 cat\r\n");
  EXPECT_EQ(trace.cycles, (std::vector<int>{1, 2}));
  EXPECT_EQ(trace.layer(Layer::Orthography).series.at(0).points.size(), 2u);
}

TEST(VelmplotTrace, EntriesPrintedAlikeBecomeSeparateLines) {
  // The same text twice in one cycle means two entries. The second of each cycle goes to the
  // second series, which gets 0.2 and then 0.25, so its peak is 0.25. Merged into one series, the
  // peak would be 0.35.
  ActivationTrace trace = readText(std::string(kHeader) +
                                   "Cycle1 Phon 0.300000 abz()\nCycle1 Phon 0.200000 abz()\n"
                                   "Cycle2 Phon 0.350000 abz()\nCycle2 Phon 0.250000 abz()\n");
  const LayerTrace& phon = trace.layer(Layer::Phonology);
  ASSERT_EQ(phon.series.size(), 2u);
  EXPECT_EQ(phon.series[1].label, "abz() #2");
  EXPECT_DOUBLE_EQ(phon.series[1].peak, 0.25);
}

TEST(VelmplotTrace, NamesTheFileAndLineOfEveryFault) {
  // Cycle numbers may not go backwards, and that fault is named at the later line, 5. An empty
  // body has no line to blame, so its message gives only the file.
  struct Case {
    std::string body;
    std::string message;
  } cases[] = {
      {"Cycle1 L0 abc c\n", "test.acts:4: not an activation: abc"},
      {"Cycle1 L0 0.5\n", "test.acts:4: a positional line needs an activation and one character"},
      {"Cycle1 Orth 0.5\n", "test.acts:4: a lexical line needs an activation and a text"},
      {"Cycle1 Foo 0.5 x\n", "test.acts:4: unknown kind of cycle line: Foo"},
      {"Cycle1 VF0 01x2 c\n", "test.acts:4: a feature line needs its features and one character"},
      {"Cycle2 L0 0.5 c\nCycle1 L0 0.5 c\n", "test.acts:5: cycle 1 after cycle 2"},
      {"hello there\n", "test.acts:4: not a line of an activation-level file: hello there"},
      {"TX Cycle1 0.5\n", "test.acts:4: not a line of an activation-level file: TX Cycle1 0.5"},
      {"", "test.acts: no cycle lines in the file"},
  };
  for (const Case& c : cases) {
    try {
      readText(kHeader + c.body);
      // Reached only when the reader accepts the faulty text; without it, such a case would pass
      // unnoticed.
      ADD_FAILURE() << "no error for " << c.body;
    } catch (const Error& error) {
      EXPECT_EQ(error.what(), c.message) << c.body;
    }
  }
}

// One cycle's phoneme lines, position and unit and activation each.
struct PhonemeLine {
  int position;
  const char* unit;
  double activation;
};

// Plays one cycle through a fresh detector, with the lines in the order a file would give them,
// and returns the verdict. The minimum is fixed at 0.02, below the default threshold.
bool namedAfter(const std::vector<PhonemeLine>& lines, double threshold = 0.4) {
  NamingDetector detector(threshold, 0.02);
  for (const PhonemeLine& line : lines) detector.addPhoneme(line.position, line.unit, line.activation);
  return detector.endCycle();
}

TEST(VelmplotNaming, AppliesTheCriterionToTheReportedWinners) {
  // The blank stands at exactly 0.4, so reaching the threshold is enough; 0.39 below is not.
  EXPECT_TRUE(namedAfter({{0, "k", 0.5}, {1, "+", 0.4}}));
  EXPECT_TRUE(namedAfter({{0, "+", 0.45}}));  // an empty pronunciation
  EXPECT_FALSE(namedAfter({{0, "k", 0.5}, {1, "+", 0.39}}));
  EXPECT_FALSE(namedAfter({{0, "k", 0.5}, {1, "a", 0.6}}));  // no blank winner yet
  EXPECT_FALSE(namedAfter({{1, "+", 0.9}}));  // position 0 below the minimum
  // A strong blank does not help when an earlier position's winner, here k at 0.3, is still under
  // the threshold.
  EXPECT_FALSE(namedAfter({{0, "k", 0.3}, {1, "+", 0.9}}));
  // The winner is the most active unit; a weaker blank does not end the word.
  EXPECT_FALSE(namedAfter({{0, "+", 0.45}, {0, "k", 0.5}, {1, "a", 0.2}}));
  EXPECT_TRUE(namedAfter({{0, "k", 0.45}, {0, "+", 0.5}}));
}

TEST(VelmplotNaming, IsNotJudgedWhenTheThresholdIsBelowTheMinimum) {
  // Units between 0.01 and 0.02 are not reported, so the file cannot show when the threshold was
  // reached. The detector then says no even for a blank at 0.9.
  NamingDetector detector(0.01, 0.02);
  EXPECT_FALSE(detector.judgeable());
  detector.addPhoneme(0, "+", 0.9);
  EXPECT_FALSE(detector.endCycle());
}

TEST(VelmplotNaming, EachCycleStartsAfresh) {
  NamingDetector detector(0.4, 0.02);
  detector.addPhoneme(0, "+", 0.9);
  EXPECT_TRUE(detector.endCycle());
  // The second cycle reports position 1 only. If the blank at position 0 were carried over from
  // the first cycle, the answer would wrongly be true.
  detector.addPhoneme(1, "+", 0.9);
  EXPECT_FALSE(detector.endCycle());
}

TEST(VelmplotTrace, NoNamingCycleWithoutTheHeaderLines) {
  ActivationTrace trace = readText("Cycle1 P0 0.900000 +\n");
  EXPECT_FALSE(trace.namedCycle);
  // The blank is below 0.4 in cycle 1 and above it in cycles 2 and 3. The first cycle that meets
  // the criterion is kept, and cycle 3 must not replace it.
  ActivationTrace named = readText(std::string(kHeader) + "Cycle1 P0 0.300000 +\nCycle2 P0 0.900000 +\n"
                                   "Cycle3 P0 0.950000 +\n");
  EXPECT_EQ(named.namedCycle, 2);
}

}  // namespace
}  // namespace velmplot
