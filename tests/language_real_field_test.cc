// readRealField parses with from_chars where it can and strtof where it
// cannot; every value it stores must be bit for bit the value strtof gives,
// since the language files' numbers feed every result.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "language/real_field.h"

namespace velm {
namespace {

uint32_t bitsOf(float value) { return std::bit_cast<uint32_t>(value); }

void expectAsStrtof(const std::string& text) {
  float value = 12345.0f;
  ASSERT_TRUE(readRealField(text, value)) << text;
  EXPECT_EQ(bitsOf(value), bitsOf(std::strtof(text.c_str(), nullptr))) << text;
}

TEST(ReadRealField, StoresTheValueStrtofGives) {
  for (const char* text :
       {"0", "-0", "+0", "0.3", "+1.5", "-2.25", ".5", "5.", "1e3", "1E+3", "2.5e-3", "007",
        // Beyond the float range, below its smallest normal and denormal,
        // and halfway cases between neighbouring floats.
        "3.4028235e38", "3.4028236e38", "1e39", "-1e39", "1e-38", "1e-40", "1e-46", "1e-50",
        "16777217", "16777219", "0.100000001490116119384765625",
        "0.1000000000000000055511151231257827021181583404541015625",
        // Longer than any stack copy.
        "0.0000000000000000000000000000000000000000000000000000000000000000000000000001234"}) {
    expectAsStrtof(text);
  }
}

TEST(ReadRealField, AgreesWithStrtofOnRandomDecimals) {
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 12);
  std::uniform_int_distribution<int> exponent(-50, 45);
  for (int n = 0; n < 20000; ++n) {
    std::string text = n % 3 == 0 ? "-" : "";
    for (int i = length(random); i > 0; --i) text.push_back(static_cast<char>('0' + digit(random)));
    text.push_back('.');
    for (int i = length(random); i > 0; --i) text.push_back(static_cast<char>('0' + digit(random)));
    if (n % 2 == 0) {
      text.push_back('e');
      text += std::to_string(exponent(random));
    }
    expectAsStrtof(text);
  }
}

// Plain decimals of few digits, as the vocabulary and semantics files hold,
// take the division path: around its limits (2^24, ten fraction digits),
// and at random with every place of the point.
TEST(ReadRealField, PlainDecimalsAgreeWithStrtof) {
  for (const char* text :
       {"16777216", "16777217", "1677721.6", "1677721.7", "0.16777216", "0.0000000001",
        "0.00000000001", "9999999999", "-0.0", "000000000000000000000000.5", "20415.27",
        "0.10", "-0.2", "1.0000000000", "1.00000000000", "3.", "-.25", "8388609.5"}) {
    expectAsStrtof(text);
  }
  std::mt19937 random(17);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 9);
  for (int n = 0; n < 100000; ++n) {
    std::string text = n % 4 == 0 ? "-" : "";
    const int digits = length(random);
    const int point = std::uniform_int_distribution<int>(0, digits)(random);
    for (int i = 0; i < digits; ++i) {
      if (i == point) text.push_back('.');
      text.push_back(static_cast<char>('0' + digit(random)));
    }
    expectAsStrtof(text);
  }
}

TEST(ReadRealField, RefusesWhatIsNotADecimalReal) {
  for (const char* text : {"", "-", ".", "-.", "e5", "1e", "0x1p3", "inf", "nan", "1.5f", "1,5",
                           " 1", "1..5", "1.5.", "--1", "1-"}) {
    float value = 7.0f;
    EXPECT_FALSE(readRealField(text, value)) << text;
    EXPECT_EQ(value, 7.0f) << text;
  }
}

}  // namespace
}  // namespace velm
