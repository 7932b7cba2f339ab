// The values and labels of parameter stepping, and the plan printed at
// start-up. All arithmetic is in single precision, as the stepped
// parameters are.
#ifndef VELM_DRIVER_STEPPING_PLAN_H_
#define VELM_DRIVER_STEPPING_PLAN_H_

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "driver/options.h"

namespace velm {

// The most repetitions a stepping run may have.
inline constexpr long kMaxRepetitions = 10000000;

// The values one record runs, in order: start, start + step, ... by repeated
// single-precision addition, while the value is still in range (short of the
// end, or within 0.000001 of it, so the last value may land a little beyond).
// At most kMaxRepetitions + 1 of them: more is already too many.
std::vector<float> steppingValues(const SteppingRecord& record);

// One repetition of a stepping run: its label (the values, "%g" each) and
// the parameters it sets before it runs, in record order: those whose value
// moved on since the repetition before (every record's for the first), as
// nested loops over the records, the last varying fastest, set them.
struct Repetition {
  std::string label;
  std::vector<std::pair<std::string, float>> settings;
};

// Every repetition of a stepping run, by number, without holding them all.
class SteppingPlan {
 public:
  explicit SteppingPlan(const std::vector<SteppingRecord>& records);

  // The number of repetitions the run makes (0 without records), counted
  // from the values; more than kMaxRepetitions reads as kMaxRepetitions + 1.
  long count() const { return count_; }
  // Repetition `number`, from 0 to count() - 1.
  Repetition repetition(long number) const;

 private:
  // The value index of each record in repetition `number`.
  std::vector<size_t> indices(long number) const;

  std::vector<std::string> names_;
  std::vector<std::vector<float>> values_;
  long count_ = 0;
};

// Refuses a plan of more than kMaxRepetitions repetitions: "the parameter
// stepping would run more than 10000000 repetitions".
void checkSteppingPlan(const std::vector<SteppingRecord>& records);

// "Parameter stepping:", one line per record and the number of repetitions
// the run makes, or nothing without stepping records.
void printSteppingPlan(const std::vector<SteppingRecord>& records, std::FILE* out = stdout);

// The repetition label extended by one value: "%g" of it, after one space
// unless the label is empty.
std::string extendLabel(const std::string& label, float value);

}  // namespace velm

#endif  // VELM_DRIVER_STEPPING_PLAN_H_
