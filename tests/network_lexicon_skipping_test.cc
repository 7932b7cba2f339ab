// The lexicons' net inputs by class and their update, which passes over the
// entries that provably stay at +0.
// Under extreme parameter values (rates, thresholds, triggers and decays at
// and beyond their edges, huge and negative excitations and inhibitions,
// every sign of FrequencyScale, noise) the optimised cycle must leave every
// lexical activation, sum and decay flag with the bits of the term-by-term
// cycle, which updates every entry, cycle after cycle, on the tiny language
// and on English. Values no option accepts are set directly, as a parameters
// file of another Model could hold them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "network/entry_classes.h"
#include "network/lexicon.h"
#include "network/lexicon_entries.h"
#include "network/reference_cycle.h"
#include "tests/support/activation_bits.h"
#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::TinyNetwork;
using Changes = std::vector<std::pair<const char*, float>>;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Setting {
  const char* name;
  Changes changes;
  // Set halfway through the run, to leave the state of `changes` behind.
  Changes laterChanges;
};

void PrintTo(const Setting& setting, std::ostream* out) { *out << setting.name; }

// Both lexicons alike.
Changes bothLexicons(const char* orthographic, const char* phonological, float value) {
  return {{orthographic, value}, {phonological, value}};
}

Changes decaying(float trigger, float decay) {
  return {{"OrthlexDecayTrigger", trigger},
          {"PhonlexDecayTrigger", trigger},
          {"OrthlexDecay", decay},
          {"PhonlexDecay", decay}};
}

const Setting kSettings[] = {
    {"Defaults", {}, {}},
    {"RateNegative", {{"ActivationRate", -0.5f}}, {}},
    {"RateZero", {{"ActivationRate", 0.0f}}, {}},
    {"RateOne", {{"ActivationRate", 1.0f}}, {}},
    {"RateHuge", {{"ActivationRate", 1e30f}}, {}},
    {"RateInfinite", {{"ActivationRate", kInfinity}}, {}},
    {"ThresholdsZero", bothLexicons("OrthlexThreshold", "PhonlexThreshold", 0.0f), {}},
    {"ThresholdsOne", bothLexicons("OrthlexThreshold", "PhonlexThreshold", 1.0f), {}},
    {"ThresholdsNegative", bothLexicons("OrthlexThreshold", "PhonlexThreshold", -0.5f), {}},
    {"TriggerZeroWithDecay", decaying(0.0f, 0.3f), {}},
    {"TriggerNegativeWithDecay", decaying(-1.0f, 0.5f), {}},
    {"TriggerReachedWithDecay", decaying(0.05f, 0.2f), {}},
    {"TriggerOneDecayOne", decaying(1.0f, 1.0f), {}},
    {"DecayOne", decaying(0.02f, 1.0f), {}},
    // Beyond 1, decay turns activations negative and +0 into -0; the run
    // then goes on at a decay that lets the update pass over entries again.
    {"DecayAboveOneThenBelow", decaying(0.02f, 1.5f), decaying(0.02f, 0.5f)},
    {"DecayNegative", decaying(0.02f, -0.5f), {}},
    {"DecayInfinite", decaying(0.02f, kInfinity), decaying(0.02f, 0.1f)},
    {"ExcitationsHuge",
     {{"LetterOrthlexExcitation", 1e30f},
      {"PhonemePhonlexExcitation", 1e30f},
      {"OrthlexPhonlexExcitation", 1e30f},
      {"PhonlexOrthlexExcitation", 1e30f}},
     {}},
    // Net inputs overflow to -infinity, which the rule turns into NaN.
    {"ExcitationsHugeNegative",
     {{"LetterOrthlexExcitation", -3e38f}, {"PhonemePhonlexExcitation", -3e38f}},
     {{"LetterOrthlexExcitation", 0.05f}, {"PhonemePhonlexExcitation", 0.05f}}},
    {"ExcitationsNegative",
     {{"LetterOrthlexExcitation", -2.0f},
      {"PhonemePhonlexExcitation", -2.0f},
      {"OrthlexPhonlexExcitation", -1.0f},
      {"PhonlexOrthlexExcitation", -1.0f}},
     {}},
    {"InhibitionsHuge",
     {{"LetterOrthlexInhibition", 1e30f},
      {"PhonemePhonlexInhibition", 1e30f},
      {"OrthlexLateralInhibition", 1e30f},
      {"PhonlexLateralInhibition", 1e30f}},
     {}},
    // Every entry's net input turns positive: nothing may be passed over.
    {"InhibitionsNegative",
     {{"LetterOrthlexInhibition", -0.5f},
      {"PhonemePhonlexInhibition", -0.5f},
      {"OrthlexLateralInhibition", -1.0f},
      {"PhonlexLateralInhibition", -1.0f},
      {"OrthlexPhonlexInhibition", -0.2f},
      {"PhonlexOrthlexInhibition", -0.2f}},
     {}},
    {"FrequencyScaleLarge", {{"FrequencyScale", 10.0f}}, {}},
    {"FrequencyScaleNegative", {{"FrequencyScale", -10.0f}}, {}},
    {"FrequencyScaleZero", {{"FrequencyScale", 0.0f}}, {}},
    {"FrequencyScaleMinusZero", {{"FrequencyScale", -0.0f}}, {}},
    {"FrequencyScaleHuge", {{"FrequencyScale", 1e38f}}, {{"FrequencyScale", 0.05f}}},
    {"FrequencyScaleNaN",
     {{"FrequencyScale", std::numeric_limits<float>::quiet_NaN()}},
     {{"FrequencyScale", 0.05f}}},
    {"SemanticInhibition",
     {{"SemanticsOrthlexInhibition", 0.05f}, {"SemanticsPhonlexInhibition", 0.05f}},
     {}},
    {"Noise", {{"OrthlexNoise", 0.05f}, {"PhonlexNoise", 0.05f}}, {{"OrthlexNoise", 0.0f}}},
    // The layers below with units going active and inactive every cycle,
    // and with every unit that is not at 0 active.
    {"LetterNoise", {{"LetterNoise", 0.05f}}, {{"LetterNoise", 0.0f}}},
    {"PhonemeNoise", {{"PhonemeNoise", 0.05f}, {"GPCNoise", 0.05f}}, {{"PhonemeNoise", 0.0f}}},
    {"LayerThresholdsZero", {{"LetterThreshold", 0.0f}, {"PhonemeThreshold", 0.0f}}, {}},
    {"LayerThresholdsNegative",
     {{"LetterThreshold", -0.5f}, {"PhonemeThreshold", -0.5f}},
     {{"LetterThreshold", 0.3f}, {"PhonemeThreshold", 0.3f}}},
};

