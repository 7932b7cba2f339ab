/*
 * Splits batch and console lines into fields and reads stimulus lines out of them. Fields from
 * parseBatchLine can go on to parseStimulusLine or stimulusField, which both ask
 * startsWithCycleLimit where the stimulus stands and so cannot disagree about it.
 */
#include "driver/batch_line.h"

#include "common/error.h"
#include "common/fields.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/text.h"

namespace velm {

namespace {

// The characters trimmed from both ends of a command line.
constexpr const char* kCommandTrim = " \t\n\v\f\r";

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(kCommandTrim);
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(kCommandTrim);
  return text.substr(first, last - first + 1);
}

bool startsWithCycleLimit(const std::vector<std::string>& fields) {
  return fields.size() >= 2 && isInteger(fields[0]);
}

}  // namespace

BatchLine parseBatchLine(const std::string& line) {
  BatchLine parsed;
  // Only the first character is tested, so a "!" after a blank does not make a command.
  parsed.isCommand = !line.empty() && line[0] == '!';
  parsed.fields = splitFields(parsed.isCommand ? trimmed(line.substr(1)) : line);
  return parsed;
}

StimulusLine parseStimulusLine(const std::vector<std::string>& fields, int defaultCycleLimit) {
  StimulusLine parsed;
  parsed.cycleLimit = defaultCycleLimit;
  size_t stimulusIndex = 0;
  if (startsWithCycleLimit(fields)) {
    parsed.cycleLimit = toInt32(fields[0]);
    // An integer too large for 32 bits still counts as a limit, so it is refused here and not run
    // as a stimulus.
    if (!isInt32(fields[0]) || parsed.cycleLimit < 1) {
      throw Error(formatMessage("invalid maximum cycles value '%s'", fields[0].c_str()));
    }
    stimulusIndex = 1;
  }
  parsed.stimulus = fields.at(stimulusIndex);
  // From "50 cat noun", stimulusIndex is 1 and the labels are just "noun".
  parsed.labels.assign(fields.begin() + stimulusIndex + 1, fields.end());
  return parsed;
}

const std::string& stimulusField(const std::vector<std::string>& fields) {
  return fields.at(startsWithCycleLimit(fields) ? 1 : 0);
}

}  // namespace velm
