// The command line of velmcsv: `velmcsv [OPTION]... FILE...`, parsed into one
// CsvOptions record.
#ifndef VELMCSV_COMMAND_LINE_H_
#define VELMCSV_COMMAND_LINE_H_

#include <string>
#include <vector>

namespace velmcsv {

struct CsvOptions {
  std::vector<std::string> inputs;  // "-" is standard input, at most once
  std::string output = "-";  // "-" is standard output
  bool force = false;
  bool help = false;
  bool version = false;
};

// Throws UsageError naming the faulty argument.
CsvOptions parseArguments(int argc, const char* const* argv);

const std::string& usageText();

}  // namespace velmcsv

#endif  // VELMCSV_COMMAND_LINE_H_
