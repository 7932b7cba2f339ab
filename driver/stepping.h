// runStepping: repeats the single WORD or the whole batch for every
// combination of the stepped parameters' values (-S, -S2), the last record
// varying fastest.
#ifndef VELM_DRIVER_STEPPING_H_
#define VELM_DRIVER_STEPPING_H_

#include "driver/batch_session.h"

namespace velm {

class BatchInput;

// Step 21 with stepping records: gives the RT writer the stepping header,
// puts the activation writer into multi-run naming, then runs every
// repetition. Each repetition prints and writes its label, starts a fresh
// set of statistics, resets the Model and switches automatic reset back on,
// then runs the batch pass on the rewound `batchInput` (Batch mode; it must
// then be a file) or the WORD for the maximum cycles (Single mode). After a
// batch repetition the summary statistics are written. The abort flag (quit,
// or the stop file) ends the run after the current repetition. An invalid
// stepped value raises the Model's parameter error.
void runStepping(const BatchSession& session, BatchInput* batchInput);

}  // namespace velm

#endif  // VELM_DRIVER_STEPPING_H_
