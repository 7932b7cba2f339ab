#include "driver/parameters_file.h"

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ios>
#include <vector>

#include "common/data_line.h"
#include "common/error.h"
#include "common/fields.h"
#include "common/files.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/text.h"
#include "driver/output_files.h"
#include "network/model.h"
#include "parameters/parameters.h"
#include "results/output_file.h"

namespace velm {

namespace {

// The sections of a written file: heading and the first parameter number of
// each; a section runs up to the next one's first number.
struct Section {
  const char* heading;
  int first;
};

constexpr Section kSections[] = {
    {"# General Parameters\n", param::ActivationRate},
    {"\n# Feature Level Parameters\n", param::FeatureLetterExcitation},
    {"\n# Letter Level Parameters\n", param::LetterOrthlexExcitation},
    {"\n# Orthographic Lexicon (Orthlex) Parameters\n", param::OrthlexPhonlexExcitation},
    {"\n# Phonological Lexicon (Phonlex) Parameters\n", param::PhonlexPhonemeExcitation},
    {"\n# Phoneme Level Parameters\n", param::PhonemePhonlexExcitation},
    {"\n# GPC Route Parameters\n", param::GPCPhonemeExcitation},
    {"\n# Semantics Level Parameters\n", param::SemanticsOrthlexExcitation},
};

// The parameters whose line is left out while both the value and the
// language's default are 0.
constexpr param::Number kOmittedAtZero[] = {
    param::LetterNoise, param::LetterDecay, param::LetterThreshold,
    param::OrthlexNoise, param::OrthlexDecay, param::OrthlexThreshold,
    param::PhonlexNoise, param::PhonlexDecay, param::PhonlexThreshold,
    param::PhonemeNoise, param::PhonemeDecay, param::PhonemeThreshold,
    param::GPCRimePhonemeExcitation, param::GPCInputThreshold, param::GPCOutputThreshold,
    param::GPCOnsetThreshold, param::GPCNoise, param::GPCEarlyOnsetProbability,
    param::GPCEarlyLetterProbability,
};

bool isOmittedAtZero(int number) {
  for (param::Number omitted : kOmittedAtZero) {
    if (omitted == number) return true;
  }
  return false;
}

[[noreturn]] void raiseCannotRead(const std::string& path) {
  throw Error(formatMessage("error reading parameters from file %s: %s", path.c_str(),
                            std::strerror(errno)));
}

void checkValue(const std::string& path, const std::string& name, float value) {
  const char* file = path.c_str();
  switch (Parameters::check(name, value)) {
    case ParameterCheck::Valid:
      return;
    case ParameterCheck::NotInteger:
      throw Error(formatMessage("error reading parameters files %s: the value for %s must be an "
                                "integer", file, name.c_str()));
    case ParameterCheck::Negative:
      throw Error(formatMessage("error reading parameters file %s: the value for %s cannot be "
                                "less than zero", file, name.c_str()));
    case ParameterCheck::AboveOne:
      throw Error(formatMessage("error reading parameters file %s: the value for %s cannot "
                                "exceed 1.0", file, name.c_str()));
  }
}

void applyLine(Model& model, const std::string& path, const std::string& line) {
  std::vector<std::string> fields = splitFields(line);
  if (fields.size() != 2) {
    throw Error(formatMessage("malformed line in parameters file %s: %s", path.c_str(),
                              line.c_str()));
  }
  const std::string& name = fields[0];
  if (!Parameters::exists(name)) {
    throw Error(formatMessage("error reading parameters file %s: '%s' is not a valid parameter "
                              "name", path.c_str(), name.c_str()));
  }
  // The "*" a written file puts after a value that is not the language's
  // default is read past, so that a run's own file can be read back.
  std::string number = fields[1];
  if (number.size() > 1 && number.back() == '*') number.pop_back();
  if (!isReal(number)) {
    throw Error(formatMessage("invalid parameter value in parameters file %s: %s", path.c_str(),
                              line.c_str()));
  }
  float value = toFloat(number);
  checkValue(path, name, value);
  model.setParameter(name, value);
}

void appendParameterLine(std::string& text, const Model& model, int number) {
  float value = model.parameterValue(number);
  float languageDefault = model.languageDefault(Parameters::name(number));
  if (value == 0.0f && languageDefault == 0.0f && isOmittedAtZero(number)) return;
  text += formatMessage("%s %g%s\n", Parameters::name(number), static_cast<double>(value),
                        value != languageDefault ? "*" : "");
}

// A stepped parameter's range, before its line (which a parameter left out
// at 0 does not have).
void appendSteppingMarks(std::string& text, const std::vector<SteppingRecord>& stepping,
                         int number) {
  for (const SteppingRecord& record : stepping) {
    if (Parameters::indexOf(record.name) != number) continue;
    text += formatMessage("# %s is stepped from %g to %g in steps of %g\n",
                          Parameters::name(number), static_cast<double>(record.start),
                          static_cast<double>(record.end), static_cast<double>(record.step));
  }
}

[[noreturn]] void raiseCannotWrite(const std::string& path, int error) {
  throw Error(formatMessage("Cannot write parameters file %s: %s", path.c_str(),
                            std::strerror(error)));
}

}  // namespace

void readParametersFile(Model& model, const std::string& path) {
  std::ifstream in(path);
  if (!in.is_open()) raiseCannotRead(path);
  try {
    for (std::string line; readDataLine(in, line, "#");) applyLine(model, path, line);
  } catch (const std::ios_base::failure&) {
    // The stream buffer reports a failed read (a directory, an I/O error).
    raiseCannotRead(path);
  }
  if (in.bad()) raiseCannotRead(path);
}

std::string parametersFileText(const Model& model, RunSeed randomSeed, const RunDescription& run) {
  std::string text = "# VELM Parameters File\n";
  text += formatMessage("# Random seed: %s\n", randomSeed.text().c_str());
  if (!run.command.empty()) text += "# Command: " + run.command + "\n";
  text += "\n";
  constexpr int sectionCount = sizeof kSections / sizeof kSections[0];
  for (int s = 0; s < sectionCount; ++s) {
    text += kSections[s].heading;
    int end = s + 1 < sectionCount ? kSections[s + 1].first : kNumParameters;
    for (int number = kSections[s].first; number < end; ++number) {
      appendSteppingMarks(text, run.stepping, number);
      appendParameterLine(text, model, number);
    }
  }
  text += "\n";
  return text;
}

namespace {

// The values of a file's text: its lines without the comments, which tell
// the run (its seed, its command, the stepped ranges) and the headings.
std::string valuesText(const std::string& text) {
  std::string values;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text[start] != '#') values.append(text, start, end - start);
    start = end;
  }
  return values;
}

