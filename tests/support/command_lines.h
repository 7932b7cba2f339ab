// The command line a run's parameters file records ("# Command: ..."), taken
// out for tests that compare the files of runs made with different
// arguments (serial and -j, shards and their merge, other --rdir names).
#ifndef VELM_TESTS_SUPPORT_COMMAND_LINES_H_
#define VELM_TESTS_SUPPORT_COMMAND_LINES_H_

#include <map>
#include <string>

namespace velm::testing {

// `text` without its "# Command: " lines.
std::string withoutCommandLine(const std::string& text);
// The files, name to content, with the command line taken out of every
// parameters file ("parameters", "parameters-1", ...).
std::map<std::string, std::string> withoutCommandLines(std::map<std::string, std::string> files);

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_COMMAND_LINES_H_
