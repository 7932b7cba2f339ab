/*
 * Writes the float as its shortest round-trip decimal text and parses that text as a double.
 */
#include "velmview/json_number.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace velmview {

double jsonNumber(float value) {
  char text[64];
  // to_chars writes no terminator; one byte is held back for it.
  auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
  (void)error;  // 64 characters hold every float
  *end = '\0';
  return std::strtod(text, nullptr);
}

}  // namespace velmview
