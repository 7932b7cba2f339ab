/*
 * Parses the arguments in one pass into a CsvOptions record, and checks the list of files once the
 * pass is over. Faults leave as UsageError, so a caller that gets a record with neither help nor
 * version set can count on at least one input and at most one "-".
 */
#include "velmcsv/command_line.h"

#include <algorithm>
#include <vector>

#include "velmcsv/error.h"

namespace velmcsv {

CsvOptions parseArguments(int argc, const char* const* argv) {
  CsvOptions options;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string text = argv[i];
    // A lone "-" and an empty argument count as files, and so does everything after "--". The test
    // for empty text comes before text[0] is looked at.
    if (optionsEnded || text == "-" || text.empty() || text[0] != '-') {
      files.push_back(text);
    } else if (text == "--") {
      optionsEnded = true;
    } else if (text == "-h" || text == "--help") {
      options.help = true;
    } else if (text == "--version") {
      options.version = true;
    } else if (text == "-f" || text == "--force") {
      options.force = true;
    } else if (text == "-o" || text == "--output") {
      // The next argument is taken as the path even if it starts with a dash: "-o -f" writes to a
      // file named "-f" and does not set force.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        throw UsageError("option " + text + " needs a path");
      }
      // The increment skips the path in the loop; a later -o replaces an earlier one.
      options.output = argv[++i];
    } else if (text.rfind("--output=", 0) == 0 && text.size() > 9) {
      // 9 is the length of "--output=". With nothing after the sign, the argument falls through to
      // the unknown options.
      options.output = text.substr(9);
    } else {
      throw UsageError("unknown option " + text);
    }
  }
  // Help and version need no file, but a faulty option anywhere on the line has already thrown by
  // now.
  if (options.help || options.version) return options;
  if (files.empty()) throw UsageError("no result file named");
  if (std::count(files.begin(), files.end(), "-") > 1) {
    throw UsageError("standard input (-) named more than once");
  }
  options.inputs = files;
  return options;
}

const std::string& usageText() {
  static const std::string text =
      "Usage: velmcsv [OPTION]... FILE...\n"
      "Turns result files of velm into one CSV table with a header row, for R,\n"
      "pandas or a spreadsheet. The first line of each FILE tells its kind; the\n"
      "files of one table must be of one kind. Every row names its file first:\n"
      "  activation-level file  one row per reported value:\n"
      "                         file,stimulus,cycle,layer,position,unit,activation\n"
      "  reaction-time file     one row per result: file, batch line, seed, every\n"
      "                         field of the result line, one column per label\n"
      "                         (label1, label2, ...) and per stepped parameter\n"
      "  statistics file        one row per number of its tables:\n"
      "                         file,summary,...,table,group,statistic,value\n"
      "FILE - reads standard input.\n"
      "\n"
      "  -o, --output PATH   write the table to PATH (default: standard output)\n"
      "  -f, --force         replace PATH if it exists\n"
      "  -h, --help          show this help and exit\n"
      "      --version       show the version and exit\n";
  return text;
}

}  // namespace velmcsv
