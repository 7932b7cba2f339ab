#include "results/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace velm {

namespace {

// Below this magnitude the value in millionths fits a 64-bit integer.
constexpr double kFastLimit = 1e12;

void appendWithPrintf(std::string& out, float value) {
  char text[64];
  int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  if (length >= static_cast<int>(sizeof text)) {
    // Magnitudes near FLT_MAX print 39 digits before the point at most, so
    // this is only a guard.
    std::string wide(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(wide.data(), wide.size(), "%f", static_cast<double>(value));
    wide.resize(static_cast<size_t>(length));
    out += wide;
    return;
  }
  out.append(text, static_cast<size_t>(length));
}

void appendUnsigned(std::string& out, uint64_t value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

void appendFixed(std::string& out, float value) {
  double magnitude = std::fabs(static_cast<double>(value));
  if (!(magnitude < kFastLimit)) {  // also infinities and NaN
    appendWithPrintf(out, value);
    return;
  }
  if (std::signbit(value)) out += '-';
  // Exact: a float's 24-bit significand times 10^6 = 2^6 * 15625 needs at
  // most 44 bits. Rounding the exact product to an integer in the default
  // rounding mode (nearest, ties to even) is what printf does with the
  // exact decimal expansion.
  auto millionths = static_cast<uint64_t>(std::nearbyint(magnitude * 1e6));
  appendUnsigned(out, millionths / 1000000);
  char fraction[7] = {'.', '0', '0', '0', '0', '0', '0'};
  uint64_t rest = millionths % 1000000;
  for (int i = 6; i >= 1; --i) {
    fraction[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  out.append(fraction, sizeof fraction);
}

void appendInteger(std::string& out, long value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace velm
