// readRealField: the whole-field decimal number test of the language files.
#ifndef VELM_LANGUAGE_REAL_FIELD_H_
#define VELM_LANGUAGE_REAL_FIELD_H_

#include <string_view>

namespace velm {

// Stores the single-precision value of `field` and returns true when the
// whole field is a decimal real (sign, digits, fraction, exponent; no
// hexadecimal, infinity or not-a-number); returns false otherwise.
bool readRealField(std::string_view field, float& value);

}  // namespace velm

#endif  // VELM_LANGUAGE_REAL_FIELD_H_
