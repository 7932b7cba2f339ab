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

}  // namespace

// One pass over the line with a table of the separators: a search of the
// separators per character is what would make a long file slow.
void splitFieldViews(std::string_view text, std::vector<std::string_view>& fields,
                     std::string_view separators) {
  std::array<bool, 256> isSeparator{};
  for (char c : separators) isSeparator[static_cast<unsigned char>(c)] = true;
  auto separatorAt = [&](size_t i) { return isSeparator[static_cast<unsigned char>(text[i])]; };
  fields.clear();
  size_t i = 0;
  for (;;) {
    while (i < text.size() && separatorAt(i)) ++i;
    if (i == text.size()) return;
    size_t start = i;
    while (i < text.size() && !separatorAt(i)) ++i;
    fields.push_back(text.substr(start, i - start));
  }
}

std::vector<std::string> splitFields(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> views;
  splitFieldViews(text, views, separators);
  return std::vector<std::string>(views.begin(), views.end());
}

size_t splitFieldsInto(std::string_view text, std::string_view* fields, size_t capacity) {
  size_t count = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  for (;;) {
    while (p < end && isFieldSeparator(*p)) ++p;
    if (p == end) return count;
    const char* start = p;
    while (p < end && !isFieldSeparator(*p)) ++p;
    if (count < capacity) fields[count] = std::string_view(start, p - start);
    ++count;
  }
}

}  // namespace velm
