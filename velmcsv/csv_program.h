// runConversion: the work of velmcsv once its options are read: tell the
// kind of the input by its first line and write its table.
#ifndef VELMCSV_CSV_PROGRAM_H_
#define VELMCSV_CSV_PROGRAM_H_

#include <istream>

#include "velmcsv/command_line.h"

namespace velmcsv {

// `standardInput` is read when the input is "-". Throws Error; then nothing
// is written to an output file (standard output may hold a part).
void runConversion(const CsvOptions& options, std::istream& standardInput);

}  // namespace velmcsv

#endif  // VELMCSV_CSV_PROGRAM_H_
