// WorkPlanner: cuts a batch or stepping run into units of work that a
// parallel run's workers can run in any order, and says what the run does
// between them.
//
// A unit is cut wherever the serial run's Model is at rest (no cycle since
// the last reset), so that nothing carries over from one unit to the next:
// lines whose activations carry over stay in one unit (everything from
// "!autoreset off" to the next reset, a prime with its target, decay and
// noinput with the stimulus after them). Units are as small as that allows,
// so the cut does not depend on how many workers there are. Each unit
// carries the state the serial run has at its first line: every parameter
// value, the automatic reset switch, the semantic target and the header
// state of the activation files.
//
// The planner walks the batch input ahead of the workers with a Plan-mode
// pass (batch_pass.h): commands change the state as they would, but no cycle
// runs, so planning costs little beside the run.
#ifndef VELM_DRIVER_WORK_PLAN_H_
#define VELM_DRIVER_WORK_PLAN_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/screen.h"
#include "driver/batch_lines.h"
#include "driver/batch_pass.h"
#include "driver/options.h"
#include "driver/run_state.h"
#include "driver/stepping.h"
#include "driver/stepping_plan.h"
#include "parameters/parameters.h"
#include "results/activation_writer.h"
#include "results/result_counter.h"

namespace velm {

class BatchInput;
class Model;

// The state a unit starts from, as the serial run has it at the unit's first
// line. Shared by the units that start alike.
struct UnitStart {
  Parameters parameters;
  RunState state;
  // The settings and header state of the activation files; null without
  // activation files.
  std::shared_ptr<const ActivationWriter> activationSettings;
  // An activation file is open: cycles run before the unit's first
  // stimulus (decay, noinput) belong to it.
  bool activationFileOpen = false;
};

struct WorkUnit {
  // The stepping repetition, from 0 (0 without stepping).
  int repetition = 0;
  // The data-line number of the unit's first line in the batch file, from 1;
  // 1 for the WORD of a stepping run over a word.
  long firstLine = 1;
  // The lines to run; empty for the WORD of a stepping run over a word.
  std::vector<std::string> lines;
  // Their numbers in the batch file, for messages.
  std::vector<long> lineNumbers;
  // The data-line number of each stimulus line of `lines` (not a prime's
  // target), in order: where the serial run tests -x and the stop file.
  std::vector<long> stimulusLines;
  std::shared_ptr<const UnitStart> start;

  // The batch lines the unit stands for, as progress counts them: 1 for the
  // WORD.
  long lineCount() const { return lines.empty() ? 1 : static_cast<long>(lines.size()); }
};

// One step of the plan, in the order the serial run takes them.
struct PlanItem {
  enum Kind {
    Unit,             // run `unit`
    RepetitionStart,  // startRepetition with `label`
    RepetitionEnd,    // finishRepetition
    Failure,          // the serial run ends here with the Error `message`
  };
  Kind kind = Unit;
  // A unit, shared with the worker that runs it, and its number in the run
  // (given by the run, in increasing order).
  std::shared_ptr<const WorkUnit> unit;
  long number = 0;
  std::string label;
  // RepetitionStart: the automatic reset switch the repetition finds.
  bool automaticResetBefore = true;
  std::string message;
};

class WorkPlanner {
 public:
  // `model` is the run's Model: the plan sets its parameters as the serial
  // run would, and runs no cycle on it. `state` is the run state after
  // start-up; `activationSettings` the run's activation writer or null;
  // `input` the batch file (rewound for each stepping repetition), or null
  // for a stepping run over the WORD. All must outlive the planner.
  WorkPlanner(const Options& options, Model& model, const RunState& state,
              const ActivationWriter* activationSettings, BatchInput* input);

  // The next step of the plan into `item`; false when the plan is over.
  bool next(PlanItem& item);

  // After the -x limit cut repetition `repetition` of a stepping run at its
  // stimulus line `line`: the plan goes on with that repetition's end, then
  // the next repetition, from the state the serial run has after that line.
  void restartAfterCut(int repetition, long line);

 private:
  enum class Phase { StartRepetition, Lines, Word, EndRepetition, Over };

  // The state at the start of a repetition's lines, kept for a restart.
  struct Snapshot {
    Parameters parameters;
    RunState state;
    bool activationFileOpen;
    std::unique_ptr<ActivationWriter> activationState;
  };

  bool startRepetition(PlanItem& item);
  bool planLines(PlanItem& item);
  void openPass();
  std::shared_ptr<const UnitStart> unitStart();
  // The serial run's activation writer has a file open at this point.
  bool activationFileOpen() const;
  std::unique_ptr<ActivationWriter> copyActivationState(const ActivationWriter* from) const;

  const Options& options_;
  Model& model_;
  BatchInput* input_;
  bool stepping_;
  SteppingPlan repetitions_;

  RunState state_;
  std::unique_ptr<ActivationWriter> activationState_;
  Screen discarded_{Screen::Discarded};
  RecordedResults noResults_;

  Phase phase_;
  int repetition_ = 0;
  std::unique_ptr<StreamLines> lines_;
  std::unique_ptr<BatchSession> session_;
  std::unique_ptr<BatchPass> pass_;
  bool passOver_ = false;
  bool activationFileOpen_ = false;  // a stimulus of an earlier pass started one
  WorkUnit* planned_ = nullptr;  // the unit being planned, for the stimulus lines
  std::vector<Snapshot> snapshots_;  // one per repetition started
  // The start of the last unit, kept while no command can have changed it.
  std::shared_ptr<const UnitStart> lastStart_;
};

}  // namespace velm

#endif  // VELM_DRIVER_WORK_PLAN_H_
