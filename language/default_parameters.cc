// The default.parameters file: the language's starting value of every
// parameter, stored under the lower-cased name as written.
#include <cerrno>
#include <cstdio>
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

namespace {

// The checks -P makes, naming the file and the line.
void checkDefaultValue(const std::string& path, long line, const std::string& name, float value) {
  // Set by every case that does not return, so the message below has a text for each of the listed
  // results.
  const char* problem = nullptr;
  switch (Parameters::check(name, value)) {
    case ParameterCheck::Valid:
      return;
    case ParameterCheck::NotInteger:
      problem = "must be an integer";
      break;
    case ParameterCheck::Negative:
      problem = "cannot be less than zero";
      break;
    case ParameterCheck::AboveOne:
      problem = "cannot exceed 1.0";
      break;
  }
  throw Error(formatMessage("language default.parameters file '%s', line %ld: the value for %s %s",
                            path.c_str(), line, name.c_str(), problem));
}

// A parameter the file leaves unset starts at 0, which for some (the
// activation rate) makes every run fail without a word: say which.
void warnOfUnsetParameters(const std::string& path, const std::map<std::string, float>& values) {
  // Builds the list for the message: the separator is left out while count is still 0, so two
  // unset names give "first, second" and a count of 2.
  std::string unset;
  int count = 0;
  for (int n = 0; n < kNumParameters; ++n) {
    // The map's keys are lower-cased, so the parameter's own name has to be lowered as well before
    // it is looked up.
    if (values.count(toLower(Parameters::name(n))) != 0) continue;
    unset += (count++ == 0 ? "" : ", ") + std::string(Parameters::name(n));
  }
  if (count == 0) return;
  // Standard output is flushed first so that text printed earlier appears ahead of the warning
  // when both streams go to the same place.
  std::fflush(stdout);
  std::fprintf(stderr,
               "velm: warning: the language's default.parameters file '%s' sets no value for %d "
               "parameter%s, which start%s at 0: %s\n",
               path.c_str(), count, count == 1 ? "" : "s", count == 1 ? "s" : "", unset.c_str());
}

}  // namespace

void Language::readDefaultParameterValues(const std::string& directory) {
  if (!defaultParameterValues_.empty())
    throw Error("Language::readDefaultParameterValues() called multiple times");

  std::string path = directory + "/default.parameters";
  std::ifstream in(path);
  if (!in)
    throw Error(formatMessage("Cannot read language default.parameters file '%s': %s",
                              path.c_str(), std::strerror(errno)));
  // Filled locally and moved into the member at the end, so an error on any line leaves no
  // half-read defaults behind.
  std::map<std::string, float> values;
  std::string line;
  DataLinePosition position;
  while (readDataLine(in, line, "#", &position)) {
    std::vector<std::string> fields = splitFields(line, kFieldSeparators);
    if (fields.size() != 2)
      throw Error(formatMessage(
          "Incorrect number of fields in language default.parameters file at line: %s",
          line.c_str()));
    // An unknown name is an error, not something to skip: a misspelt parameter would otherwise
    // silently keep its 0.
    if (!Parameters::exists(fields[0]))
      throw Error(formatMessage(
          "Invalid parameter name in language default.parameters file at line: %s",
          line.c_str()));
    // A trailing "*" marks a value and is dropped; "*" alone reads as 0.
    std::string text = fields[1];
    if (text.back() == '*') text.pop_back();
    // Preset to 0 because readRealField is not called when only "*" was given. "0.2*" is parsed as
    // "0.2".
    float value = 0.0f;
    if (!text.empty() && !readRealField(text, value))
      throw Error(formatMessage(
          "Error parsing value field in language default.parameters file at line: %s",
          line.c_str()));
    // The name is passed as written, so the message shows the user's own spelling. The range check
    // comes after parsing and also covers the 0 of a lone "*".
    checkDefaultValue(path, position.line, fields[0], value);
    std::string name = toLower(fields[0]);
    // emplace leaves an existing entry alone and returns it, which allows the comparison.
    // Repeating a name with the same value is accepted, in whatever case it is written; 0.5
    // followed by 0.6 is an error.
    auto [stored, inserted] = values.emplace(name, value);
    if (!inserted && stored->second != value)
      throw Error(formatMessage(
          "Multiple default values specified for %s in language default.parameters file",
          name.c_str()));
  }
  defaultParameterValues_ = std::move(values);
  // Must follow the move, since it reads the member and `values` has been emptied into it.
  warnOfUnsetParameters(path, defaultParameterValues_);
}

float Language::defaultParameterValue(std::string_view name) const {
  std::string lowerName = toLower(name);
  // Tested before the lookup to tell two kinds of absence apart: an unknown name throws, while a
  // real parameter the file did not set gives 0.
  if (!Parameters::exists(lowerName))
    throw Error(formatMessage("%s: no such parameter", std::string(name).c_str()));
  auto found = defaultParameterValues_.find(lowerName);
  return found == defaultParameterValues_.end() ? 0.0f : found->second;
}

}  // namespace velm
