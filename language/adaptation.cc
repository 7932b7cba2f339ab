// Input adaptation: the adaptations file and the rewriting of typed or
// vocabulary letter strings into the language's own letters.
#include <cctype>
#include <fstream>

#include "common/data_line.h"
#include "common/error.h"
#include "common/fields.h"
#include "common/format.h"
#include "language/language.h"

namespace velm {

// The file is optional: one that cannot be opened means no adaptations.
void Language::readAdaptationsFile(const std::string& directory) {
  std::ifstream in(directory + "/adaptations");
  if (!in) return;
  std::string line;
  while (readDataLine(in, line, "#")) {
    std::vector<std::string> fields = splitFields(line, kFieldSeparators);
    if (fields.size() != 2)
      throw Error(formatMessage("Incorrect number of fields for language adaptation: %s",
                                line.c_str()));
    adaptations_.emplace_back(fields[0], fields[1][0]);
  }
}

std::string Language::adapt(std::string_view text) const {
  std::string result;
  adaptInto(text, result);
  return result;
}

void Language::adaptInto(std::string_view text, std::string& result) const {
  if (adaptations_.empty()) {
    result.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) result[i] = normaliseLetter(text[i]);
    return;
  }
  result.clear();
  size_t p = 0;
  while (p < text.size()) {
    bool matched = false;
    for (const auto& [source, target] : adaptations_) {
      if (text.compare(p, source.size(), source) == 0) {  // a longer source never matches
        result.push_back(target);
        p += source.size();
        matched = true;
        break;
      }
    }
    if (!matched) result.push_back(normaliseLetter(text[p++]));
  }
}

char Language::normaliseLetter(char c) const {
  if (letterIndex(c) != -1) return c;
  unsigned char u = static_cast<unsigned char>(c);
  char other = c;
  if (std::isupper(u))
    other = static_cast<char>(std::tolower(u));
  else if (std::islower(u))
    other = static_cast<char>(std::toupper(u));
  return letterIndex(other) != -1 ? other : c;
}

}  // namespace velm
