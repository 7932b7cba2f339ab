/*
 * Stateless path helpers: two ask stat, which follows symbolic links, and one reads through a
 * stream.
 */
#include "common/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/error.h"
#include "common/format.h"

namespace velm {

bool fileExists(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) return true;
  // A missing parent directory or a dangling link also gives ENOENT; a regular file used as a
  // parent gives ENOTDIR and raises.
  if (errno == ENOENT) return false;
  throw Error(formatMessage("Error with file %s: %s", path.c_str(), std::strerror(errno)));
}

bool isDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<std::string> fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file sets only text's failbit, so the result is an empty string, not nullopt.
  text << in.rdbuf();
  return text.str();
}

}  // namespace velm
