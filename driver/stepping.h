// runStepping: repeats the single WORD or the whole batch for every
// combination of the stepped parameters' values (-S, -S2), the last record
// varying fastest.
#ifndef VELM_DRIVER_STEPPING_H_
#define VELM_DRIVER_STEPPING_H_

#include <string>
#include <utility>
#include <vector>

#include "driver/batch_session.h"

namespace velm {

class BatchInput;
class RTWriter;
class Screen;
class StatisticsCollector;
struct SteppingRecord;

// Step 21 with stepping records: gives the RT writer the stepping header,
// puts the activation writer into multi-run naming, then for every
// repetition sets its parameters, startRepetition, runs the batch pass on the
// rewound `batchInput` (Batch mode; it must then be a file) or the WORD for
// the maximum cycles (Single mode), then finishRepetition. The abort flag
// (quit, or the stop file) ends the run after the current repetition. An
// invalid stepped value raises the Model's parameter error.
void runStepping(const BatchSession& session, StatisticsCollector& statistics,
                 BatchInput* batchInput);

// The start of a repetition: prints and writes its label, gives the
// activation writer its comments, starts a fresh set of statistics (when
// `statistics` is not null), resets the Model and switches automatic reset
// back on.
void startRepetition(const BatchSession& session, StatisticsCollector* statistics,
                     const std::string& label);
// The end of a repetition: the activation comments are dropped and, after a
// batch repetition, the summary statistics are written.
void finishRepetition(const BatchSession& session, StatisticsCollector* statistics);

// What the start of a repetition writes: its stepping `header` and `label`
// on `screen` and in the RT file, a fresh set of statistics, and, when the
// repetition switches automatic reset back on, an RT comment saying so.
// `rtWriter` and `statistics` may be null.
void writeRepetitionStart(Screen& screen, RTWriter* rtWriter, StatisticsCollector* statistics,
                          const std::string& header, const std::string& label,
                          bool reEnablesAutomaticReset);

}  // namespace velm

#endif  // VELM_DRIVER_STEPPING_H_
