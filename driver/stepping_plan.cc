/*
 * Expands each record into a list of values and numbers their combinations without storing them. A
 * repetition number is split into one index per record, like digits of a number whose places have
 * different sizes. Comparing those indices with the ones of the number before tells which
 * parameters must be set again. The check and the printed plan each build a plan of their own from
 * the records.
 */
#include "driver/stepping_plan.h"

#include <algorithm>
#include <cmath>

#include "common/error.h"
#include "common/format.h"

namespace velm {

namespace {

// The tolerance that lets a value land just beyond the end after rounding.
constexpr double kEndTolerance = 0.000001;

// Adding 0.1 ten times from 0 in single precision gives about 1.0000001, which the tolerance still
// accepts for an end of 1. When start equals end, the tolerance is the sole test that can hold,
// giving one value.
bool inRange(const SteppingRecord& r, float value) {
  float distance = std::fabs(r.end - value);
  return static_cast<double>(distance) < kEndTolerance || (r.end > r.start && r.end > value) ||
         (r.end < r.start && r.end < value);
}

}  // namespace

std::vector<float> steppingValues(const SteppingRecord& record) {
  std::vector<float> values;
  for (float v = record.start; inRange(record, v) && static_cast<long>(values.size()) <= kMaxRepetitions;) {
    values.push_back(v);
    float next = v + record.step;
    // A step too small to change the value would repeat it for ever.
    if (next == v) break;
    v = next;
  }
  return values;
}

SteppingPlan::SteppingPlan(const std::vector<SteppingRecord>& records) {
  if (records.empty()) return;
  count_ = 1;
  for (const SteppingRecord& record : records) {
    names_.push_back(record.name);
    values_.push_back(steppingValues(record));
    // Capping after each factor keeps the product at or below 10000001 squared, about 1e14, which
    // fits a 64-bit long.
    count_ = std::min(count_ * static_cast<long>(values_.back().size()), kMaxRepetitions + 1);
  }
}

std::vector<size_t> SteppingPlan::indices(long number) const {
  std::vector<size_t> index(values_.size());
  // The last record is the fastest digit. With lists of 2 and 3 values, number 4 gives 4 % 3 = 1
  // for the last, then 4 / 3 = 1 and 1 % 2 = 1 for the first.
  for (size_t k = values_.size(); k-- > 0;) {
    index[k] = static_cast<size_t>(number) % values_[k].size();
    number /= static_cast<long>(values_[k].size());
  }
  return index;
}

Repetition SteppingPlan::repetition(long number) const {
  std::vector<size_t> index = indices(number);
  // The records from the first whose value moved on since the repetition
  // before set their values again, as the nested loops do on the way in.
  size_t first = 0;
  // With lists of 2 and 3 values, number 3 has indices 1, 0 after 0, 2, so both are set; number 4
  // has 1, 1 after 1, 0, so just the second is.
  if (number > 0) {
    std::vector<size_t> before = indices(number - 1);
    while (first < index.size() && index[first] == before[first]) ++first;
  }
  Repetition repetition;
  for (size_t k = 0; k < index.size(); ++k) {
    float value = values_[k][index[k]];
    // The label takes every record's value, including those left out of the settings.
    repetition.label = extendLabel(repetition.label, value);
    if (k >= first) repetition.settings.emplace_back(names_[k], value);
  }
  return repetition;
}

void checkSteppingPlan(const std::vector<SteppingRecord>& records) {
  if (SteppingPlan(records).count() > kMaxRepetitions) {
    throw Error(formatMessage("the parameter stepping would run more than %ld repetitions",
                              kMaxRepetitions));
  }
}

void printSteppingPlan(const std::vector<SteppingRecord>& records, std::FILE* out) {
  if (records.empty()) return;
  std::fprintf(out, "Parameter stepping:\n");
  for (const SteppingRecord& r : records) {
    std::fprintf(out, "- %s starting at %g stepping by %g until %g\n", r.name.c_str(),
                 static_cast<double>(r.start), static_cast<double>(r.step),
                 static_cast<double>(r.end));
  }
  // The count is capped, so a plan that is too large prints 10000001 here, whatever its real size.
  std::fprintf(out, "- Total number of repetitions of this simulation: %ld\n",
               SteppingPlan(records).count());
}

std::string extendLabel(const std::string& label, float value) {
  // "%g" keeps six significant digits, so a value of 1.0000001 reads as "1" in the label while the
  // parameter gets the unrounded one.
  std::string number = formatMessage("%g", static_cast<double>(value));
  return label.empty() ? number : label + " " + number;
}

}  // namespace velm
