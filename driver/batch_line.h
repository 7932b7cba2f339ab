// The line grammar of batch files and console input: command lines begin
// with "!", every other line is a stimulus line with an optional cycle limit
// and category labels.
#ifndef VELM_DRIVER_BATCH_LINE_H_
#define VELM_DRIVER_BATCH_LINE_H_

#include <string>
#include <vector>

namespace velm {

// One data line (as readDataLine returns it) split into fields. For a
// command line the "!" is removed and the rest trimmed before splitting; the
// first field is then the command word. Either kind may have no fields.
struct BatchLine {
  bool isCommand = false;
  std::vector<std::string> fields;
};

BatchLine parseBatchLine(const std::string& line);

// The fields of a stimulus line: [cycle limit] stimulus [label...].
struct StimulusLine {
  int cycleLimit = 0;
  std::string stimulus;
  std::vector<std::string> labels;
};

// Reads a stimulus line that has at least one field. The first field is the
// cycle limit when it is an integer and another field follows; otherwise the
// limit is `defaultCycleLimit` and the first field is the stimulus (a lone
// number is a stimulus). Raises "invalid maximum cycles value '%s'" for a
// limit below 1.
StimulusLine parseStimulusLine(const std::vector<std::string>& fields, int defaultCycleLimit);

// The stimulus field of a stimulus line with at least one field, by the same
// rule, without checking the cycle limit.
const std::string& stimulusField(const std::vector<std::string>& fields);

}  // namespace velm

#endif  // VELM_DRIVER_BATCH_LINE_H_
