// addSteppingRecord: the checks and the step of -S and -S2, which step one
// parameter over a range of values.
#ifndef VELM_DRIVER_STEPPING_OPTION_H_
#define VELM_DRIVER_STEPPING_OPTION_H_

#include <string>

#include "driver/options.h"

namespace velm {

enum class SteppingKind {
  ByStepCount,  // -S PRM STARTVAL ENDVAL NUMSTEPS
  ByStepValue,  // -S2 PRM STARTVAL ENDVAL STEPVAL
};

// Checks the four arguments of -S or -S2, then appends the stepping record
// of `name` to `options` and the name and one space to its stepping header.
// The step is signed so that it points from the start towards the end. An
// invalid argument raises an Error naming the parameter as written; -S with
// fewer than 2 steps is refused, since the step is the range divided by the
// number of steps minus 1.
void addSteppingRecord(Options& options, SteppingKind kind, const std::string& name,
                       const std::string& start, const std::string& end,
                       const std::string& stepping);

}  // namespace velm

#endif  // VELM_DRIVER_STEPPING_OPTION_H_
