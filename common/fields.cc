#include "common/fields.h"

namespace velm {

std::vector<std::string> splitFields(std::string_view text, std::string_view separators) {
  std::vector<std::string> fields;
  size_t start = text.find_first_not_of(separators);
  while (start != std::string_view::npos) {
    size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    fields.emplace_back(text.substr(start, end - start));
    start = text.find_first_not_of(separators, end);
  }
  return fields;
}

}  // namespace velm
