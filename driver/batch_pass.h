// BatchPass: one pass of the batch interpreter over batch lines. Each line is
// a stimulus to run or a command that changes the Model between stimuli
// (quit, reset, autoreset, decay, noinput, prime, semtarget, parameter
// changes).
//
// A pass runs in one of three modes:
// - Serial: every line for real, as one process reads its batch file: the
//   lines before the --bpart start line are skipped, and the pass ends at
//   quit, the stop file, the -x limit or the --bpart line count.
// - Plan: the walk a parallel run makes ahead of its workers. Commands
//   change parameters, the semantic target and the automatic reset switch as
//   they would, and are checked as they would be, but no cycle runs: decay,
//   noinput, prime cycles and stimulus lines are passed over, and nothing is
//   written (give it a discarded screen and no RT writer). It tells where
//   the Model is at rest, so that the work can be cut there.
// - Unit: every line for real, for a worker of a parallel run; the -x limit
//   and the stop file are left to the caller, who hears of each stimulus
//   line's end.
//
// Errors of command lines are reported as "error: <file>, line <n>:
// <message>" (on the screen and as an RT comment) and the pass goes on;
// errors of stimulus lines (named the same way) and failed writes of result
// files (WriteError) end the pass and the run.
#ifndef VELM_DRIVER_BATCH_PASS_H_
#define VELM_DRIVER_BATCH_PASS_H_

#include <functional>
#include <string>
#include <vector>

#include "driver/batch_command.h"
#include "driver/batch_lines.h"
#include "driver/batch_session.h"

namespace velm {

enum class PassMode { Serial, Plan, Unit };

// How often a long prime, decay or noinput command tests whether the run is
// asked to stop (the stop file or a stop signal), in cycles.
inline constexpr int kStopTestCycles = 100;

class BatchPass {
 public:
  // `lines` and `session` must outlive the pass.
  BatchPass(LineSource& lines, const BatchSession& session, PassMode mode);

  // Serial: skipLines, then runLine for each line until the pass ends.
  void run();

  // Reads past the lines before the --bpart start line without running
  // them. When the last of them is a prime command that would take the next
  // line as its target, that line is passed over as well (counted, not run):
  // the part before ran it. Returns false when the lines are already over.
  bool skipLines();
  // True once the --bpart line count has been read.
  bool lineCountReached() const;
  // Reads and counts the next line; false at the end of the lines.
  bool nextLine(std::string& line);
  void nameLineInResults();
  // Runs one line (a prime command reads its target line too); false when
  // the pass ends with it.
  bool runLine(const std::string& line);

  // No cycle has run (or, in Plan mode, would have run) since the Model was
  // last reset: nothing carries over from the lines before to the next.
  bool atRest() const { return atRest_; }

  // Called after each stimulus line (not a prime's target) with the number
  // of WRONG results since the previous call, prime targets included.
  void onStimulusLine(std::function<void(int wrong)> observer) { observer_ = std::move(observer); }
  // True once a stimulus line or a prime's target has got as far as
  // starting its activation file (when there is a writer).
  bool startedStimulus() const { return startedStimulus_; }
  // The pass was stopped inside a long command by the stop file or a stop
  // signal.
  bool stopped() const { return stopped_; }
  // WRONG results since the last call of that observer.
  int unreportedWrong() const { return incorrect_ - reportedIncorrect_; }

 private:
  bool takesTargetLine(const std::string& line) const;
  bool runStimulus(const std::vector<std::string>& fields);
  bool runCommandLine(const std::vector<std::string>& fields);
  BatchCommand runCommand(const std::vector<std::string>& fields, std::string& message);
  std::string switchAutomaticReset(bool on);
  void prime(const std::vector<std::string>& fields);
  int runTargetLine(const std::vector<std::string>& fields);
  std::string runDecayCommand(const DecayCommand& command);
  void setSemanticTarget(const std::string& name, std::string& message);
  std::string changeParameter(const std::vector<std::string>& fields);
  bool stoppedWithin(int cycle);
  std::string where() const;
  void resetModel();
  void report(const std::string& text);
  void writeCycle();

  LineSource& lines_;
  const BatchSession& s_;
  PassMode mode_;
  int countedLines_ = 0;
  int incorrect_ = 0;
  int reportedIncorrect_ = 0;
  bool atRest_ = true;
  bool startedStimulus_ = false;
  bool stopped_ = false;
  std::function<void(int wrong)> observer_;
};

}  // namespace velm

#endif  // VELM_DRIVER_BATCH_PASS_H_
