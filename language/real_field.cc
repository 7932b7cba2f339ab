#include "language/real_field.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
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

// A plain decimal (an optional "-", digits, an optional fraction) whose
// digits make an integer M of at most 2^24, with k <= 10 of them after the
// point: M and 10^k are then floats exactly, so the one rounding of the
// division M / 10^k is the correct rounding of the decimal, the value
// strtof gives. Returns false, storing nothing, for any other field. The
// language files' frequencies and strengths are nearly all of this form.
bool readPlainDecimal(std::string_view field, float& value) {
  // Only where a float division rounds once, to single precision.
  if constexpr (FLT_EVAL_METHOD != 0) return false;
  static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                           1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  constexpr uint32_t kLargestMantissa = 1u << 24;
  const char* p = field.data();
  const char* end = p + field.size();
  const bool negative = p < end && *p == '-';
  p += negative;
  uint32_t mantissa = 0;
  int digits = 0;
  int fractionDigits = 0;
  bool point = false;
  for (; p < end; ++p) {
    if (*p == '.' && !point) {
      point = true;
      continue;
    }
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9 || mantissa > kLargestMantissa) return false;
    mantissa = mantissa * 10 + digit;
    ++digits;
    fractionDigits += point;
  }
  if (digits == 0 || mantissa > kLargestMantissa || fractionDigits > 10) return false;
  const float magnitude = static_cast<float>(mantissa) / kPowersOfTen[fractionDigits];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

// from_chars and strtof both round a decimal to the nearest float, so they
// agree wherever from_chars succeeds; strtof takes what from_chars refuses
// (a leading "+", a value beyond the float range), giving the value it
// always gave there.
bool readRealField(std::string_view field, float& value) {
  if (readPlainDecimal(field, value)) return true;
  if (!isReal(field)) return false;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size()) value = parseWithStrtof(field);
  return true;
}

}  // namespace velm
