/*
 * Recognises the two-line label of a repetition and turns its values into table cells. Both lines
 * are split into words and paired by position, and a pair that fails a test yields nothing. The
 * names gathered by add() fix the column order that cells() follows.
 */
#include "velmcsv/stepping_columns.h"

#include <algorithm>
#include <cctype>

#include "velmcsv/text_fields.h"

namespace velmcsv {
namespace {

bool isParameterName(const std::string& word) {
  // The cast is needed because std::isalpha is undefined for negative char values.
  if (word.empty() || !std::isalpha(static_cast<unsigned char>(word[0]))) return false;
  return std::all_of(word.begin(), word.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

std::optional<SteppingValues> readSteppingLabel(const std::string& names,
                                                const std::string& values) {
  std::vector<std::string> nameWords = splitWords(names);
  std::vector<std::string> valueWords = splitWords(values);
  if (nameWords.empty() || nameWords.size() != valueWords.size()) return std::nullopt;
  if (!std::all_of(nameWords.begin(), nameWords.end(), isParameterName)) return std::nullopt;
  if (!std::all_of(valueWords.begin(), valueWords.end(),
                   [](const std::string& word) { return isRealNumber(word); })) {
    return std::nullopt;
  }
  SteppingValues label;
  // "A B" over "0.1 0.06" gives A = 0.1 and B = 0.06; a name listed twice keeps its last value.
  for (size_t i = 0; i < nameWords.size(); ++i) label[nameWords[i]] = valueWords[i];
  return label;
}

void SteppingColumns::add(const std::string& namesLine) {
  for (const std::string& name : splitWords(namesLine)) {
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
  }
}

std::vector<std::string> SteppingColumns::cells(const SteppingValues& values) const {
  std::vector<std::string> cells;
  for (const std::string& name : names_) {
    auto it = values.find(name);
    cells.push_back(it == values.end() ? "" : it->second);
  }
  return cells;
}

}  // namespace velmcsv
