// The semantic step and update visit only the units with inputs of their own
// where every other unit provably stays at +0, and fall back to the full pass
// elsewhere. Under extreme parameter values, on the tiny language and on
// English, the cycle must keep every activation, the semantic totals and the
// decay flag of the term-by-term transcription (network/reference_cycle.cc)
// bit for bit, every cycle.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "network/reference_cycle.h"
#include "parameters/parameters.h"
#include "tests/support/activation_bits.h"
#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::TinyNetwork;
using Changes = std::vector<std::pair<const char*, float>>;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// `changes` made to the parameters of `m` unchecked, as a language's
// defaults may hold them, values outside [0, 1] included.
void change(Model& m, const Changes& changes) {
  Parameters values = m.parameters();
  for (const auto& [name, value] : changes) values[Parameters::require(name)] = value;
  m.setParameters(values);
}

// Every activation, the semantic totals and the semantic decay flag.
std::vector<uint32_t> stateBits(const Model& m) {
  std::vector<uint32_t> bits = testing::activationBits(m);
  const SemanticLayer& semantics = *m.semanticLayer();
  bits.push_back(std::bit_cast<uint32_t>(semantics.totalActivation()));
  bits.push_back(std::bit_cast<uint32_t>(semantics.totalAboveThreshold()));
  bits.push_back(semantics.decayFlag());
  return bits;
}

// "" when both hold the same bits, else the first place where they part.
std::string firstDifference(const std::vector<uint32_t>& optimised,
                            const std::vector<uint32_t>& reference) {
  if (optimised == reference) return "";
  if (optimised.size() != reference.size()) return "a different number of values";
  size_t i = 0;
  while (optimised[i] == reference[i]) ++i;
  return "value " + std::to_string(i) + " of " + std::to_string(optimised.size()) + ": " +
         std::to_string(optimised[i]) + " against " + std::to_string(reference[i]);
}

struct Setting {
  const char* name;
  Changes changes;
  // Set from cycle kLaterCycle on, over `changes`.
  Changes later = {};
  // The changes made to the language's defaults instead of kSemanticsOn.
  bool onDefaults = false;
  // Whether some semantic unit leaves 0 in the run (with a rate of 0 or
  // below, or a decay of 1 from the first update on, none can).
  bool moves = true;
};

void PrintTo(const Setting& setting, std::ostream* out) { *out << setting.name; }

constexpr int kLaterCycle = 40;

// Semantics that move and talk to both lexicons; each setting changes this.
const Changes kSemanticsOn = {
    {"SemanticsExternalOnset", 2},        {"SemanticsExternalExcitation", 0.2f},
    {"SemanticsThreshold", 0.03f},        {"SemanticsOrthlexInhibition", 0.05f},
    {"SemanticsPhonlexInhibition", 0.05f}, {"OrthlexSemanticsInhibition", 0.05f},
    {"PhonlexSemanticsInhibition", 0.05f}, {"SemanticsDecayTrigger", 0.4f},
    {"SemanticsDecay", 0.02f},            {"OrthlexSemanticsExcitation", 0.1f},
    {"PhonlexSemanticsExcitation", 0.1f}};

