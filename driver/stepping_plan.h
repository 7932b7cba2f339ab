// The values and labels of parameter stepping, and the plan printed at
// start-up. All arithmetic is in single precision, as the stepped
// parameters are.
#ifndef VELM_DRIVER_STEPPING_PLAN_H_
#define VELM_DRIVER_STEPPING_PLAN_H_

#include <cstdio>
#include <string>
#include <vector>

#include "driver/options.h"

namespace velm {

// The values one record runs, in order: start, start + step, ... by repeated
// single-precision addition, while the value is still in range (short of the
// end, or within 0.000001 of it, so the last value may land a little beyond).
std::vector<float> steppingValues(const SteppingRecord& record);

// The repetition count start-up announces: for each record
// rint((end - start) / step) + 1, multiplied together. Only printed; the
// values above decide what runs.
long plannedRepetitions(const std::vector<SteppingRecord>& records);

// "Parameter stepping:", one line per record and the total, or nothing
// without stepping records.
void printSteppingPlan(const std::vector<SteppingRecord>& records, std::FILE* out = stdout);

// The repetition label extended by one value: "%g" of it, after one space
// unless the label is empty.
std::string extendLabel(const std::string& label, float value);

}  // namespace velm

#endif  // VELM_DRIVER_STEPPING_PLAN_H_
