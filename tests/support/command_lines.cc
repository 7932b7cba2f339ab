/*
 * Copies a text line by line, leaving out the lines that start with the command prefix, and
 * applies this to files whose names begin with "parameters".
 */
#include "tests/support/command_lines.h"

namespace velm::testing {

std::string withoutCommandLine(const std::string& text) {
  std::string kept;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    // Takes in the line feed, so a dropped line leaves no blank one behind.
    end = end == std::string::npos ? text.size() : end + 1;
    if (text.compare(start, 11, "# Command: ") != 0) kept.append(text, start, end - start);
    start = end;
  }
  return kept;
}

std::map<std::string, std::string> withoutCommandLines(std::map<std::string, std::string> files) {
  for (auto& [name, text] : files) {
    if (name.rfind("parameters", 0) == 0) text = withoutCommandLine(text);
  }
  return files;
}

}  // namespace velm::testing
