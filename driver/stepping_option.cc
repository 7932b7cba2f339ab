/*
 * Turns the text arguments of one stepping option into a numeric record whose step carries a
 * direction. Both kinds pass through the same checks and differ in how the step is found. The
 * first failed check throws, and the options are changed after the last one, so a refused option
 * leaves them as they were.
 */
#include "driver/stepping_option.h"

#include <cmath>

#include "common/error.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/text.h"
#include "parameters/parameters.h"

namespace velm {

namespace {

// The step of -S2: the value given.
float stepFromValue(const std::string& name, const std::string& stepValue) {
  if (!isReal(stepValue)) {
    throw Error(formatMessage("step value for %s must be a real number", name.c_str()));
  }
  return toFloat(stepValue);
}

// The step of -S: the size of the range divided into NUMSTEPS - 1 equal steps.
float stepFromCount(const std::string& name, const std::string& stepCount, float start,
                    float end) {
  if (!isInt32(stepCount)) {
    throw Error(formatMessage("step value for %s must be an integer", name.c_str()));
  }
  int32_t steps = toInt32(stepCount);
  if (steps < 2) {
    throw Error(formatMessage("the number of steps for %s must be at least 2", name.c_str()));
  }
  // The result has no sign; the caller adds it. From 0 to 1 with 5 steps gives 1 / 4 = 0.25, and
  // the minimum of 2 steps keeps the divisor at 1 or more.
  return std::fabs(end - start) / static_cast<float>(steps - 1);
}

bool isWhole(float value) { return std::floor(value) == value; }

}  // namespace

void addSteppingRecord(Options& options, SteppingKind kind, const std::string& name,
                       const std::string& start, const std::string& end,
                       const std::string& stepping) {
  const char* prm = name.c_str();
  if (!Parameters::exists(name)) throw Error(formatMessage("%s is not a valid parameter name", prm));
  if (!isReal(start)) {
    throw Error(formatMessage("start value for %s stepping must be a real number", prm));
  }
  if (!isReal(end)) {
    throw Error(formatMessage("end value for %s stepping must be a real number", prm));
  }
  SteppingRecord record{name, toFloat(start), toFloat(end), 0};
  if (options.isStepped(name)) throw Error(formatMessage("cannot step %s multiple times", prm));
  if (record.start < 0 || record.end < 0) {
    throw Error("stepping start and end values cannot be negative");
  }
  record.step = kind == SteppingKind::ByStepValue
                    ? stepFromValue(name, stepping)
                    : stepFromCount(name, stepping, record.start, record.end);
  // From 1 down to 0 with step 0.25 the step becomes -0.25. A step already given as negative for a
  // falling range stays as it is.
  if (record.start > record.end && record.step > 0) record.step = -record.step;
  // A step count also ends here when start equals end, as the range of 0 divides to a step of 0.
  if (record.step == 0) throw Error(formatMessage("step value for %s cannot be 0", prm));
  // Reached by a given step value alone, because a step derived from a count is never negative.
  if (record.end > record.start && record.step < 0) {
    throw Error(formatMessage("step value for %s cannot be negative when the %s", prm,
                              "start value is less than the end value"));
  }
  // The derived step is tested too: 0 to 10 in 4 steps gives 10 / 3 and is refused, while 6 steps
  // give 2 and pass.
  if (Parameters::isInteger(name) &&
      !(isWhole(record.step) && isWhole(record.start) && isWhole(record.end))) {
    throw Error(formatMessage("integer values only for stepping parameter %s", prm));
  }
  // Name and record are appended together, so the header lists names in the order in which the
  // repetition labels list values.
  options.steppingHeader += name + " ";
  options.steppingRecords.push_back(record);
}

}  // namespace velm
