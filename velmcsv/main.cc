// velmcsv: turns result files of velm into one CSV table.
#include <iostream>

#include "analysis/version.h"
#include "velmcsv/command_line.h"
#include "velmcsv/csv_program.h"
#include "velmcsv/error.h"

// Returns 0 after help, version or a finished conversion, and 1 after either kind of error. Help
// wins when both help and version are given.
int main(int argc, char** argv) {
  try {
    velmcsv::CsvOptions options = velmcsv::parseArguments(argc, argv);
    if (options.help) {
      std::cout << velmcsv::usageText();
      return 0;
    }
    if (options.version) {
      std::cout << analysis::versionLine("velmcsv");
      return 0;
    }
    velmcsv::runConversion(options, std::cin);
    return 0;
  } catch (const velmcsv::UsageError& error) {
    // Caught ahead of Error, so that only faults of the command line get the hint.
    std::cerr << "velmcsv: " << error.what() << "\nTry 'velmcsv --help'.\n";
  } catch (const velmcsv::Error& error) {
    std::cerr << "velmcsv: " << error.what() << "\n";
  }
  return 1;
}
