// runProgram: runs a built program as a child process and collects its
// standard output, standard error and exit status, for end-to-end tests.
#ifndef VELM_TESTS_SUPPORT_PROGRAM_RUN_H_
#define VELM_TESTS_SUPPORT_PROGRAM_RUN_H_

#include <optional>
#include <string>
#include <vector>

namespace velm::testing {

struct ProgramSettings {
  // The working directory of the child; empty keeps the test's own.
  std::string directory;
  // When set, HOME of the child; otherwise the test's HOME is inherited.
  std::optional<std::string> home;
  // The child's standard input; empty input reads as end of file.
  std::string input;
};

struct ProgramOutcome {
  // The exit status, or -1 when the child did not exit normally.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `program` with argv[0] = `program` followed by `arguments`.
ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const ProgramSettings& settings = {});

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_PROGRAM_RUN_H_
