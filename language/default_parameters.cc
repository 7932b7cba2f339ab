// The default.parameters file: the language's starting value of every
// parameter, stored under the lower-cased name as written.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "common/data_line.h"
#include "common/error.h"
#include "common/fields.h"
#include "common/format.h"
#include "common/text.h"
#include "language/language.h"
#include "language/real_field.h"
#include "parameters/parameters.h"

namespace velm {

void Language::readDefaultParameterValues(const std::string& directory) {
  if (!defaultParameterValues_.empty())
    throw Error("Language::readDefaultParameterValues() called multiple times");

  std::string path = directory + "/default.parameters";
  std::ifstream in(path);
  if (!in)
    throw Error(formatMessage("Cannot read language default.parameters file '%s': %s",
                              path.c_str(), std::strerror(errno)));
  std::map<std::string, float> values;
  std::string line;
  while (readDataLine(in, line, "#")) {
    std::vector<std::string> fields = splitFields(line, kFieldSeparators);
    if (fields.size() != 2)
      throw Error(formatMessage(
          "Incorrect number of fields in language default.parameters file at line: %s",
          line.c_str()));
    if (!Parameters::exists(fields[0]))
      throw Error(formatMessage(
          "Invalid parameter name in language default.parameters file at line: %s",
          line.c_str()));
    // A trailing "*" marks a value and is dropped; "*" alone reads as 0.
    std::string text = fields[1];
    if (text.back() == '*') text.pop_back();
    float value = 0.0f;
    if (!text.empty() && !readRealField(text, value))
      throw Error(formatMessage(
          "Error parsing value field in language default.parameters file at line: %s",
          line.c_str()));
    std::string name = toLower(fields[0]);
    auto [stored, inserted] = values.emplace(name, value);
    if (!inserted && stored->second != value)
      throw Error(formatMessage(
          "Multiple default values specified for %s in language default.parameters file",
          name.c_str()));
  }
  defaultParameterValues_ = std::move(values);
}

float Language::defaultParameterValue(std::string_view name) const {
  std::string lowerName = toLower(name);
  if (!Parameters::exists(lowerName))
    throw Error(formatMessage("%s: no such parameter", std::string(name).c_str()));
  auto found = defaultParameterValues_.find(lowerName);
  return found == defaultParameterValues_.end() ? 0.0f : found->second;
}

}  // namespace velm
