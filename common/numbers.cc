#include "common/numbers.h"

#include <cstdlib>
#include <limits>

namespace velm {

int32_t toInt32(const std::string& text) {
  // strtoll saturates at the ends of its own range, which covers int32_t.
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

float toFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

}  // namespace velm
