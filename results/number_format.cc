#include "results/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace velm {

namespace {

// "00" to "99", each two characters.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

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

}  // namespace

char* writeFixed(char* out, float value) {
  double magnitude = std::fabs(static_cast<double>(value));
  if (!(magnitude < kFastLimit)) return nullptr;  // also infinities and NaN
  if (std::signbit(value)) *out++ = '-';
  // Exact: a float's 24-bit significand times 10^6 = 2^6 * 15625 needs at
  // most 44 bits. Rounding the exact product to an integer in the default
  // rounding mode (nearest, ties to even) is what printf does with the
  // exact decimal expansion.
  auto millionths = static_cast<uint64_t>(std::nearbyint(magnitude * 1e6));
  out = std::to_chars(out, out + 13, millionths / 1000000).ptr;
  // The six decimals two at a time.
  const auto rest = static_cast<uint32_t>(millionths % 1000000);
  out[0] = '.';
  out[1] = kDigitPairs[2 * (rest / 10000)];
  out[2] = kDigitPairs[2 * (rest / 10000) + 1];
  out[3] = kDigitPairs[2 * (rest / 100 % 100)];
  out[4] = kDigitPairs[2 * (rest / 100 % 100) + 1];
  out[5] = kDigitPairs[2 * (rest % 100)];
  out[6] = kDigitPairs[2 * (rest % 100) + 1];
  return out + 7;
}

void appendFixed(std::string& out, float value) {
  char text[kFixedRoom];
  if (char* end = writeFixed(text, value))
    out.append(text, end);
  else
    appendWithPrintf(out, value);
}

void appendInteger(std::string& out, long value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace velm
