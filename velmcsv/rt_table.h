// readRTTable: a reaction-time file as one row per result line, with the
// columns line (the number of the batch line the result came from, from the
// comment "; Batch line N" before it; empty without one), seed (from the
// header's "; Random seed: S"), stimulus, stimulus_class, pronunciation,
// pronunciation_class, cycles, naming, correctness, target, matching,
// target_length, mismatching, milliseconds, then label1, label2, ... (the
// batch line's category labels, one column each, as many as the line with
// the most), and then one column per stepped parameter holding its value in
// the repetition the result belongs to. Plain result lines (without -e)
// leave the columns of the extended line empty; milliseconds is empty when
// the line shows no time.
#ifndef VELMCSV_RT_TABLE_H_
#define VELMCSV_RT_TABLE_H_

#include "analysis/line_input.h"
#include "velmcsv/table.h"

namespace velmcsv {

// Reads the rest of `input`. Comment lines are skipped, except for the
// seed, the batch line numbers and the pairs of them naming the stepped
// parameters and their values, which set the values of the results that
// follow. Throws Error on a line that is no result.
Table readRTTable(analysis::LineInput& input);

}  // namespace velmcsv

#endif  // VELMCSV_RT_TABLE_H_
