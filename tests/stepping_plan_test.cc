/*
 * Checks how a stepping record turns into a list of values and how several records combine into
 * numbered repetitions. Values come from repeated single-precision addition, and the count of a
 * plan is the product of the lengths of those lists. Repetitions behave like nested loops with the
 * last record innermost.
 */
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "driver/stepping_plan.h"

namespace velm {
namespace {

// The values a record runs, as the labels show them.
std::vector<std::string> labels(const SteppingRecord& record) {
  std::vector<std::string> result;
  for (float v : steppingValues(record)) result.push_back(extendLabel("", v));
  return result;
}

TEST(SteppingValues, SinglePrecisionAdditionReachesTheEnd) {
  using V = std::vector<std::string>;
  // -S2 ActivationRate 0.2 0.5 0.1: 0.2 + 3 * 0.1 in single precision lands
  // within the tolerance of 0.5.
  EXPECT_EQ(labels({"ActivationRate", 0.2f, 0.5f, 0.1f}), (V{"0.2", "0.3", "0.4", "0.5"}));
  // -S ActivationRate 0.2 0.5 4 gives the same step.
  EXPECT_EQ(labels({"ActivationRate", 0.2f, 0.5f, (0.5f - 0.2f) / 3.0f}),
            (V{"0.2", "0.3", "0.4", "0.5"}));
  // A negative step counts downwards, and both ends are included in either direction.
  EXPECT_EQ(labels({"GPCOnset", 5, 7, 1}), (V{"5", "6", "7"}));
  EXPECT_EQ(labels({"GPCOnset", 7, 5, -1}), (V{"7", "6", "5"}));
  EXPECT_EQ(labels({"ActivationRate", 0.5f, 0.2f, -0.1f}), (V{"0.5", "0.4", "0.3", "0.2"}));
  // The last repetition is the one before the value passes the end.
  EXPECT_EQ(labels({"LetterNoise", 0, 1, 0.3f}), (V{"0", "0.3", "0.6", "0.9"}));
  EXPECT_EQ(labels({"LetterNoise", 0.4f, 0.4f, 0.1f}), (V{"0.4"}));
}

TEST(SteppingValues, ValuesAreTheRoundedSumsNotMultiples) {
  // Ten additions of 0.1f give slightly more than 1, while 10 * 0.1f rounds to exactly 1. The
  // eleventh value is therefore kept by the tolerance at the end, and the exact comparison below
  // would fail for values computed by multiplication.
  std::vector<float> values = steppingValues({"LetterNoise", 0, 1, 0.1f});
  ASSERT_EQ(values.size(), 11u);
  float v = 0;
  for (float value : values) {
    EXPECT_EQ(value, v);
    v += 0.1f;
  }
}

TEST(SteppingValues, StepTooSmallToChangeTheValueRunsItOnce) {
  // Neighbouring floats near 1e8 are 8 apart, so adding 1 gives 1e8 again. A loop waiting for the
  // value to pass the end would not finish.
  EXPECT_EQ(steppingValues({"FrequencyScale", 1e8f, 2e8f, 1.0f}).size(), 1u);
}

TEST(SteppingPlan, PrintsEveryRecordAndTheProductOfTheirCounts) {
  std::vector<SteppingRecord> records = {{"GPCOnset", 5, 7, 1},
                                         {"ActivationRate", 0.2f, 0.5f, 0.1f}};
  EXPECT_EQ(SteppingPlan(records).count(), 12);
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  printSteppingPlan(records, out);
  // An empty list prints nothing, not even the heading.
  printSteppingPlan({}, out);
  // The buffer and its size are valid once the stream is closed or flushed, and the caller has to
  // free the buffer.
  fclose(out);
  EXPECT_EQ(std::string(text, size),
            "Parameter stepping:\n"
            "- GPCOnset starting at 5 stepping by 1 until 7\n"
            "- ActivationRate starting at 0.2 stepping by 0.1 until 0.5\n"
            "- Total number of repetitions of this simulation: 12\n");
  free(text);
}

TEST(SteppingPlan, CountsTheRepetitionsTheValuesGive) {
  // -S2 ActivationRate 0.5 1 1e-9: the rounded formula announced
  // 500,000,001; the single-precision sums never move past 0.5.
  EXPECT_EQ(SteppingPlan({{"ActivationRate", 0.5f, 1.0f, 1e-9f}}).count(), 1);
  // A step of 1e-30 announced -9223372036854775807.
  EXPECT_EQ(SteppingPlan({{"LetterNoise", 0, 1, 1e-30f}}).count(), kMaxRepetitions + 1);
  // No records means a count of 0, not 1.
  EXPECT_EQ(SteppingPlan({}).count(), 0);
  EXPECT_NO_THROW(checkSteppingPlan({{"GPCOnset", 5, 7, 1}}));
  try {
    // LetterNoise alone takes millions of values, and the three GPCOnset values triple that past
    // the limit. The product is what gets checked.
    checkSteppingPlan({{"GPCOnset", 5, 7, 1}, {"LetterNoise", 0, 1, 1e-7f}});
    ADD_FAILURE() << "not refused";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "the parameter stepping would run more than 10000000 repetitions");
  }
}

TEST(SteppingPlan, RepetitionsSetWhatNestedLoopsSet) {
  SteppingPlan plan({{"GPCOnset", 5, 6, 1}, {"ActivationRate", 0.2f, 0.4f, 0.1f}});
  using Settings = std::vector<std::pair<std::string, float>>;
  ASSERT_EQ(plan.count(), 6);
  EXPECT_EQ(plan.repetition(0).label, "5 0.2");
  EXPECT_EQ(plan.repetition(0).settings, (Settings{{"GPCOnset", 5}, {"ActivationRate", 0.2f}}));
  // Settings list just what changes from the repetition before, so repetitions have to be applied
  // in order from 0. At index 3 the outer value moves on and the inner one restarts, so both
  // appear.
  EXPECT_EQ(plan.repetition(1).settings, (Settings{{"ActivationRate", 0.3f}}));
  EXPECT_EQ(plan.repetition(3).label, "6 0.2");
  EXPECT_EQ(plan.repetition(3).settings, (Settings{{"GPCOnset", 6}, {"ActivationRate", 0.2f}}));
  EXPECT_EQ(plan.repetition(5).label, "6 " + extendLabel("", 0.2f + 0.1f + 0.1f));
}

TEST(SteppingPlan, LabelsJoinValuesWithOneSpace) {
  EXPECT_EQ(extendLabel("", 5), "5");
  EXPECT_EQ(extendLabel("5", 0.2f), "5 0.2");
  // Small values switch to exponent form, as with %g.
  EXPECT_EQ(extendLabel("5 0.2", 1e-5f), "5 0.2 1e-05");
}

}  // namespace
}  // namespace velm
