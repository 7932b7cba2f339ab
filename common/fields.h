// splitFields, splitFieldsInto: the field splitter shared by the parsers of velm's input files.
#ifndef VELM_COMMON_FIELDS_H_
#define VELM_COMMON_FIELDS_H_

#include <string>
#include <string_view>
#include <vector>

namespace velm {

// The separators of option files, batch lines, parameters files and most
// language files: blank, colon, comma and tab.
inline constexpr std::string_view kFieldSeparators = " :,\t";

// Splits `text` at any character of `separators`. Runs of separators count as
// one, so no field is empty.
std::vector<std::string> splitFields(std::string_view text,
                                     std::string_view separators = kFieldSeparators);

// The fields of `text` at kFieldSeparators, as splitFields finds them: the
// first `capacity` go into `fields` as views into `text`; returns how many
// `text` holds, those beyond `capacity` included. For the large language
// files, whose lines have a fixed number of fields.
size_t splitFieldsInto(std::string_view text, std::string_view* fields, size_t capacity);

}  // namespace velm

#endif  // VELM_COMMON_FIELDS_H_
