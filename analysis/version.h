// The version line of the analysis tools, in the form of velmld's:
// "velmplot version 1.2.1.3". Their version is that of the velm release
// whose result files they read, so it is made from velm's own numbers.
#ifndef ANALYSIS_VERSION_H_
#define ANALYSIS_VERSION_H_

#include <string>

#include "common/version.h"

namespace analysis {

inline std::string versionLine(const std::string& program) {
  return program + " version " + std::to_string(velm::kVersionMajor) + "." +
         std::to_string(velm::kVersionMinor) + velm::kVersionSuffix + "\n";
}

}  // namespace analysis

#endif  // ANALYSIS_VERSION_H_
