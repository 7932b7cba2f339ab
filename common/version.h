// The program version of velm, printed by the start-up banner and --version
// and written into the headers of the result files.
#ifndef VELM_COMMON_VERSION_H_
#define VELM_COMMON_VERSION_H_

#include <string>

namespace velm {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 2;
inline constexpr const char* kVersionSuffix = ".1.3";

// "VELM-SEM 1.2.1.3": the three values above formatted with "VELM-SEM %d.%d%s".
std::string versionName();

}  // namespace velm

#endif  // VELM_COMMON_VERSION_H_
