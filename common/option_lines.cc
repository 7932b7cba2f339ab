#include "common/option_lines.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "common/data_line.h"
#include "common/error.h"
#include "common/fields.h"
#include "common/format.h"

namespace velm {

namespace {

[[noreturn]] void cannotOpen(const std::string& path, int error) {
  throw Error(formatMessage("Cannot open %s: %s", path.c_str(), std::strerror(error)));
}

}  // namespace

// A directory is refused as it would be on opening it for writing; reading
// one would just see no lines. /dev/zero would be read for ever, a FIFO may
// never end.
OptionFileId identifyOptionFile(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) cannotOpen(path, errno);
  if (S_ISDIR(status.st_mode)) cannotOpen(path, EISDIR);
  if (!S_ISREG(status.st_mode)) {
    throw Error(formatMessage("Cannot read options from %s: it is not a regular file",
                              path.c_str()));
  }
  return {static_cast<unsigned long long>(status.st_dev),
          static_cast<unsigned long long>(status.st_ino)};
}

void readOptionLines(const std::string& path, const OptionLineReader& takeLine) {
  identifyOptionFile(path);
  errno = 0;
  std::ifstream in(path);
  if (!in) cannotOpen(path, errno != 0 ? errno : EACCES);
  std::string line;
  while (readDataLine(in, line, "#")) {
    std::vector<std::string> fields = splitFields(line);
    // A line of separators alone holds no option.
    if (!fields.empty()) takeLine(fields);
  }
}

}  // namespace velm
