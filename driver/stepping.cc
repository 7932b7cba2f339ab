#include "driver/stepping.h"

#include <cstdio>
#include <string>

#include "common/console.h"
#include "driver/batch_input.h"
#include "driver/batch_interpreter.h"
#include "driver/simulation.h"
#include "driver/stepping_plan.h"
#include "network/model.h"
#include "network/run_stimulus.h"
#include "results/activation_writer.h"
#include "results/rt_writer.h"
#include "results/statistics_collector.h"

namespace velm {

namespace {

class SteppingRun {
 public:
  SteppingRun(const BatchSession& session, BatchInput* batchInput)
      : s_(session), batchInput_(batchInput), header_(session.options.steppingHeader) {}

  // Every value of record `k`, each with every combination of the records
  // after it.
  void run(size_t k, const std::string& label) {
    const std::vector<SteppingRecord>& records = s_.options.steppingRecords;
    const SteppingRecord& record = records[k];
    for (float value : steppingValues(record)) {
      s_.model.setParameter(record.name, value);
      std::string thisLabel = extendLabel(label, value);
      if (k + 1 < records.size()) {
        run(k + 1, thisLabel);
      } else {
        runRepetition(thisLabel);
      }
      if (s_.state.aborted) return;
    }
  }

 private:
  void runRepetition(const std::string& label) {
    std::printf("* %s\n* %s\n", header_.c_str(), label.c_str());
    flushStandardOutput();
    if (s_.rtWriter != nullptr) s_.rtWriter->writeSteppingLabel(label);
    if (s_.activationWriter != nullptr) {
      s_.activationWriter->addComment(header_);
      s_.activationWriter->addComment(label);
    }
    s_.statistics.startStep(header_ + "\n" + label);
    s_.model.reset();
    if (!s_.state.automaticReset) {
      s_.state.automaticReset = true;
      if (s_.rtWriter != nullptr) s_.rtWriter->writeComment("Automatic VELM reset re-enabled");
    }
    bool batch = s_.options.runMode == RunMode::Batch;
    if (batch) {
      batchInput_->rewind();
      runBatch(batchInput_->stream(), s_);
    } else {
      runWord();
    }
    if (s_.activationWriter != nullptr) s_.activationWriter->clearComments();
    if (batch) s_.statistics.writeSummary(s_.options.extraInformation);
  }

  void runWord() {
    const std::string& word = s_.options.input;
    if (s_.activationWriter != nullptr) s_.activationWriter->startFile(s_.model, word);
    runStimulus(word, s_.model, s_.rtWriter, s_.activationWriter, &s_.statistics,
                s_.options.defaultMaxCycles, stimulusSettings(s_.options, s_.state));
    if (stopFileExists()) s_.state.aborted = true;
  }

  const BatchSession& s_;
  BatchInput* batchInput_;
  const std::string& header_;
};

}  // namespace

void runStepping(const BatchSession& session, BatchInput* batchInput) {
  if (session.options.steppingRecords.empty()) return;
  if (session.rtWriter != nullptr) session.rtWriter->setSteppingHeader(session.options.steppingHeader);
  if (session.activationWriter != nullptr) session.activationWriter->setMultiRun();
  SteppingRun(session, batchInput).run(0, "");
}

}  // namespace velm
