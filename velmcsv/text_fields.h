// Splitting and number tests for the lines of velm's result files.
#ifndef VELMCSV_TEXT_FIELDS_H_
#define VELMCSV_TEXT_FIELDS_H_

#include <string>
#include <string_view>
#include <vector>

namespace velmcsv {

// Splits at every single space, so that an empty field (an empty
// pronunciation between two spaces) keeps its place.
std::vector<std::string> splitAtSpaces(std::string_view line);
// Splits at runs of blanks and tabs; no field is empty.
std::vector<std::string> splitWords(std::string_view line);

// Digits only, with an optional leading "-".
bool isWholeNumber(std::string_view text);
// A real number as printf writes it ("0.250000", "1e-05", "-3", "nan").
bool isRealNumber(std::string_view text);
// The text after `prefix` when it is digits only, else empty.
std::string digitsAfter(std::string_view text, std::string_view prefix);

}  // namespace velmcsv

#endif  // VELMCSV_TEXT_FIELDS_H_
