// File status and content helpers.
#ifndef VELM_COMMON_FILES_H_
#define VELM_COMMON_FILES_H_

#include <optional>
#include <string>

namespace velm {

// True when a status query of `path` succeeds, false when it fails because the
// path does not exist. Any other failure raises "Error with file %s: %s".
bool fileExists(const std::string& path);

// True when `path` names a directory (symbolic links followed); false when it
// names anything else or nothing.
bool isDirectory(const std::string& path);

// The whole content of the file at `path`, or nothing when it cannot be
// opened (errno then tells why).
std::optional<std::string> fileText(const std::string& path);

}  // namespace velm

#endif  // VELM_COMMON_FILES_H_
