#include "results/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace velm {
namespace {

std::string printfFixed(float value) {
  char text[128];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

std::string fastFixed(float value) {
  std::string out = "x";  // appends, never replaces
  appendFixed(out, value);
  return out.substr(1);
}

float fromBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(AppendFixed, MatchesPrintfOnChosenValues) {
  const float values[] = {
      0.0f, -0.0f, 1.0f, -1.0f, 0.02f, 0.5f, 0.999999f, 0.9999995f, 1e-7f, -1e-7f,
      -4e-7f,         // rounds to zero but keeps its sign
      0.0078125f,     // 7812.5 millionths exactly: the tie goes down to even
      0.0234375f,     // 23437.5 millionths: the tie goes up to even
      2.5e-6f, 123.456789f, -999.9999f, 16777216.0f, 1e11f, 9.99999e11f,
      1e12f, 3.4e38f, -3.4e38f, std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
  };
  for (float value : values) EXPECT_EQ(fastFixed(value), printfFixed(value)) << value;
}

TEST(AppendFixed, MatchesPrintfOnEveryTieBetweenMillionthsInTheUnitRange) {
  // k/128 is 7812.5 * k millionths: an exact tie for every odd k.
  for (int k = -256; k <= 256; ++k) {
    float value = static_cast<float>(k) / 128.0f;
    ASSERT_EQ(fastFixed(value), printfFixed(value)) << value;
  }
}

TEST(AppendFixed, MatchesPrintfOnRandomBitPatterns) {
  std::mt19937 generator(20240101);
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    float value = fromBits(bits(generator));
    ASSERT_EQ(fastFixed(value), printfFixed(value)) << value;
  }
  // Activations lie mostly in [-1, 1]: sample that range densely too.
  std::uniform_real_distribution<float> activation(-1.0f, 1.0f);
  for (int i = 0; i < 200000; ++i) {
    float value = activation(generator);
    ASSERT_EQ(fastFixed(value), printfFixed(value)) << value;
  }
}

TEST(AppendInteger, MatchesPrintf) {
  for (long value : {0L, 7L, -1L, 1234567L, -2147483648L, 9223372036854775807L}) {
    std::string out;
    appendInteger(out, value);
    EXPECT_EQ(out, std::to_string(value));
  }
}

}  // namespace
}  // namespace velm