const std::vector<Setting> kSettings = {
    {"LanguageDefaults", {}, {}, true},
    {"SemanticsOn", kSemanticsOn},
    {"ThresholdZero", {{"SemanticsThreshold", 0.0f}}},
    {"ThresholdOne", {{"SemanticsThreshold", 1.0f}}},
    {"LexicalThresholdsZero", {{"OrthlexThreshold", 0.0f}, {"PhonlexThreshold", 0.0f}}},
    {"LexicalThresholdsOne", {{"OrthlexThreshold", 1.0f}, {"PhonlexThreshold", 1.0f}}},
    // The target is summed from the first cycle on, before the flag is set.
    {"TriggerZeroWithDecay",
     {{"SemanticsDecayTrigger", 0.0f}, {"SemanticsDecay", 0.3f}, {"SemanticsExternalOnset", 0}}},
    {"TriggerBelowZeroLater",
     {{"SemanticsDecayTrigger", 2.0f}, {"SemanticsDecay", 0.3f}},
     {{"SemanticsDecayTrigger", -0.5f}}},
    {"TriggerNegativeDecayOne",
     {{"SemanticsDecayTrigger", -1.0f}, {"SemanticsDecay", 1.0f}},
     {},
     false,
     false},
    {"TriggerAboveOne", {{"SemanticsDecayTrigger", 1.5f}, {"SemanticsDecay", 0.5f}}},
    {"DecayZeroTriggerLow", {{"SemanticsDecayTrigger", 0.01f}, {"SemanticsDecay", 0.0f}}},
    // Above 1 the decay factor is negative: units at +0 become -0 and
    // others negative; then back to an ordinary decay with those in place.
    {"DecayAboveOneThenNormal",
     {{"SemanticsDecayTrigger", 0.05f}, {"SemanticsDecay", 1.5f}},
     {{"SemanticsDecay", 0.02f}}},
    {"DecayNegative", {{"SemanticsDecayTrigger", 0.05f}, {"SemanticsDecay", -0.5f}}},
    {"RateZero", {{"ActivationRate", 0.0f}}, {}, false, false},
    {"RateNaN", {{"ActivationRate", kNaN}}},
    {"DecayNaN", {{"SemanticsDecay", kNaN}}},
    {"TriggerNaN", {{"SemanticsDecayTrigger", kNaN}}},
    {"ExternalNaN", {{"SemanticsExternalExcitation", kNaN}}},
    {"ThresholdNaNLater", {}, {{"SemanticsThreshold", kNaN}}},
    {"RateNegative", {{"ActivationRate", -0.2f}}, {}, false, false},
    {"RateLarge", {{"ActivationRate", 5.0f}}},
    {"LateralNegative", {{"SemanticsLateralInhibition", -0.5f}}},
    {"LateralLarge", {{"SemanticsLateralInhibition", 50.0f}}},
    {"ExternalLarge", {{"SemanticsExternalExcitation", 1e30f}}},
    {"ExternalInfinite", {{"SemanticsExternalExcitation", kInfinity}}},
    {"ExternalNegative", {{"SemanticsExternalExcitation", -0.5f}}},
    {"ExcitationsLarge",
     {{"OrthlexSemanticsExcitation", 1e20f}, {"PhonlexSemanticsExcitation", 1e20f}}},
    {"ExcitationsNegative",
     {{"OrthlexSemanticsExcitation", -0.3f}, {"PhonlexSemanticsExcitation", -0.3f},
      {"SemanticsOrthlexExcitation", -0.3f}, {"SemanticsPhonlexExcitation", -0.3f}}},
    {"InhibitionsLarge",
     {{"OrthlexSemanticsInhibition", 0.8f}, {"PhonlexSemanticsInhibition", 0.8f},
      {"SemanticsOrthlexInhibition", 0.8f}, {"SemanticsPhonlexInhibition", 0.8f}}},
    {"InhibitionsNegative",
     {{"OrthlexSemanticsInhibition", -0.3f}, {"PhonlexSemanticsInhibition", -0.3f},
      {"SemanticsOrthlexInhibition", -0.3f}, {"SemanticsPhonlexInhibition", -0.3f}}},
    {"ImageabilityScalePositive", {{"ImageabilityScale", 0.3f}}},
    {"ImageabilityScaleNegative", {{"ImageabilityScale", -0.3f}}},
    {"ImageabilityScaleHuge", {{"ImageabilityScale", 3e38f}}},
    {"ImageabilityScaleLater", {}, {{"ImageabilityScale", 0.2f}}},
    {"NoTarget", {{"SemanticsExternalOnset", 100000}}},
    {"NoiseOn", {{"SemanticsNoise", 0.05f}}},
    {"NoiseLater", {}, {{"SemanticsNoise", 0.05f}}},
    {"NoiseThenNone", {{"SemanticsNoise", 0.05f}}, {{"SemanticsNoise", 0.0f}}},
};

// Runs `optimised` with the cycle and `reference` with the transcription,
// alike, through `stimuli` (a reset before each but the first), `cycles`
// cycles each with a decay cycle after, and reports the first cycle whose
// state differs; checks that the semantic units moved where they can.
void runAlike(Model& optimised, Model& reference, const Setting& setting,
              const std::vector<std::string>& stimuli, int target, int cycles) {
  int activeCycles = 0;
  for (Model* m : {&optimised, &reference}) {
    if (!setting.onDefaults) change(*m, kSemanticsOn);
    change(*m, setting.changes);
  }
  int cycle = 0;
  for (size_t k = 0; k < stimuli.size(); ++k) {
    for (Model* m : {&optimised, &reference}) {
      if (k > 0 && k % 2 == 0) m->reset();
      m->setStimulus(stimuli[k]);
      m->setSemanticTarget(k % 3 == 2 ? -1 : target);
    }
    for (int i = 0; i < cycles; ++i, ++cycle) {
      if (cycle == kLaterCycle) {
        for (Model* m : {&optimised, &reference}) change(*m, setting.later);
      }
      optimised.seedNoise(500 + cycle);
      optimised.runCycle();
      reference.seedNoise(500 + cycle);
      runReferenceCycle(reference);
      ASSERT_EQ(firstDifference(stateBits(optimised), stateBits(reference)), "")
          << stimuli[k] << ", cycle " << optimised.cycleCount();
      if (optimised.semanticLayer()->totalActivation() != 0.0f) ++activeCycles;
    }
    optimised.runDecayCycle();
    reference.runDecayCycle();
    ASSERT_EQ(firstDifference(stateBits(optimised), stateBits(reference)), "")
        << stimuli[k] << ", decay cycle";
  }
  EXPECT_EQ(activeCycles > 0, setting.moves);
}

class SemanticSkippingTest : public ::testing::TestWithParam<Setting> {};

TEST_P(SemanticSkippingTest, TinyLanguageKeepsTheTranscriptionsBits) {
  TinyNetwork optimised;
  TinyNetwork reference;
  runAlike(optimised.model, reference.model, GetParam(),
           {"cat", "bass", "sees", "east", "tab", "beast"}, 2, 70);
}

TEST_P(SemanticSkippingTest, EnglishKeepsTheTranscriptionsBits) {
  const std::string english = std::string(SOURCE_DIR) + "/Languages/english-sem-1.1.7.1";
  TinyNetwork optimised(english);
  TinyNetwork reference(english);
  runAlike(optimised.model, reference.model, GetParam(), {"cat", "yacht", "pint"}, 100, 50);
}

INSTANTIATE_TEST_SUITE_P(Settings, SemanticSkippingTest, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velm
