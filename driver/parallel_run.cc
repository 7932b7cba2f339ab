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
#include "driver/shard_record.h"
#include "driver/stop_signals.h"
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
              int workers, uint32_t runSeed, const std::string& directory,
              const ShardRun* shard)
      : s_(session),
        shard_(shard),
        statistics_(statistics),
        settings_{session.options, runSeed, session.rtWriter != nullptr, directory},
        planner_(session.options, session.model, session.state, session.activationWriter, input),
        committer_(screenOf(session), session.rtWriter, statistics,
                   shard ? CommitSettings{-1, true, false}
                         : CommitSettings{session.options.incorrectResultLimit, true, true}),
        window_(4L * workers + 8),
        workers_(workers) {}

  void run() {
    WorkerPool pool(s_.model, workers_, settings_);
    pool_ = &pool;
    while (true) {
      planAhead();
      if (pending_.empty()) break;
      PlanItem item = std::move(pending_.front());
      pending_.pop_front();
      if (!carryOut(item)) break;
    }
    pool_ = nullptr;
    s_.state.failedCommands += committer_.failedCommands();
    committer_.close();
    if (shard_ != nullptr && !stoppedByFile_) shard_->record->finish();
  }

 private:

  // Keeps up to window_ steps of the plan ahead, the units among them
  // queued for the workers.
  void planAhead() {
    PlanItem item;
    while (!planOver_ && static_cast<long>(pending_.size()) < window_) {
      if (!nextPlanItem(item)) {
        planOver_ = true;
        break;
      }
      if (item.kind == PlanItem::Unit) {
        item.number = nextNumber_++;
        if (owns(item.number)) pool_->submit(item.number, item.unit);
      }
      if (item.kind == PlanItem::Failure) planOver_ = true;
      pending_.push_back(std::move(item));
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
  bool carryOut(const PlanItem& item) {
    if (shard_ != nullptr) shard_->record->writeStep(item);
    switch (item.kind) {
      case PlanItem::RepetitionStart:
        s_.state.automaticReset = item.automaticResetBefore;
        startRepetition(s_, &statistics_, item.label);
        committer_.startPass();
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
    if (!owns(item.number)) {
      // Another shard's: done as far as this shard's progress goes, since
      // the shards' units are spread evenly over the run.
      if (s_.progress != nullptr) s_.progress->add(item.unit->lineCount());
      return true;
    }
    return carryOutUnit(item);
  }

  bool carryOutUnit(const PlanItem& item) {
    UnitOutput output = pool_->take(item.number);
    long cutLine = 0;
    Outcome outcome = commit(*item.unit, output, cutLine);
    if (shard_ != nullptr) {
      shard_->record->writeOutput(output, committer_.createdFiles(), shard_->directory);
    }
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
    UnitEnding ending = committer_.commit(output);
    if (s_.progress != nullptr) s_.progress->add(unit.lineCount());
    switch (ending.kind) {
      case UnitEnding::Limit:
        cutLine = unit.stimulusLines.at(ending.checkpoint);
        return Outcome::Cut;
      case UnitEnding::StopFile:
        stoppedByFile_ = true;
        s_.state.aborted = true;
        return Outcome::Stop;
      case UnitEnding::Quit:
        s_.state.aborted = true;
        return Outcome::Stop;
      case UnitEnding::None:
        break;
    }
    if (unit.lines.empty() && stopRequested()) {
      stoppedByFile_ = true;
      s_.state.aborted = true;
      return Outcome::Stop;
    }
    return Outcome::Continue;
  }

  bool owns(long number) const {
    return shard_ == nullptr || number % shard_->count == shard_->index - 1;
  }

  const BatchSession& s_;
  const ShardRun* shard_;
  StatisticsCollector& statistics_;
  UnitSettings settings_;
  WorkPlanner planner_;
  UnitCommitter committer_;
  long window_;
  int workers_;
  WorkerPool* pool_ = nullptr;

  std::deque<PlanItem> pending_;
  long nextNumber_ = 0;
  bool planOver_ = false;
  bool skipping_ = false;
  bool stoppedByFile_ = false;
};

}  // namespace

void runParallel(const BatchSession& session, StatisticsCollector& statistics, BatchInput* input,
                 int workers, uint32_t runSeed, const std::string& directory,
                 const ShardRun* shard) {
  const Options& options = session.options;
  if (!options.steppingRecords.empty()) {
    if (session.rtWriter != nullptr) session.rtWriter->setSteppingHeader(options.steppingHeader);
    if (session.activationWriter != nullptr) session.activationWriter->setMultiRun();
  }
  ParallelRun(session, statistics, input, workers, runSeed, directory, shard).run();
}

int availableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace velm
