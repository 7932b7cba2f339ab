// The version line of the analysis tools, in the form of velmld's:
// "velmplot version 1.2.1.3". Their version is that of the velm release
// whose result files they read.
#ifndef ANALYSIS_VERSION_H_
#define ANALYSIS_VERSION_H_

#include <string>

namespace analysis {

inline constexpr const char* kVersion = "1.2.1.3";

inline std::string versionLine(const std::string& program) {
  return program + " version " + kVersion + "\n";
}

}  // namespace analysis

#endif  // ANALYSIS_VERSION_H_
