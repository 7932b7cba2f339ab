#include "driver/stepping_plan.h"

#include <cmath>

#include "common/format.h"

namespace velm {

namespace {

// The tolerance that lets a value land just beyond the end after rounding.
constexpr double kEndTolerance = 0.000001;

bool inRange(const SteppingRecord& r, float value) {
  float distance = std::fabs(r.end - value);
  return static_cast<double>(distance) < kEndTolerance || (r.end > r.start && r.end > value) ||
         (r.end < r.start && r.end < value);
}

}  // namespace

std::vector<float> steppingValues(const SteppingRecord& record) {
  std::vector<float> values;
  for (float v = record.start; inRange(record, v);) {
    values.push_back(v);
    float next = v + record.step;
    // A step too small to change the value would repeat it for ever.
    if (next == v) break;
    v = next;
  }
  return values;
}

long plannedRepetitions(const std::vector<SteppingRecord>& records) {
  long total = 1;
  for (const SteppingRecord& r : records) {
    float steps = std::rint((r.end - r.start) / r.step);
    total *= static_cast<long>(steps) + 1;
  }
  return total;
}

void printSteppingPlan(const std::vector<SteppingRecord>& records, std::FILE* out) {
  if (records.empty()) return;
  std::fprintf(out, "Parameter stepping:\n");
  for (const SteppingRecord& r : records) {
    std::fprintf(out, "- %s starting at %g stepping by %g until %g\n", r.name.c_str(),
                 static_cast<double>(r.start), static_cast<double>(r.step),
                 static_cast<double>(r.end));
  }
  std::fprintf(out, "- Total number of repetitions of this simulation: %ld\n",
               plannedRepetitions(records));
}

std::string extendLabel(const std::string& label, float value) {
  std::string number = formatMessage("%g", static_cast<double>(value));
  return label.empty() ? number : label + " " + number;
}

}  // namespace velm
