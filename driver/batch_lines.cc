#include "driver/batch_lines.h"

#include "common/data_line.h"

namespace velm {

bool StreamLines::next(std::string& line) {
  if (!readDataLine(input_, line, "#")) return false;
  ++count_;
  if (kept_ != nullptr) kept_->push_back(line);
  return true;
}

bool ListedLines::next(std::string& line) {
  if (position_ >= lines_.size()) return false;
  line = lines_[position_++];
  return true;
}

}  // namespace velm
