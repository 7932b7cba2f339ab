#include "language/real_field.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

#include "common/text.h"

namespace velm {

namespace {

// strtof needs a terminated string; a short field is copied onto the stack.
float parseWithStrtof(std::string_view field) {
  char buffer[64];
  if (field.size() >= sizeof buffer) return std::strtof(std::string(field).c_str(), nullptr);
  field.copy(buffer, field.size());
  buffer[field.size()] = '\0';
  return std::strtof(buffer, nullptr);
}

}  // namespace

// from_chars and strtof both round a decimal to the nearest float, so they
// agree wherever from_chars succeeds; strtof takes what from_chars refuses
// (a leading "+", a value beyond the float range), giving the value it
// always gave there.
bool readRealField(std::string_view field, float& value) {
  if (!isReal(field)) return false;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size()) value = parseWithStrtof(field);
  return true;
}

}  // namespace velm
