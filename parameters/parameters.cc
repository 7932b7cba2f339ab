/*
 * Translates parameter names into numbers and judges whether a proposed value is acceptable. The
 * overloads that take a name resolve it through one lookup, which throws for an unknown name, and
 * then hand over to the overloads that take a number. Checking only returns a verdict: it stores
 * nothing, so the caller acts on the result.
 */
#include "parameters/parameters.h"

#include <cmath>
#include <string>

#include "common/error.h"
#include "common/format.h"
#include "common/text.h"

namespace velm {

namespace {

// The place in this table is the parameter's number, so the order must follow param::Number
// exactly: "ImageabilityScale" stands third and has number 2. A surplus name fails to compile, but
// a missing one would leave a null pointer at the end.
constexpr const char* kNames[kNumParameters] = {
    "ActivationRate", "FrequencyScale", "ImageabilityScale", "MinReadingPhonology",
    "FeatureLetterExcitation", "FeatureLetterInhibition",
    "LetterOrthlexExcitation", "LetterOrthlexInhibition", "LetterLateralInhibition",
    "LetterNoise", "LetterDecayTrigger", "LetterDecay", "LetterThreshold",
    "OrthlexPhonlexExcitation", "OrthlexPhonlexInhibition",
    "OrthlexLetterExcitation", "OrthlexLetterInhibition",
    "OrthlexSemanticsExcitation", "OrthlexSemanticsInhibition",
    "OrthlexLateralInhibition", "OrthlexNoise", "OrthlexDecayTrigger", "OrthlexDecay",
    "OrthlexThreshold",
    "PhonlexPhonemeExcitation", "PhonlexPhonemeInhibition",
    "PhonlexOrthlexExcitation", "PhonlexOrthlexInhibition",
    "PhonlexSemanticsExcitation", "PhonlexSemanticsInhibition",
    "PhonlexLateralInhibition", "PhonlexNoise", "PhonlexDecayTrigger", "PhonlexDecay",
    "PhonlexThreshold",
    "PhonemePhonlexExcitation", "PhonemePhonlexInhibition", "PhonemeLateralInhibition",
    "PhonemeNoise", "PhonemeDecayTrigger", "PhonemeDecay", "PhonemeThreshold",
    "GPCPhonemeExcitation", "GPCRimePhonemeExcitation", "GPCInputThreshold",
    "GPCOutputThreshold", "GPCCriticalPhonology", "GPCOnset", "GPCOnsetThreshold", "GPCNoise",
    "GPCEarlyOnsetProbability", "GPCEarlyLetterProbability",
    "SemanticsOrthlexExcitation", "SemanticsOrthlexInhibition",
    "SemanticsPhonlexExcitation", "SemanticsPhonlexInhibition",
    "SemanticsLateralInhibition", "SemanticsExternalOnset", "SemanticsExternalExcitation",
    "SemanticsNoise", "SemanticsDecayTrigger", "SemanticsDecay", "SemanticsThreshold",
};

struct Alias {
  const char* name;
  int number;
};

constexpr Alias kAliases[] = {
    {"ImagScale", param::ImageabilityScale},
    {"GPCRhymePhonemeExcitation", param::GPCRimePhonemeExcitation},
};

[[noreturn]] void noSuchParameter(std::string_view name) {
  std::string text(name);
  throw Error(formatMessage("%s: no such parameter", text.c_str()));
}

}  // namespace

// Tries the names in number order and then the aliases, so "imagscale" matches none of the 63
// names and gets number 2 from the first alias.
std::optional<int> Parameters::indexOf(std::string_view name) {
  for (int number = 0; number < kNumParameters; ++number) {
    if (equalsIgnoreCase(name, kNames[number])) return number;
  }
  for (const Alias& alias : kAliases) {
    if (equalsIgnoreCase(name, alias.name)) return alias.number;
  }
  return std::nullopt;
}

// No range check: the number must come from the enumerators or a successful lookup.
const char* Parameters::name(int number) { return kNames[number]; }

int Parameters::require(std::string_view name) {
  std::optional<int> number = indexOf(name);
  if (!number) noSuchParameter(name);
  return *number;
}

bool Parameters::isInteger(int number) {
  return number == param::GPCOnset || number == param::SemanticsExternalOnset;
}

bool Parameters::isInteger(std::string_view name) { return isInteger(require(name)); }

ParameterCheck Parameters::check(std::string_view name, float value) {
  return check(require(name), value);
}

// The whole-number parameters have no upper limit; the others must lie from 0 to 1, both ends
// included.
ParameterCheck Parameters::check(int number, float value) {
  if (isInteger(number)) {
    // An infinity (a text such as 1e39 overflows single precision) is no
    // whole number of cycles.
    if (!std::isfinite(value)) return ParameterCheck::NotInteger;
    // Truncation towards zero, as an integer conversion would do, but without
    // the undefined behaviour of converting values outside int's range.
    double whole = std::trunc(static_cast<double>(value));
    // Tested before the sign, so -1.5 is reported as NotInteger and only a whole value such as -2
    // as Negative.
    if (whole != static_cast<double>(value)) return ParameterCheck::NotInteger;
    if (whole < 0) return ParameterCheck::Negative;
    return ParameterCheck::Valid;
  }
  if (value < 0) return ParameterCheck::Negative;
  if (value > 1) return ParameterCheck::AboveOne;
  return ParameterCheck::Valid;
}

}  // namespace velm
