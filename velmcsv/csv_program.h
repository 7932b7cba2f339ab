// runConversion: the work of velmcsv once its options are read: tell the
// kind of each input by its first line and write one table of them all.
#ifndef VELMCSV_CSV_PROGRAM_H_
#define VELMCSV_CSV_PROGRAM_H_

#include <istream>
#include <string>

#include "analysis/csv_writer.h"
#include "analysis/line_input.h"
#include "velmcsv/command_line.h"
#include "velmcsv/result_kind.h"
#include "velmcsv/table_stack.h"

namespace velmcsv {

// `standardInput` is read when an input is "-". Inputs of different kinds
// are refused before anything is written. Throws Error; then nothing is
// written to an output file (standard output may hold a part).
void runConversion(const CsvOptions& options, std::istream& standardInput);

// The table velmcsv makes of the one activation-level file read from
// `input`, named `file` in its rows (velmcsv FILE), written to `output`.
// Throws Error when `input` is no activation-level file.
void convertActivationFile(std::istream& input, const std::string& file, std::ostream& output);

// The rest of `input`, a file of `kind` named `file` in the table: the rows
// of an activation-level file go to `writer` at once (their columns are
// fixed and the header written before), those of the other kinds to
// `stack`, which writes them once every file is read.
void writeTable(ResultKind kind, analysis::LineInput& input, const std::string& file,
                analysis::CsvWriter& writer, TableStack& stack);

}  // namespace velmcsv

#endif  // VELMCSV_CSV_PROGRAM_H_
