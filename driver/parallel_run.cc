#include "driver/parallel_run.h"

#include <sched.h>
#include <unistd.h>

#include <deque>
#include <memory>

#include "common/error.h"
#include "common/screen.h"
#include "driver/batch_input.h"
#include "driver/batch_interpreter.h"
#include "driver/progress.h"
#include "driver/stepping.h"
#include "driver/unit_commit.h"
#include "driver/work_plan.h"
#include "driver/worker_pool.h"
#include "network/model.h"
#include "network/run_stimulus.h"
#include "results/activation_writer.h"
#include "results/rt_writer.h"
#include "results/statistics_collector.h"

namespace velm {

namespace {

// How a unit's output ends the serial run's pass, if it does.
enum class Outcome { Continue, Cut, Stop };

class ParallelRun {
 public:
  ParallelRun(const BatchSession& session, StatisticsCollector& statistics, BatchInput* input,
              int workers, uint32_t runSeed)
      : s_(session),
        statistics_(statistics),
        settings_{session.options, runSeed, session.rtWriter != nullptr},
        planner_(session.options, session.model, session.state, session.activationWriter, input),
        committer_(screenOf(session), session.rtWriter, statistics),
        window_(4L * workers + 8),
        workers_(workers) {}

  void run() {
    WorkerPool pool(s_.model, workers_, settings_);
    pool_ = &pool;
    while (true) {
      planAhead();
      if (pending_.empty()) break;
      Pending item = std::move(pending_.front());
      pending_.pop_front();
      if (!carryOut(item)) break;
    }
    pool_ = nullptr;
    committer_.close();
  }

 private:
  struct Pending {
    PlanItem::Kind kind = PlanItem::Unit;
    long number = 0;  // of a unit
    std::shared_ptr<const WorkUnit> unit;
    int repetition = 0;
    std::string label;
    bool automaticResetBefore = true;
    std::string message;
  };

  // Keeps up to window_ steps of the plan ahead, the units among them
  // queued for the workers.
  void planAhead() {
    PlanItem item;
    while (!planOver_ && static_cast<long>(pending_.size()) < window_) {
      if (!nextPlanItem(item)) {
        planOver_ = true;
        break;
      }
      Pending pending;
      pending.kind = item.kind;
      pending.repetition = item.repetition;
      pending.label = std::move(item.label);
      pending.automaticResetBefore = item.automaticResetBefore;
      pending.message = std::move(item.message);
      if (item.kind == PlanItem::Unit) {
        pending.number = nextNumber_++;
        pending.unit = std::make_shared<const WorkUnit>(std::move(item.unit));
        pool_->submit(pending.number, pending.unit);
      }
      pending_.push_back(std::move(pending));
      if (item.kind == PlanItem::Failure) planOver_ = true;
    }
  }

  // A failure to read the batch input ends the run where the plan got to,
  // after what came before it is written.
  bool nextPlanItem(PlanItem& item) {
    try {
      return planner_.next(item);
    } catch (const std::exception& error) {
      item = PlanItem();
      item.kind = PlanItem::Failure;
      item.message = error.what();
      return true;
    }
  }

  // One step of the plan, as the serial run takes it; false when the run
  // is over.
  bool carryOut(const Pending& item) {
    switch (item.kind) {
      case PlanItem::RepetitionStart:
        s_.state.automaticReset = item.automaticResetBefore;
        startRepetition(s_, &statistics_, item.label);
        incorrect_ = 0;
        return true;
      case PlanItem::RepetitionEnd:
        skipping_ = false;
        finishRepetition(s_, &statistics_);
        return !s_.state.aborted;
      case PlanItem::Failure:
        throw Error(item.message);
      case PlanItem::Unit:
        break;
    }
    if (skipping_) {
      pool_->dropBelow(item.number + 1);
      return true;
    }
    return carryOutUnit(item);
  }

  bool carryOutUnit(const Pending& item) {
    UnitOutput output = pool_->take(item.number);
    long cutLine = 0;
    Outcome outcome = commit(*item.unit, output, cutLine);
    if (outcome == Outcome::Continue) return true;
    bool stepping = !s_.options.steppingRecords.empty();
    if (!stepping) return false;
    if (outcome == Outcome::Stop) {
      // The rest of this repetition is dropped; its end still runs.
      skipping_ = true;
      return true;
    }
    // The -x limit ends the repetition: what was planned after it started
    // from the state of lines that never ran, so the plan starts again
    // after the cut.
    pending_.clear();
    pool_->dropBelow(nextNumber_);
    planner_.restartAfterCut(item.unit->repetition, cutLine);
    planOver_ = false;
    return true;
  }

  // Writes what the serial run writes of the unit, testing -x and the stop
  // file where it tests them.
  Outcome commit(const WorkUnit& unit, const UnitOutput& output, long& cutLine) {
    committer_.begin(output);
    int limit = s_.options.incorrectResultLimit;
    for (size_t k = 0; k < output.checkpoints.size(); ++k) {
      const UnitCheckpoint& point = output.checkpoints[k];
      committer_.writeTo(point);
      incorrect_ += point.wrong;
      if (limit > 0 && incorrect_ >= limit) {
        cutLine = unit.stimulusLines.at(k);
        return Outcome::Cut;
      }
      if (stopFileExists()) {
        s_.state.aborted = true;
        return Outcome::Stop;
      }
    }
    committer_.writeAll();
    if (s_.progress != nullptr) s_.progress->add(std::max<long>(1, unit.lines.size()));
    incorrect_ += output.trailingWrong;
    switch (output.end) {
      case UnitOutput::Finished:
        break;
      case UnitOutput::Quit:
        s_.state.aborted = true;
        return Outcome::Stop;
      case UnitOutput::Failed:
        throw Error(output.message);
      case UnitOutput::Unrated:
        throw UnratedStimulus(output.message);
    }
    if (unit.lines.empty() && stopFileExists()) {
      s_.state.aborted = true;
      return Outcome::Stop;
    }
    return Outcome::Continue;
  }

  const BatchSession& s_;
  StatisticsCollector& statistics_;
  UnitSettings settings_;
  WorkPlanner planner_;
  UnitCommitter committer_;
  long window_;
  int workers_;
  WorkerPool* pool_ = nullptr;

  std::deque<Pending> pending_;
  long nextNumber_ = 0;
  bool planOver_ = false;
  bool skipping_ = false;
  int incorrect_ = 0;
};

}  // namespace

void runParallel(const BatchSession& session, StatisticsCollector& statistics, BatchInput* input,
                 int workers, uint32_t runSeed) {
  const Options& options = session.options;
  if (!options.steppingRecords.empty()) {
    if (session.rtWriter != nullptr) session.rtWriter->setSteppingHeader(options.steppingHeader);
    if (session.activationWriter != nullptr) session.activationWriter->setMultiRun();
  }
  ParallelRun(session, statistics, input, workers, runSeed).run();
}

int availableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace velm
