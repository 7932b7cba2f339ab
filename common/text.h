// Small text helpers: case-insensitive comparison, number syntax tests.
#ifndef VELM_COMMON_TEXT_H_
#define VELM_COMMON_TEXT_H_

#include <string>
#include <string_view>

namespace velm {

// Equal length and equal characters when letter case is ignored (C locale).
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// The text with every letter in lower case (C locale).
std::string toLower(std::string_view text);

// True when `text` is a plain decimal integer: an optional sign and digits.
bool isInteger(std::string_view text);

// `text` as a message shows it: printable characters as they are, every
// other byte (a NUL, a control character, each byte of a UTF-8 character)
// as \xNN, so that a message is neither cut short nor garbled.
std::string printableText(std::string_view text);
// isInteger, and the value fits in 32 bits (-2147483648 to 2147483647): a
// count or limit beyond that is refused, not capped.
bool isInt32(std::string_view text);

// True when `text` is a plain decimal real: an optional sign, digits with an
// optional fraction (".5" and "5." included), and an optional exponent.
// Hexadecimal, infinity and not-a-number are refused.
bool isReal(std::string_view text);

}  // namespace velm

#endif  // VELM_COMMON_TEXT_H_
