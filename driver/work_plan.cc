/*
 * Turns a batch or stepping run into a sequence of PlanItems, one for each successful call of
 * next(). phase_ drives it: StartRepetition leads to Lines or Word, then to EndRepetition and
 * round again until the repetitions run out, while a run without stepping stays in Lines until its
 * input ends. Planned commands act on model_ and state_, so a unit's start is a copy of them taken
 * before its first line is read. Snapshots taken at each repetition's start let restartAfterCut go
 * back when the plan has run too far ahead.
 */
#include "driver/work_plan.h"

#include "common/error.h"
#include "driver/batch_input.h"
#include "network/model.h"

namespace velm {

namespace {

// The plan's activation state writes no file.
OutputFile refuseFile(const std::string& stimulus, bool) {
  throw Error("a plan writes no activation file (" + stimulus + ")");
}

}  // namespace

WorkPlanner::WorkPlanner(const Options& options, Model& model, const RunState& state,
                         const ActivationWriter* activationSettings, BatchInput* input)
    : options_(options),
      model_(model),
      input_(input),
      stepping_(!options.steppingRecords.empty()),
      repetitions_(options.steppingRecords),
      state_(state),
      activationState_(copyActivationState(activationSettings)),
      phase_(stepping_ ? Phase::StartRepetition : Phase::Lines) {
  if (!stepping_) openPass();
}

bool WorkPlanner::next(PlanItem& item) {
  // Clears what the caller's item still holds from the step before, such as its unit and label.
  item = PlanItem();
  while (true) {
    switch (phase_) {
      case Phase::StartRepetition:
        if (repetition_ >= repetitions_.count()) {
          phase_ = Phase::Over;
          continue;
        }
        return startRepetition(item);
      case Phase::Word: {
        auto unit = std::make_shared<WorkUnit>();
        unit->repetition = repetition_;
        unit->start = unitStart();
        item.kind = PlanItem::Unit;
        item.unit = std::move(unit);
        phase_ = Phase::EndRepetition;
        return true;
      }
      case Phase::Lines:
        if (planLines(item)) return true;
        phase_ = stepping_ ? Phase::EndRepetition : Phase::Over;
        continue;
      case Phase::EndRepetition:
        item.kind = PlanItem::RepetitionEnd;
        finishRepetition(*session_, nullptr);
        ++repetition_;
        // A quit ends the run after this repetition, as it ends the serial one.
        phase_ = state_.aborted ? Phase::Over : Phase::StartRepetition;
        return true;
      case Phase::Over:
        return false;
    }
  }
}

// Goes back to the repetition's snapshot and replays its lines up to and including `line`. If
// repetition 2 is cut while the plan is in 5, the next items are the end of 2 and, unless the
// replay met a quit, the start of 3. A repetition without a snapshot makes at() throw.
void WorkPlanner::restartAfterCut(int repetition, long line) {
  Snapshot& snapshot = snapshots_.at(static_cast<size_t>(repetition));
  model_.setParameters(snapshot.parameters);
  state_ = snapshot.state;
  activationFileOpen_ = snapshot.activationFileOpen;
  activationState_ = copyActivationState(snapshot.activationState.get());
  repetition_ = repetition;
  // The abandoned pass must go first, or openPass would count its stimuli and set
  // activationFileOpen_ over the restored value.
  pass_.reset();
  openPass();
  std::string text;
  while (!passOver_ && !pass_->lineCountReached() && pass_->nextLine(text)) {
    // Taken before runLine, so the test below uses this line's own number even if running it reads
    // further.
    long number = lines_->count();
    if (!pass_->runLine(text)) passOver_ = true;
    if (number >= line) break;
  }
  lastStart_.reset();
  phase_ = Phase::EndRepetition;
}

// Sets the repetition's stepped values and starts it as the serial run
// does; an invalid stepped value ends the plan as it ends the serial run.
bool WorkPlanner::startRepetition(PlanItem& item) {
  Repetition repetition = repetitions_.repetition(repetition_);
  try {
    for (const auto& [name, value] : repetition.settings) model_.setParameter(name, value);
  } catch (const Error& error) {
    item.kind = PlanItem::Failure;
    item.message = error.what();
    phase_ = Phase::Over;
    return true;
  }
  item.kind = PlanItem::RepetitionStart;
  item.label = repetition.label;
  item.automaticResetBefore = state_.automaticReset;
  if (options_.runMode == RunMode::Batch) {
    openPass();
  } else {
    session_ = std::make_unique<BatchSession>(BatchSession{
        options_, state_, model_, nullptr, activationState_.get(), noResults_, &discarded_});
  }
  velm::startRepetition(*session_, nullptr, repetition.label);
  // A restart plans repetitions again: the snapshot replaces the earlier one.
  snapshots_.resize(static_cast<size_t>(repetition_));
  // Taken after the stepped values are set and before any line runs. After a restart at repetition
  // 2, entries 0 to 2 stay and repetition 3 lands at index 3, so index and repetition agree.
  snapshots_.push_back({model_.parameters(), state_, activationFileOpen_,
                        copyActivationState(activationState_.get())});
  lastStart_.reset();
  phase_ = options_.runMode == RunMode::Batch ? Phase::Lines : Phase::Word;
  return true;
}

// Reads lines up to the next place where the Model is at rest and makes
// them a unit; false when the pass has no line left.
bool WorkPlanner::planLines(PlanItem& item) {
  auto planned = std::make_shared<WorkUnit>();
  WorkUnit& unit = *planned;
  unit.repetition = repetition_;
  planned_ = &unit;
  std::string line;
  while (!passOver_ && !pass_->lineCountReached()) {
    if (unit.lines.empty()) {
      unit.start = unitStart();
      lines_->keepIn(&unit.lines, &unit.lineNumbers);
    }
    if (!pass_->nextLine(line)) {
      passOver_ = true;
      break;
    }
    // Just after the first read the unit holds one line; later reads make it longer, so they do
    // not overwrite the number.
    if (unit.lines.size() == 1) unit.firstLine = lines_->count();
    bool fileWasOpen = activationFileOpen();
    // The line that ends the pass still goes out with this unit; the next call finds passOver_ set
    // and returns false.
    if (!pass_->runLine(line)) passOver_ = true;
    // A command may have changed what the next unit starts from.
    if (line[0] == '!' || activationFileOpen() != fileWasOpen) lastStart_.reset();
    if (pass_->atRest()) break;
  }
  // Ends the recording before the unit is handed out, so later reads cannot add lines to it.
  lines_->keepIn(nullptr, nullptr);
  planned_ = nullptr;
  if (unit.lines.empty()) return false;
  item.kind = PlanItem::Unit;
  item.unit = std::move(planned);
  return true;
}

// A Plan-mode pass over the rewound batch input, its --bpart lines skipped.
void WorkPlanner::openPass() {
  // Asked before pass_ is replaced, since the new pass knows nothing of the old one's stimuli.
  if (pass_ && pass_->startedStimulus()) activationFileOpen_ = true;
  input_->rewind();
  lines_ = std::make_unique<StreamLines>(input_->stream(), batchInputName(options_));
  session_ = std::make_unique<BatchSession>(BatchSession{
      options_, state_, model_, nullptr, activationState_.get(), noResults_, &discarded_});
  pass_ = std::make_unique<BatchPass>(*lines_, *session_, PassMode::Plan);
  pass_->onStimulusLine([this](int) {
    if (planned_ != nullptr) planned_->stimulusLines.push_back(lines_->count());
  });
  passOver_ = !pass_->skipLines();
}

std::shared_ptr<const UnitStart> WorkPlanner::unitStart() {
  // Units with nothing changed between them share one start, which saves copying all the
  // parameters for each.
  if (lastStart_ == nullptr) {
    auto start = std::make_shared<UnitStart>();
    start->parameters = model_.parameters();
    start->state = state_;
    start->activationSettings = copyActivationState(activationState_.get());
    start->activationFileOpen = activationFileOpen();
    lastStart_ = std::move(start);
  }
  return lastStart_;
}

bool WorkPlanner::activationFileOpen() const {
  if (activationState_ == nullptr) return false;
  return activationFileOpen_ || (pass_ && pass_->startedStimulus());
}

std::unique_ptr<ActivationWriter> WorkPlanner::copyActivationState(
    const ActivationWriter* from) const {
  if (from == nullptr) return nullptr;
  return std::make_unique<ActivationWriter>(*from, refuseFile);
}

}  // namespace velm
