// runParallel: step 21 of a batch run, or of a stepping run over a word or a
// batch, spread over worker threads (-j). The run is cut into units of work
// (work_plan.h); each worker runs units on a Model of its own that shares
// the language's structure with the run's Model, and the run writes what
// each unit wrote, in the serial order: the screen lines, the RT file, the
// statistics and the activation files with the serial numbering. Without
// noise the output is byte for byte that of the serial run; with noise
// every unit draws from a stream of its own (unit_run.h), so the results
// are the same for any number of workers.
//
// -x, the stop file and quit end the run at the line where the serial run
// ends; what workers ran past it is dropped, never written.
#ifndef VELM_DRIVER_PARALLEL_RUN_H_
#define VELM_DRIVER_PARALLEL_RUN_H_

#include <cstdint>
#include <string>

#include "driver/batch_session.h"

namespace velm {

class BatchInput;
class ShardRecordWriter;
class StatisticsCollector;

// The shard of a run that velm --shard K/N runs: the units numbered
// K - 1, K - 1 + N, ..., and the record velmmerge merges.
struct ShardRun {
  int index = 1;  // K
  int count = 1;  // N
  ShardRecordWriter* record = nullptr;
  std::string directory;  // the shard's output directory
};

// `session` is the run's own (its Model, writers and state); `input` the
// batch file, or null for a stepping run over the WORD; `workers` at
// least 1; `runSeed` the seed every unit's stream is seeded from. Raises
// the error that ends the serial run at the same place, after writing
// everything before it.
// With `shard`, only the shard's units run and are written; -x is left to
// the merge, and each step of the plan and each unit's output go into the
// shard's record, which is finished when the shard runs to its end.
// `directory` is the run's output directory (empty with --nofiles).
void runParallel(const BatchSession& session, StatisticsCollector& statistics, BatchInput* input,
                 int workers, uint32_t runSeed, const std::string& directory,
                 const ShardRun* shard = nullptr);

// The number of workers of "-j 0": the processors this process may run on.
int availableProcessors();

}  // namespace velm

#endif  // VELM_DRIVER_PARALLEL_RUN_H_
