/*
 * Builds the parameter description as JSON, group by group and number by number. parameterList
 * walks kGroups and derives the end of each group from the start of the next, and parameterEntry
 * fills in one parameter from velm's table and the model's language defaults. Names, kinds and
 * values are thus read from velm; only the group boundaries and layer titles are kept here.
 */
#include "velmview/parameter_list.h"

#include <string_view>

#include "common/format.h"
#include "network/model.h"
#include "parameters/parameters.h"
#include "velmview/json_number.h"

namespace velmview {

namespace {

// The layer of each run of parameters, by the first parameter of the run:
// the table lists every layer's parameters together.
struct Group {
  int first;
  const char* layer;
};

// Entries must stand in ascending order of `first`: one out of order would get an empty or
// overlapping range. A parameter numbered below the first entry would not be listed at all.
constexpr Group kGroups[] = {
    {velm::param::ActivationRate, "General"},
    {velm::param::FeatureLetterExcitation, "Features"},
    {velm::param::LetterOrthlexExcitation, "Letters"},
    {velm::param::OrthlexPhonlexExcitation, "Orthographic lexicon"},
    {velm::param::PhonlexPhonemeExcitation, "Phonological lexicon"},
    {velm::param::PhonemePhonlexExcitation, "Phonemes"},
    {velm::param::GPCPhonemeExcitation, "GPC route"},
    {velm::param::SemanticsOrthlexExcitation, "Semantics"},
};

// The check Parameters::check makes: whole cycle numbers from 0, or
// values from 0 to 1.
const char* checkName(int number) {
  return velm::Parameters::isInteger(number) ? "nonnegative" : "unit";
}

// The default is looked up by name, not by number. It is given twice: "default" keeps enough
// digits to restore the float, while %g rounds "text" to six significant digits.
nlohmann::json parameterEntry(const velm::Model& model, int number) {
  const char* name = velm::Parameters::name(number);
  float value = model.languageDefault(name);
  return {{"name", name},
          {"default", jsonNumber(value)},
          {"text", velm::formatMessage("%g", static_cast<double>(value))},
          {"integer", velm::Parameters::isInteger(number)},
          {"check", checkName(number)}};
}

}  // namespace

nlohmann::json parameterList(const velm::Model& model, const std::string& languageName) {
  nlohmann::json groups = nlohmann::json::array();
  constexpr int kGroupCount = sizeof kGroups / sizeof kGroups[0];
  for (int g = 0; g < kGroupCount; ++g) {
    // The end is exclusive. If two neighbouring groups started at 3 and 9, the former would hold 3
    // to 8; the last group runs to the end of velm's table.
    int end = g + 1 < kGroupCount ? kGroups[g + 1].first : velm::kNumParameters;
    nlohmann::json parameters = nlohmann::json::array();
    for (int number = kGroups[g].first; number < end; ++number) {
      parameters.push_back(parameterEntry(model, number));
    }
    groups.push_back({{"layer", kGroups[g].layer}, {"parameters", parameters}});
  }
  return {{"language", languageName}, {"groups", groups}};
}

}  // namespace velmview
