#include "driver/option_file.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "common/error.h"
#include "common/files.h"
#include "common/format.h"
#include "common/option_lines.h"
#include "driver/option_parser.h"

namespace velm {

namespace {

// Marks a file as being read for as long as this object lives, so that a
// file reading itself through -o, directly or through others, is refused
// instead of recursing until the stack runs out, and so are files nested
// deeper than kMaxOptionFileNesting.
class OptionFileGuard {
 public:
  OptionFileGuard(std::vector<OptionFileId>& filesBeingRead, OptionFileId id,
                  const std::string& path)
      : filesBeingRead_(filesBeingRead) {
    for (const OptionFileId& open : filesBeingRead_) {
      if (open == id) {
        throw Error(formatMessage("option file %s includes itself through -o", path.c_str()));
      }
    }
    if (filesBeingRead_.size() >= kMaxOptionFileNesting) {
      throw Error(formatMessage("option file %s is nested more than %zu deep through -o",
                                path.c_str(), kMaxOptionFileNesting));
    }
    filesBeingRead_.push_back(id);
  }
  ~OptionFileGuard() { filesBeingRead_.pop_back(); }
  OptionFileGuard(const OptionFileGuard&) = delete;
  OptionFileGuard& operator=(const OptionFileGuard&) = delete;

 private:
  std::vector<OptionFileId>& filesBeingRead_;
};

void parseOptionLine(const std::vector<std::string>& fields, const std::string& path,
                     OptionParser& parser) {
  if (fields.size() > kMaxOptionFileFields) {
    throw Error(formatMessage("too many arguments on one line in %s", path.c_str()));
  }
  if (fields[0][0] != '-') {
    throw Error(formatMessage("%s: unrecognised option '%s'", path.c_str(), fields[0].c_str()));
  }
  for (size_t position = 0; position < fields.size();) {
    position = parser.parseOption(position, fields);
  }
}

}  // namespace

void readOptionsFile(const std::string& path, OptionParser& parser) {
  OptionFileGuard guard(parser.optionFilesBeingRead(), identifyOptionFile(path), path);
  readOptionLines(path, [&](const std::vector<std::string>& fields) {
    parseOptionLine(fields, path, parser);
  });
}

bool isReadableFile(const std::string& path) {
  std::ifstream in(path);
  return static_cast<bool>(in);
}

std::string defaultsFilePath() {
  const char* home = std::getenv("HOME");
  std::string path = std::string(home != nullptr ? home : "") + "/.velmdefaults";
  return fileExists(path) ? path : std::string();
}

}  // namespace velm
