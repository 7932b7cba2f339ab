// Parameters: the 63 named single-precision parameters of the network.
//
// The network reads values by number (the `param` enumerators below); the rest
// of the program addresses them by name through the static lookups. Names
// compare without regard to letter case; two aliases are searched after the
// names. Integer parameters are held as reals with no fractional part.
#ifndef VELM_PARAMETERS_PARAMETERS_H_
#define VELM_PARAMETERS_PARAMETERS_H_

#include <array>
#include <optional>
#include <string_view>

namespace velm {

namespace param {
enum Number : int {
  ActivationRate, FrequencyScale, ImageabilityScale, MinReadingPhonology,
  FeatureLetterExcitation, FeatureLetterInhibition,
  LetterOrthlexExcitation, LetterOrthlexInhibition, LetterLateralInhibition,
  LetterNoise, LetterDecayTrigger, LetterDecay, LetterThreshold,
  OrthlexPhonlexExcitation, OrthlexPhonlexInhibition,
  OrthlexLetterExcitation, OrthlexLetterInhibition,
  OrthlexSemanticsExcitation, OrthlexSemanticsInhibition,
  OrthlexLateralInhibition, OrthlexNoise, OrthlexDecayTrigger, OrthlexDecay, OrthlexThreshold,
  PhonlexPhonemeExcitation, PhonlexPhonemeInhibition,
  PhonlexOrthlexExcitation, PhonlexOrthlexInhibition,
  PhonlexSemanticsExcitation, PhonlexSemanticsInhibition,
  PhonlexLateralInhibition, PhonlexNoise, PhonlexDecayTrigger, PhonlexDecay, PhonlexThreshold,
  PhonemePhonlexExcitation, PhonemePhonlexInhibition, PhonemeLateralInhibition,
  PhonemeNoise, PhonemeDecayTrigger, PhonemeDecay, PhonemeThreshold,
  GPCPhonemeExcitation, GPCRimePhonemeExcitation, GPCInputThreshold, GPCOutputThreshold,
  GPCCriticalPhonology, GPCOnset, GPCOnsetThreshold, GPCNoise,
  GPCEarlyOnsetProbability, GPCEarlyLetterProbability,
  SemanticsOrthlexExcitation, SemanticsOrthlexInhibition,
  SemanticsPhonlexExcitation, SemanticsPhonlexInhibition,
  SemanticsLateralInhibition, SemanticsExternalOnset, SemanticsExternalExcitation,
  SemanticsNoise, SemanticsDecayTrigger, SemanticsDecay, SemanticsThreshold,
  Count
};
}  // namespace param

constexpr int kNumParameters = param::Count;
static_assert(kNumParameters == 63);

enum class ParameterCheck { Valid, NotInteger, Negative, AboveOne };

class Parameters {
 public:
  // The parameter number of `name` (names first, then aliases), if any.
  static std::optional<int> indexOf(std::string_view name);
  static bool exists(std::string_view name) { return indexOf(name).has_value(); }
  // The table's spelling of parameter `number` (0 to 62).
  static const char* name(int number);
  // True for GPCOnset and SemanticsExternalOnset. Raises "%s: no such
  // parameter" for an unknown name.
  static bool isInteger(std::string_view name);
  static bool isInteger(int number);
  // The value check for `name`; raises "%s: no such parameter" for an unknown
  // name.
  static ParameterCheck check(std::string_view name, float value);
  static ParameterCheck check(int number, float value);
  // The number of `name`, or "%s: no such parameter".
  static int require(std::string_view name);

  float operator[](int number) const { return values_[number]; }
  float& operator[](int number) { return values_[number]; }

 private:
  std::array<float, kNumParameters> values_{};
};

}  // namespace velm

#endif  // VELM_PARAMETERS_PARAMETERS_H_