// A directory in the way of `path` is reported under the file's own name,
// not under the name of the temporary file beside it.
void checkDirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return;
  struct stat status;
  std::string directory = path.substr(0, slash);
  if (stat(directory.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
    raiseCannotWrite(path, ENOTDIR);
  }
}

// Writes `text` to a new file beside `path` and renames it over `path`, so
// that `path` holds the old file or the whole new one.
void replaceFileWith(const std::string& text, const std::string& path) {
  checkDirectoryOf(path);
  std::string partPath;
  int fd = createUniqueFile(path + ".part", "", false, partPath);
  if (fd < 0) raiseCannotWrite(path, errno);
  // Failures are reported under the name the file is meant to have.
  OutputFile file(fd, path);
  try {
    file.write(text);
    file.close();
    if (::rename(partPath.c_str(), path.c_str()) != 0) raiseCannotWrite(path, errno);
  } catch (...) {
    ::unlink(partPath.c_str());
    throw;
  }
}

}  // namespace

std::string writeRunParametersFile(const Model& model, RunSeed randomSeed,
                                   const std::string& directory, const RunDescription& run) {
  std::string path = directory + "/parameters";
  std::string text = parametersFileText(model, randomSeed, run);
  std::optional<std::string> earlier = fileText(path);
  if (!earlier || valuesText(*earlier) == valuesText(text)) {
    replaceFileWith(text, path);
    return "parameters";
  }
  std::string besidePath;
  int fd = createUniqueFile(path, "", true, besidePath);
  if (fd < 0) raiseCannotWrite(besidePath, errno);
  OutputFile file(fd, besidePath);
  file.write(text);
  file.close();
  return besidePath.substr(besidePath.rfind('/') + 1);
}

void writeParametersFile(const Model& model, RunSeed randomSeed, const std::string& path,
                         const RunDescription& run) {
  replaceFileWith(parametersFileText(model, randomSeed, run), path);
}

}  // namespace velm
