/*
 * Gives the option text for each run mode, and looks up parameter changes and stepping records by
 * name with a linear search, ignoring case for the first and exactly for the second.
 */
#include "driver/options.h"

#include "common/text.h"

namespace velm {

const char* runModeOption(RunMode mode) {
  switch (mode) {
    case RunMode::Single: return "";
    case RunMode::Batch: return "-b";
    case RunMode::Reg: return "--reg";
    case RunMode::RegList: return "--reglist";
    case RunMode::IrregList: return "--irreglist";
    case RunMode::RegCheck: return "--regcheck";
    case RunMode::Whammies: return "--whammies";
  }
  return "";
}

// Defined by exclusion, so a mode added to RunMode counts as a rule utility unless it is excluded
// here.
bool isRuleUtility(RunMode mode) { return mode != RunMode::Single && mode != RunMode::Batch; }

void Options::setParameterChange(std::string_view name, float value) {
  for (ParameterChange& change : parameterChanges) {
    if (equalsIgnoreCase(change.name, name)) {
      change.value = value;
      return;
    }
  }
  parameterChanges.push_back({std::string(name), value});
}

bool Options::isStepped(std::string_view name) const {
  for (const SteppingRecord& record : steppingRecords) {
    if (record.name == name) return true;
  }
  return false;
}

}  // namespace velm
