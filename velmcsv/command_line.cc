#include "velmcsv/command_line.h"

#include <vector>

#include "velmcsv/error.h"

namespace velmcsv {

CsvOptions parseArguments(int argc, const char* const* argv) {
  CsvOptions options;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string text = argv[i];
    if (optionsEnded || text == "-" || text.empty() || text[0] != '-') {
      files.push_back(text);
    } else if (text == "--") {
      optionsEnded = true;
    } else if (text == "-h" || text == "--help") {
      options.help = true;
    } else if (text == "-f" || text == "--force") {
      options.force = true;
    } else if (text == "-o" || text == "--output") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        throw UsageError("option " + text + " needs a path");
      }
      options.output = argv[++i];
    } else if (text.rfind("--output=", 0) == 0 && text.size() > 9) {
      options.output = text.substr(9);
    } else {
      throw UsageError("unknown option " + text);
    }
  }
  if (options.help) return options;
  if (files.size() != 1) {
    throw UsageError(files.empty() ? "no result file named" : "more than one file named: " + files[1]);
  }
  options.input = files[0];
  return options;
}

const std::string& usageText() {
  static const std::string text =
      "Usage: velmcsv [OPTION]... FILE\n"
      "Turns a result file of velm into CSV with a header row, for R, pandas or a\n"
      "spreadsheet. The first line of FILE tells its kind:\n"
      "  activation-level file  one row per reported value:\n"
      "                         cycle,layer,position,unit,activation\n"
      "  reaction-time file     one row per result: every field of the result line,\n"
      "                         the labels and one column per stepped parameter\n"
      "  statistics file        one row per number of its tables:\n"
      "                         summary,...,table,group,statistic,value\n"
      "FILE - reads standard input.\n"
      "\n"
      "  -o, --output PATH   write the table to PATH (default: standard output)\n"
      "  -f, --force         replace PATH if it exists\n"
      "  -h, --help          show this help and exit\n";
  return text;
}

}  // namespace velmcsv
