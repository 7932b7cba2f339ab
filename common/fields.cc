#include "common/fields.h"

#include <array>

namespace velm {

namespace {

// The characters of kFieldSeparators by byte, for the test splitFieldsInto
// makes of every character of the large language files.
constexpr std::array<bool, 256> kIsFieldSeparator = [] {
  std::array<bool, 256> table{};
  for (char c : kFieldSeparators) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool isFieldSeparator(char c) { return kIsFieldSeparator[static_cast<unsigned char>(c)]; }

// Calls field(view) for every field of `text`, in order: the runs of
// characters for which isSeparator is false. One pass with a table of the
// separators, since a search of the separators per character is what would
// make a long file slow.
template <typename IsSeparator, typename Field>
inline void forEachField(std::string_view text, IsSeparator isSeparator, Field field) {
  const char* p = text.data();
  const char* end = p + text.size();
  for (;;) {
    while (p < end && isSeparator(*p)) ++p;
    if (p == end) return;
    const char* start = p;
    while (p < end && !isSeparator(*p)) ++p;
    field(std::string_view(start, p - start));
  }
}

}  // namespace

std::vector<std::string> splitFields(std::string_view text, std::string_view separators) {
  std::array<bool, 256> table{};
  for (char c : separators) table[static_cast<unsigned char>(c)] = true;
  std::vector<std::string> fields;
  forEachField(
      text, [&](char c) { return table[static_cast<unsigned char>(c)]; },
      [&](std::string_view field) { fields.emplace_back(field); });
  return fields;
}

size_t splitFieldsInto(std::string_view text, std::string_view* fields, size_t capacity) {
  size_t count = 0;
  forEachField(text, isFieldSeparator, [&](std::string_view field) {
    if (count < capacity) fields[count] = field;
    ++count;
  });
  return count;
}

}  // namespace velm
