/*
 * Sets up a directory in which velm finds its language as "tiny" and its HOME, then runs it there
 * through runProgram.
 */
#include "tests/support/work_area.h"

#include <filesystem>

namespace velm::testing {

WorkArea::WorkArea() {
  // A link is enough to let the relative name in "-l tiny" resolve from the area.
  std::filesystem::create_directory_symlink(std::string(TEST_DATA_DIR) + "/tiny", file("tiny"));
}

ProgramSettings WorkArea::settings(const std::string& input) const {
  ProgramSettings settings;
  settings.directory = path();
  settings.home = path();
  settings.input = input;
  return settings;
}

ProgramOutcome WorkArea::velm(std::vector<std::string> arguments, const std::string& input) const {
  arguments.insert(arguments.begin(), {"-l", "tiny"});
  return runProgram(VELM_BINARY, arguments, settings(input));
}

}  // namespace velm::testing