// The lexicons' activations, sums and decay flags, and every other
// activation of the network, as bits.
std::vector<uint32_t> stateBits(const Model& m) {
  std::vector<uint32_t> bits = testing::activationBits(m);
  auto add = [&bits](float x) { bits.push_back(std::bit_cast<uint32_t>(x)); };
  for (const Lexicon* lexicon : {&m.orthographicLexicon(), &m.phonologicalLexicon()}) {
    for (int p = 0; p < lexicon->maxLength(); ++p) add(lexicon->positionSum(p));
    add(lexicon->totalActivation());
    add(lexicon->totalAboveThreshold());
    bits.push_back(lexicon->decayFlag());
    for (int i : lexicon->nonZeroEntries()) bits.push_back(static_cast<uint32_t>(i));
  }
  return bits;
}

void apply(Model& m, const Changes& changes) {
  Parameters values = m.parameters();
  for (const auto& [name, value] : changes) values[Parameters::require(name)] = value;
  m.setParameters(values);
}

// Runs `stimuli` on both Models, `cycles` each without a reset, comparing
// the state after every cycle.
void expectSameCycles(Model& optimised, Model& reference, const Setting& setting,
                      const std::vector<const char*>& stimuli, int cycles) {
  for (Model* m : {&optimised, &reference}) apply(*m, setting.changes);
  int cycle = 0;
  for (size_t s = 0; s < stimuli.size(); ++s) {
    if (s == stimuli.size() / 2) {
      for (Model* m : {&optimised, &reference}) apply(*m, setting.laterChanges);
    }
    for (Model* m : {&optimised, &reference}) m->setStimulus(stimuli[s]);
    for (int i = 0; i < cycles; ++i, ++cycle) {
      optimised.seedNoise(500 + cycle);
      optimised.runCycle();
      reference.seedNoise(500 + cycle);
      runReferenceCycle(reference);
      ASSERT_EQ(stateBits(optimised), stateBits(reference))
          << stimuli[s] << " cycle " << optimised.cycleCount();
    }
  }
}

// `count` entries of one spelling with the given frequencies (0 for the
// rest).
std::shared_ptr<LexiconEntries> sameEntries(int count, const std::vector<float>& frequencies) {
  Language language(testing::tinyLanguageDirectory());
  auto entries = std::make_shared<LexiconEntries>(count, 7);
  for (int i = 0; i < count; ++i) {
    LexicalEntry entry("cat", EntryKind::Orthographic, language);
    if (i < static_cast<int>(frequencies.size())) entry.setFrequency(frequencies[i]);
    entries->add(entry);
  }
  return entries;
}

// Every entry of `lexicon` in one class, as over a layer with no active
// unit.
void oneClass(const Lexicon& lexicon, EntryClasses& classes) {
  static const std::vector<int> noUnits(1000, -1);
  static const std::vector<uint32_t> noEntries(2, 0);
  const std::vector<int> spans(lexicon.count(), 1);
  classes.build(1, 1, spans, {}, lexicon.entries()->frequencies(), noUnits.data(),
                noEntries.data(), nullptr);
  ASSERT_EQ(classes.count(), 1);
}

