// writeRTTable: a reaction-time file as one CSV row per result line, with
// the columns stimulus, stimulus_class, pronunciation, pronunciation_class,
// cycles, naming, correctness, target, matching, target_length,
// mismatching, milliseconds, labels, and then one column per stepped
// parameter holding its value in the repetition the result belongs to.
// Plain result lines (without -e) leave the columns of the extended line
// empty; milliseconds is empty when the line shows no time; labels are the
// batch line's category labels, separated by spaces.
#ifndef VELMCSV_RT_TABLE_H_
#define VELMCSV_RT_TABLE_H_

#include "velmcsv/csv_writer.h"
#include "analysis/line_input.h"

namespace velmcsv {

// Reads the rest of `input`. Comment lines are skipped, except that a pair
// of them naming the stepped parameters and their values sets the values
// of the results that follow. Throws Error on a line that is no result.
void writeRTTable(analysis::LineInput& input, CsvWriter& out);

}  // namespace velmcsv

#endif  // VELMCSV_RT_TABLE_H_
