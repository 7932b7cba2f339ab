// Decimal conversion of texts that passed isInteger or isReal (common/text.h).
#ifndef VELM_COMMON_NUMBERS_H_
#define VELM_COMMON_NUMBERS_H_

#include <cstdint>
#include <string>

namespace velm {

// The value of a decimal integer text; values beyond the 32-bit range become
// the nearest end of the range.
int32_t toInt32(const std::string& text);

// The value of a decimal real text, rounded to single precision as the C
// library's strtof does (overflow gives an infinity, underflow 0).
float toFloat(const std::string& text);

}  // namespace velm

#endif  // VELM_COMMON_NUMBERS_H_
