/*
 * Builds a language by running the file readers in a fixed order, then answers lookups on what
 * they stored. Each property line goes through storeProperty, which turns three known keys into
 * typed settings and keeps the rest as text for property(). The readers throw on the first fault,
 * and since they run inside the constructor, a failed load leaves no object at all.
 */
#include "language/language.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "common/data_line.h"
#include "common/error.h"
#include "common/fields.h"
#include "common/format.h"
#include "common/text.h"

namespace velm {

Language::Language(const std::string& directory) : directory_(directory) {
  // Both tables have no initial value of their own. They must hold -1 before the readers run,
  // because these fill in only the characters they find and 0 would mean the blank.
  letterIndexOf_.fill(-1);
  phonemeIndexOf_.fill(-1);
  readPropertiesFile(directory);
  readDefaultParameterValues(directory);
  readLettersFile(directory);
  readPhonemesFile(directory);
  readAdaptationsFile(directory);
}

Language::~Language() = default;

bool Language::isVowelLetter(char c) const {
  return vowelLetters_.find(c) != std::string::npos;
}

bool Language::isVowelPhoneme(char c) const {
  return vowelPhonemes_.find(c) != std::string::npos;
}

std::string Language::property(std::string_view key) const {
  std::string lowerKey = toLower(key);
  auto found = properties_.find(lowerKey);
  // The fallback applies only when "name" itself was not stored, so a "name" line wins over an
  // "id" line wherever the two stand.
  if (found == properties_.end() && lowerKey == "name") found = properties_.find("id");
  return found == properties_.end() ? "Unknown" : found->second;
}

SemanticLink Language::semanticLink(int number) const {
  // The sign is tested first, because a negative number cast to size_t would become a very large
  // one.
  if (number < 0 || static_cast<size_t>(number) >= links_.size())
    throw Error("link number out-of-bounds for Semantics lateral link");
  return links_[number];
}

// Each line is key=value, split at "=" only, so blanks around "=" belong to
// the key or the value.
void Language::readPropertiesFile(const std::string& directory) {
  std::string path = directory + "/properties";
  std::ifstream in(path);
  if (!in)
    throw Error(formatMessage("Cannot read language properties file '%s': %s", path.c_str(),
                              std::strerror(errno)));
  std::string line;
  while (readDataLine(in, line, "#")) {
    std::vector<std::string> fields = splitFields(line, "=");
    // Exactly one "=" is expected to yield two fields, so a value cannot itself contain "=".
    if (fields.size() != 2)
      throw Error(formatMessage("Malformed line in language properties file: %s", line.c_str()));
    storeProperty(fields[0], fields[1]);
  }
}

void Language::storeProperty(const std::string& key, const std::string& value) {
  // For the two unit counts a later line overwrites an earlier one, unlike the text properties
  // below.
  if (equalsIgnoreCase(key, "defaultnumorthanalysisunits")) {
    defaultOrthographicAnalysisUnits_ = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
  } else if (equalsIgnoreCase(key, "defaultnumphonemeunits")) {
    defaultPhonemeUnits_ = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
  } else if (equalsIgnoreCase(key, "allowdeletinggpcoutputrules")) {
    // Can only switch the setting on; any other value leaves it as it is.
    if (equalsIgnoreCase(value, "yes") || equalsIgnoreCase(value, "true"))
      allowDeletingGPCOutputRules_ = true;
  } else {
    properties_.emplace(toLower(key), value);  // the first value of a key stays
  }
}

}  // namespace velm
