// readStatisticsTable: the tables of a statistics file as long CSV, one row
// per number: summary, the stepped parameters (one column each), table,
// group, statistic, value.
// - summary counts the summaries of the file from 1 (a stepping run writes
//   one per repetition); the rows of the closing "Overall:" table leave it
//   and the stepped parameters empty.
// - table is "category", "class", "results" (the CORRECT/WRONG table) or
//   "overall".
// - group is the column of the table: a category label; words,
//   heterophonic, not-hetphonic, nonwords, pwords, pnonwords; or CORRECT
//   Named, CORRECT Lowac, CORRECT Total, WRONG Named, WRONG Lowac, WRONG
//   Total and "all" for the Total Count line.
// - statistic is the row: Correct, C-Lowacs, Errors, Mean (C), StdDev (C);
//   or Count, Mean, StdDev.
// - value is copied as written; a "-" (no result to average) is empty.
#ifndef VELMCSV_STATISTICS_TABLE_H_
#define VELMCSV_STATISTICS_TABLE_H_

#include "analysis/line_input.h"
#include "velmcsv/table.h"

namespace velmcsv {

// Reads the rest of `input`, skipping comment and blank lines. Throws Error
// on a line that belongs to no table.
Table readStatisticsTable(analysis::LineInput& input);

}  // namespace velmcsv

#endif  // VELMCSV_STATISTICS_TABLE_H_
