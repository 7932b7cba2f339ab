/*
 * Hands out data lines one at a time, from a stream or a list, through the same next() call.
 */
#include "driver/batch_lines.h"

#include "common/data_line.h"
#include "common/format.h"

namespace velm {

bool StreamLines::next(std::string& line) {
  if (!readDataLine(input_, line, "#", &position_)) return false;
  if (position_.overlong) {
    throw BatchLineError(formatMessage("%s, line %ld: the line is longer than %zu characters",
                                       name_.c_str(), position_.line, kMaxDataLineLength));
  }
  // Reached only after the length check, so an overlong line is neither counted nor kept.
  ++count_;
  if (kept_ != nullptr) kept_->push_back(line);
  if (numbers_ != nullptr) numbers_->push_back(position_.line);
  return true;
}

bool ListedLines::next(std::string& line) {
  if (position_ >= lines_.size()) return false;
  line = lines_[position_++];
  return true;
}

}  // namespace velm