// A lexicon of 100 entries, all at +0 with net input -1 but entry `moving`
// with 0.5, updated at rate 1 with decay 0.5 from trigger `trigger`: a
// trigger of 0 is reached by entry 0, passed over or not, and every later
// entry decays; a higher one is reached by entry `moving`, which does not.
// The net inputs given whole, and by class with `moving` its own.
TEST(LexiconSkipping, DecayFlagWhereTheFullPassSetsIt) {
  const auto entries = sameEntries(100, {});
  for (bool byClass : {false, true}) {
    for (int moving : {0, 1, 31, 32, 33, 63, 64, 95, 96, 99}) {
      for (float trigger : {0.0f, 0.4f}) {
        SCOPED_TRACE(std::to_string(byClass) + " " + std::to_string(moving) + " " +
                     std::to_string(trigger));
        Lexicon lexicon(entries);
        EntryClasses classes;
        if (byClass) {
          oneClass(lexicon, classes);
          lexicon.setNetInputsByClass(classes);
          lexicon.classNetInputs()[0] = -1.0f;
          lexicon.setOwnNetInput(moving, 0.5f);
        } else {
          for (float& net : lexicon.netInputs()) net = -1.0f;
          lexicon.netInputs()[moving] = 0.5f;
        }
        RandomStream random;
        lexicon.update(1.0f, 0.0f, 0.5f, 0.0f, 0.0f, trigger, random);
        const float expected = trigger == 0.0f && moving > 0 ? 0.25f : 0.5f;
        EXPECT_EQ(lexicon.activation(moving), expected);
        EXPECT_TRUE(lexicon.decayFlag());
        EXPECT_EQ(lexicon.totalActivation(), expected);
        ASSERT_EQ(lexicon.nonZeroEntries().size(), 1u);
        EXPECT_EQ(lexicon.nonZeroEntries()[0], moving);
      }
    }
  }
  // No entry moves: +0 itself reaches a trigger of 0.
  for (float trigger : {0.0f, 0.4f}) {
    Lexicon lexicon(entries);
    EntryClasses classes;
    oneClass(lexicon, classes);
    lexicon.setNetInputsByClass(classes);
    lexicon.classNetInputs()[0] = -1.0f;
    RandomStream random;
    lexicon.update(1.0f, 0.0f, 0.5f, 0.0f, 0.0f, trigger, random);
    EXPECT_EQ(lexicon.decayFlag(), trigger == 0.0f);
    EXPECT_TRUE(lexicon.nonZeroEntries().empty());
  }
}

// A class's members stay at +0 only when its net input plus every member's
// bias is negative: with a negative FrequencyScale the lowest frequency
// gives the highest bias, and with NaN in the range nothing is passed over.
TEST(LexiconSkipping, EveryBiasOfAClassIsHeldAgainstItsNetInput) {
  struct Case {
    std::vector<float> frequencies;
    float scale;
    float classNet;
    std::vector<int> moving;
  };
  const Case cases[] = {
      {{-1.0f, 0.0f, -0.5f}, -1.0f, -0.75f, {0}},     // biases 1, -0, 0.5
      {{-1.0f, 0.0f, -0.5f}, 1.0f, -0.75f, {}},       // biases -1, 0, -0.5
      {{-1.0f, 0.0f, -0.5f}, 1.0f, 0.25f, {1}},       // 0.25 - 0.5 stays
      {{-1.0f, NAN, -0.5f}, 1.0f, -0.75f, {1}},       // NaN moves to NaN
      {{-1.0f, 0.0f, -0.5f}, NAN, -0.75f, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    const auto entries = sameEntries(3, c.frequencies);
    Lexicon lexicon(entries);
    EntryClasses classes;
    oneClass(lexicon, classes);
    lexicon.setNetInputsByClass(classes);
    lexicon.classNetInputs()[0] = c.classNet;
    RandomStream random;
    lexicon.update(1.0f, 0.0f, 0.0f, c.scale, 0.0f, 2.0f, random);
    for (int i = 0; i < 3; ++i) {
      const bool moved = std::bit_cast<uint32_t>(lexicon.activation(i)) != 0;
      const bool expected = std::find(c.moving.begin(), c.moving.end(), i) != c.moving.end();
      EXPECT_EQ(moved, expected) << "entry " << i << " scale " << c.scale;
    }
  }
}

class LexiconSkippingTest : public ::testing::TestWithParam<Setting> {};

TEST_P(LexiconSkippingTest, TinyLanguageAsTranscription) {
  TinyNetwork optimised;
  TinyNetwork reference;
  expectSameCycles(optimised.model, reference.model, GetParam(),
                   {"bass", "cat", "sees", "east", "tax", "bat"}, 40);
}

TEST_P(LexiconSkippingTest, EnglishAsTranscription) {
  Language language(std::string(SOURCE_DIR) + "/Languages/english-sem-1.1.7.1");
  Model optimised(language, false, 0, 0);
  Model reference(language, false, 0, 0);
  expectSameCycles(optimised, reference, GetParam(), {"cat", "yacht", "street", "plint"}, 25);
}

INSTANTIATE_TEST_SUITE_P(Settings, LexiconSkippingTest, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velm
