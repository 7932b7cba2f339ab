/*
 * Runs the whole simulation once per combination of stepped values, on one Model shared by the
 * repetitions. The plan supplies settings and a label; the settings go into the Model, the label
 * to the outputs, and the run itself sits between startRepetition and finishRepetition. A plan's
 * settings leave out parameters whose value did not change, so the Model has to keep those values
 * from one repetition to the next.
 */
#include "driver/stepping.h"

#include "common/screen.h"
#include "driver/batch_input.h"
#include "driver/batch_interpreter.h"
#include "driver/progress.h"
#include "driver/stop_signals.h"
#include "driver/simulation.h"
#include "driver/stepping_plan.h"
#include "network/model.h"
#include "results/activation_writer.h"
#include "results/rt_writer.h"
#include "results/statistics_collector.h"

namespace velm {

void runStepping(const BatchSession& s, StatisticsCollector& statistics, BatchInput* batchInput) {
  if (s.options.steppingRecords.empty()) return;
  if (s.rtWriter != nullptr) s.rtWriter->setSteppingHeader(s.options.steppingHeader);
  if (s.activationWriter != nullptr) s.activationWriter->setMultiRun();
  SteppingPlan plan(s.options.steppingRecords);
  for (long number = 0; number < plan.count(); ++number) {
    Repetition repetition = plan.repetition(number);
    // Set before startRepetition, so that its Model reset already happens under the new values.
    for (const auto& [name, value] : repetition.settings) s.model.setParameter(name, value);
    startRepetition(s, &statistics, repetition.label);
    if (s.options.runMode == RunMode::Batch) {
      // Each repetition reads the batch from its beginning again. The pointer is not checked, so
      // Batch mode requires a non-null batchInput.
      batchInput->rewind();
      runBatch(batchInput->stream(), s);
    } else {
      runWord(s);
      if (s.progress != nullptr) s.progress->add(1);
      // A stop request becomes the abort flag here, which lets finishRepetition run before the
      // loop is left.
      if (stopRequested()) s.state.aborted = true;
    }
    finishRepetition(s, &statistics);
    if (s.state.aborted) return;
  }
}

void startRepetition(const BatchSession& s, StatisticsCollector* statistics,
                     const std::string& label) {
  const std::string& header = s.options.steppingHeader;
  // The flag is read before it is set to true below; the RT comment therefore appears when the
  // previous repetition left automatic reset off.
  writeRepetitionStart(screenOf(s), s.rtWriter, statistics, header, label,
                       !s.state.automaticReset);
  if (s.activationWriter != nullptr) {
    s.activationWriter->addComment(header);
    s.activationWriter->addComment(label);
  }
  s.model.reset();
  s.state.automaticReset = true;
}

void writeRepetitionStart(Screen& screen, RTWriter* rtWriter, StatisticsCollector* statistics,
                          const std::string& header, const std::string& label,
                          bool reEnablesAutomaticReset) {
  screen.print("* " + header + "\n* " + label + "\n");
  if (rtWriter != nullptr) rtWriter->writeSteppingLabel(label);
  if (statistics != nullptr) statistics->startStep(header + "\n" + label);
  if (reEnablesAutomaticReset && rtWriter != nullptr) {
    rtWriter->writeComment("Automatic VELM reset re-enabled");
  }
}

void finishRepetition(const BatchSession& s, StatisticsCollector* statistics) {
  if (s.activationWriter != nullptr) s.activationWriter->clearComments();
  // An aborted batch repetition still gets its summary, since the caller tests the abort flag
  // afterwards.
  if (statistics != nullptr && s.options.runMode == RunMode::Batch) {
    statistics->writeSummary(s.options.extraInformation);
  }
}

}  // namespace velm
