// velmld: makes a lexical decision for each activation-level file written by
// velm, or for standard input when no file is named.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "lexdecision/command_line.h"
#include "lexdecision/decider.h"

namespace {

// What was meant for standard output (decisions, help, version) but never
// reached it (a full disk, a closed pipe) must not end as a success. errno
// still holds the failed write's.
int checkStandardOutput(int status) {
  if (std::cout.flush()) return status;
  int error = errno != 0 ? errno : EIO;
  std::cerr << "velmld: standard output: " << std::strerror(error) << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  velmld::DecisionOptions options;
  int firstFile = 0;
  try {
    firstFile = velmld::parseArguments(argc, argv, options);
  } catch (const velmld::ProgramExit& exit) {
    if (exit.status() != 0) {
      std::cerr << exit.text() << std::flush;
      return exit.status();
    }
    std::cout << exit.text();
    return checkStandardOutput(0);
  }
  std::vector<std::string> files(argv + firstFile, argv + argc);
  int status = velmld::decideAll(files, options, std::cin, std::cout, std::cerr);
  return checkStandardOutput(status);
}
