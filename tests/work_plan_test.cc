// WorkPlanner: where a batch is cut into units of work, and what each unit
// starts from. Units must be as small as the carried-over activations allow
// (or the workers have nothing to share out) and never smaller.
#include "driver/work_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/batch_input.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::TempDirectory;
using testing::TinyNetwork;

// The plan of `batch` as text: one entry per item, a unit as
// "<first line>:<its lines joined by |>".
std::vector<std::string> planOf(const std::string& batch, Options options = {}) {
  TempDirectory directory;
  options.runMode = RunMode::Batch;
  options.input = directory.write("batch.txt", batch);
  TinyNetwork network;
  RunState state;
  BatchInput input(options);
  WorkPlanner planner(options, network.model, state, nullptr, &input);
  std::vector<std::string> plan;
  PlanItem item;
  while (planner.next(item)) {
    switch (item.kind) {
      case PlanItem::Unit: {
        std::string text = std::to_string(item.unit->firstLine) + ":";
        for (size_t i = 0; i < item.unit->lines.size(); ++i) {
          text += (i == 0 ? "" : "|") + item.unit->lines[i];
        }
        plan.push_back(text);
        break;
      }
      case PlanItem::RepetitionStart:
        plan.push_back("start " + item.label);
        break;
      case PlanItem::RepetitionEnd:
        plan.push_back("end");
        break;
      case PlanItem::Failure:
        plan.push_back("failure " + item.message);
        break;
    }
  }
  return plan;
}

struct CutCase {
  const char* batch;
  std::vector<std::string> plan;
};

TEST(WorkPlanner, CutsWhereTheModelIsAtRestAndNowhereElse) {
  const std::vector<CutCase> cases = {
      {"cat\nbat\n", {"1:cat", "2:bat"}},
      {"# comment\n\ncat\n  bat\n", {"1:cat", "2:bat"}},
      {"cat\n!LetterNoise 0.1\nbat\n", {"1:cat", "2:!LetterNoise 0.1", "3:bat"}},
      // Everything from autoreset off to the next reset stays together.
      {"!autoreset off\ncat\nbat\n!reset\ntab\n!autoreset on\nsea\n",
       {"1:!autoreset off", "2:cat|bat|!reset", "5:tab|!autoreset on", "7:sea"}},
      {"!autoreset off\ncat\n!LetterNoise 0.1\nbat\n",
       {"1:!autoreset off", "2:cat|!LetterNoise 0.1|bat"}},
      // A prime with its target, also behind a follow-up decay.
      {"!prime 5 tab\ncat\nbat\n", {"1:!prime 5 tab|cat", "3:bat"}},
      {"!prime 5 tab then decay 2\ncat\n", {"1:!prime 5 tab then decay 2|cat"}},
      // Decay and noinput with the stimulus after them.
      {"cat\n!noinput 3\n!LetterNoise 0.1\nbat\ntab\n",
       {"1:cat", "2:!noinput 3|!LetterNoise 0.1|bat", "5:tab"}},
      {"!decay 2\n!decay 2 0.5\ncat\n", {"1:!decay 2|!decay 2 0.5|cat"}},
      // Commands that fail run no cycle; a prime whose target is a command
      // takes that line with it.
      {"!decay x\ncat\n", {"1:!decay x", "2:cat"}},
      {"!prime 5 tab\n!reset\ncat\n", {"1:!prime 5 tab|!reset", "3:cat"}},
      // A prime whose target fails its check after the prime's cycles
      // leaves activation behind.
      {"!prime 5 tab\n0 cat\nbat\n", {"1:!prime 5 tab|0 cat|bat"}},
      // Nothing is planned after quit.
      {"cat\n!quit\nbat\n", {"1:cat", "2:!quit"}},
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(planOf(c.batch), c.plan) << c.batch;
  }
}

TEST(WorkPlanner, KeepsToTheBatchPart) {
  Options options;
  options.batchStartLine = 2;
  options.batchLineCount = 2;
  EXPECT_EQ(planOf("cat\nbat\ntab\nsea\n", options), (std::vector<std::string>{"2:bat", "3:tab"}));
  // A prime at the end of the lines before the part took the part's first
  // line as its target.
  EXPECT_EQ(planOf("!prime 5 cat\nbat\ntab\nsea\n", options),
            (std::vector<std::string>{"3:tab"}));
}

TEST(WorkPlanner, EveryStepAndRepetitionOfASteppingRun) {
  Options options;
  options.steppingRecords = {{"ActivationRate", 0.2f, 0.3f, 0.1f}};
  options.steppingHeader = "ActivationRate ";
  EXPECT_EQ(planOf("cat\n!LetterNoise 0.1\nbat\n", options),
            (std::vector<std::string>{"start 0.2", "1:cat", "2:!LetterNoise 0.1", "3:bat", "end",
                                      "start 0.3", "1:cat", "2:!LetterNoise 0.1", "3:bat",
                                      "end"}));
}

TEST(WorkPlanner, EachUnitStartsFromTheStateOfItsFirstLine) {
  TempDirectory directory;
  Options options;
  options.runMode = RunMode::Batch;
  options.input = directory.write(
      "batch.txt", "cat\n!LetterNoise 0.1\n!semtarget see\nbat\n!autoreset off\ntab\n");
  TinyNetwork network;
  RunState state;
  BatchInput input(options);
  WorkPlanner planner(options, network.model, state, nullptr, &input);
  std::vector<WorkUnit> units;
  PlanItem item;
  while (planner.next(item)) units.push_back(*item.unit);
  ASSERT_EQ(units.size(), 6u);
  const int noise = Parameters::require("LetterNoise");
  EXPECT_EQ(units[0].start->parameters[noise], 0.0f);
  EXPECT_EQ(units[3].start->parameters[noise], 0.1f);
  EXPECT_EQ(units[0].start->state.semanticTargetIndex, -1);
  EXPECT_NE(units[3].start->state.semanticTargetIndex, -1);
  EXPECT_TRUE(units[4].start->state.automaticReset);
  EXPECT_FALSE(units[5].start->state.automaticReset);
  // Units that start alike share one start.
  EXPECT_EQ(units[0].start, units[1].start);
}

}  // namespace
}  // namespace velm
