/*
 * Splits lines into fields or words and tests text for numbers; the functions keep no state and
 * report a mismatch by false or an empty string.
 */
#include "velmcsv/text_fields.h"

#include <charconv>

namespace velmcsv {

std::vector<std::string> splitAtSpaces(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    size_t space = line.find(' ');
    // At the last field space is npos, and substr then takes the rest; an empty line gives one
    // empty field.
    fields.emplace_back(line.substr(0, space));
    if (space == std::string_view::npos) return fields;
    line.remove_prefix(space + 1);
  }
}

std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    size_t begin = line.find_first_not_of(" \t", i);
    if (begin == std::string_view::npos) break;
    size_t end = line.find_first_of(" \t", begin);
    if (end == std::string_view::npos) end = line.size();
    words.emplace_back(line.substr(begin, end - begin));
    i = end;
  }
  return words;
}

bool isWholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isRealNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes a minus sign itself, so the second test is what refuses "--3". A number
  // beyond the range of double still counts, as its text is well formed.
  return !text.empty() && text.front() != '-' && end == text.data() + text.size() &&
         (error == std::errc() || error == std::errc::result_out_of_range);
}

std::string digitsAfter(std::string_view text, std::string_view prefix) {
  // Text equal to the prefix has no digits and gives "" too.
  if (text.size() <= prefix.size() || text.substr(0, prefix.size()) != prefix) return "";
  std::string_view digits = text.substr(prefix.size());
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return "";
  return std::string(digits);
}

}  // namespace velmcsv
