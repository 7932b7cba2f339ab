// RunState: what a run changes as it goes, beside its Options.
#ifndef VELM_DRIVER_RUN_STATE_H_
#define VELM_DRIVER_RUN_STATE_H_

#include <cstdint>

namespace velm {

struct RunState {
  // Reset the network before each batch stimulus; switched by the batch
  // command autoreset and switched back on by each stepping repetition.
  bool automaticReset = true;
  // The semantic unit that receives external excitation; -1 for none.
  int32_t semanticTargetIndex = -1;
  // Set by the batch command quit and by the stop file; ends the run.
  bool aborted = false;
  // Batch command lines that failed ("error: ..."): the run then ends with
  // status 1, so that a script hears of them.
  long failedCommands = 0;
  // The seed of the random generator in force, from --seed or the time of
  // day; every result file records it so that the run can be repeated.
  uint32_t randomSeed = 0;
};

}  // namespace velm

#endif  // VELM_DRIVER_RUN_STATE_H_
