// printUsage: the help text of -h, -H and --help.
#ifndef VELM_DRIVER_USAGE_H_
#define VELM_DRIVER_USAGE_H_

#include <string>
#include <string_view>

namespace velm {

// The usage text with every "%s" replaced by `programName`.
std::string usageText(std::string_view programName);

// Writes usageText(programName) to standard output.
void printUsage(std::string_view programName);

}  // namespace velm

#endif  // VELM_DRIVER_USAGE_H_
