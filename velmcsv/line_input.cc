/*
 * Reads a stream line by line and counts the lines, so that errors can name the place.
 */
#include "velmcsv/line_input.h"

#include <utility>

#include "velmcsv/error.h"

namespace velmcsv {

LineInput::LineInput(std::istream& input, std::string name)
    : input_(input), name_(std::move(name)) {}

bool LineInput::next(std::string& line) {
  // getline fails both at the end and on a read error; bad() tells them apart, so a broken read is
  // not taken for a short file.
  if (!std::getline(input_, line)) {
    if (input_.bad()) throw Error(name_ + ": read error");
    return false;
  }
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool LineInput::nextData(std::string& line) {
  while (next(line)) {
    if (!isComment(line) && line.find_first_not_of(" \t") != std::string::npos) return true;
  }
  return false;
}

void LineInput::failAt(int line, const std::string& message) const {
  throw Error(name_ + ":" + std::to_string(line) + ": " + message);
}

}  // namespace velmcsv
