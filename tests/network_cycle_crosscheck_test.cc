// The optimised processing cycle against the term-by-term transcription of
// its equations: two networks of the tiny language, driven alike and seeded
// alike before every cycle, must hold the same activations bit for bit, and
// the same GPC state, pronunciation and target comparison. Every step of the
// cycle is transcribed, the GPC onset and route step, the output
// pronunciation and the target comparison included. What both cycles share,
// and this check therefore cannot see, is checked elsewhere: the GPC route's
// own work on the letters it is offered (GPCRoute::translate,
// applyOutputRules, addNoise) in gpc_route_test.cc,
// PositionalLayer::lateralInhibit in layers_update_test.cc, and the random
// stream and gaussianNoise in network_random_stream_test.cc.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "network/reference_cycle.h"
#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::TinyNetwork;

// Every activation and total of the network, and the GPC route's output, as
// bits; also the texts and counts of the result.
std::vector<uint32_t> stateBits(const Model& m) {
  std::vector<uint32_t> bits;
  auto add = [&bits](float x) { bits.push_back(std::bit_cast<uint32_t>(x)); };
  for (const PositionalLayer* layer : {&m.letterLayer(), &m.phonemeLayer()}) {
    for (int p = 0; p < layer->positions(); ++p) {
      for (int u = 0; u < layer->units(); ++u) add(layer->activation(p, u));
      add(layer->positionSum(p));
    }
    add(layer->totalActivation());
    add(layer->totalAboveThreshold());
  }
  for (const Lexicon* lexicon : {&m.orthographicLexicon(), &m.phonologicalLexicon()}) {
    for (float a : lexicon->activations()) add(a);
    for (int p = 0; p < lexicon->maxLength(); ++p) add(lexicon->positionSum(p));
    add(lexicon->totalActivation());
    add(lexicon->totalAboveThreshold());
  }
  if (const SemanticLayer* s = m.semanticLayer()) {
    for (float a : s->activations()) add(a);
    add(s->totalActivation());
    add(s->totalAboveThreshold());
  }
  const GPCRoute& route = m.gpcRoute();
  for (int i = 0; i < route.outputLength(); ++i) add(route.outputActivation(i));
  for (int i = 0; i < route.bodyOutputLength(); ++i) add(route.bodyActivation(i));
  bits.push_back(m.gpcStarted());
  bits.push_back(static_cast<uint32_t>(m.gpcLetterCount()));
  bits.push_back(static_cast<uint32_t>(m.matchCount()));
  bits.push_back(static_cast<uint32_t>(m.mismatchCount()));
  bits.push_back(m.isCorrect());
  return bits;
}

// "" when both hold the same bits, else the first place where they part.
std::string firstDifference(const std::vector<uint32_t>& optimised,
                            const std::vector<uint32_t>& reference) {
  if (optimised == reference) return "";
  if (optimised.size() != reference.size())
    return std::to_string(optimised.size()) + " values against " + std::to_string(reference.size());
  size_t i = 0;
  while (optimised[i] == reference[i]) ++i;
  return "value " + std::to_string(i) + " of " + std::to_string(optimised.size()) + ": " +
         std::to_string(optimised[i]) + " against " + std::to_string(reference[i]);
}

std::string resultText(const Model& m) {
  return m.outputPronunciation() + "|" + m.targetPronunciation() + "|" + m.gpcRoute().trace();
}

struct Setting {
  const char* name;
  std::vector<std::pair<const char*, float>> changes;
};

void PrintTo(const Setting& setting, std::ostream* out) { *out << setting.name; }

// Beside the tiny defaults: every interaction switched on with thresholds
// that leave some units out, then the same with every noise and both GPC
// probabilities.
const std::vector<std::pair<const char*, float>> kAllActive = {
    {"LetterLateralInhibition", 0.3f},   {"LetterThreshold", 0.05f},
    {"OrthlexPhonlexInhibition", 0.1f},  {"OrthlexLetterInhibition", 0.2f},
    {"OrthlexSemanticsInhibition", 0.05f}, {"OrthlexThreshold", 0.02f},
    {"PhonlexPhonemeInhibition", 0.1f},  {"PhonlexOrthlexInhibition", 0.1f},
    {"PhonlexSemanticsInhibition", 0.05f}, {"PhonlexThreshold", 0.02f},
    {"PhonemeThreshold", 0.05f},         {"GPCRimePhonemeExcitation", 0.04f},
    {"GPCInputThreshold", 0.1f},         {"GPCOutputThreshold", 0.05f},
    {"GPCOnset", 3},                     {"SemanticsOrthlexInhibition", 0.05f},
    {"SemanticsPhonlexInhibition", 0.05f}, {"SemanticsExternalOnset", 4},
    {"SemanticsExternalExcitation", 0.2f}, {"SemanticsThreshold", 0.03f},
    {"ImageabilityScale", 0.1f},         {"LetterDecayTrigger", 0.6f},
    {"LetterDecay", 0.05f},              {"OrthlexDecayTrigger", 0.5f},
    {"OrthlexDecay", 0.02f},             {"PhonemeDecayTrigger", 0.7f},
    {"PhonemeDecay", 0.03f},             {"SemanticsDecayTrigger", 0.4f},
    {"SemanticsDecay", 0.01f}};

std::vector<std::pair<const char*, float>> withNoise() {
  auto changes = kAllActive;
  changes.insert(changes.end(), {{"LetterNoise", 0.02f},
                                 {"OrthlexNoise", 0.02f},
                                 {"PhonlexNoise", 0.02f},
                                 {"PhonemeNoise", 0.02f},
                                 {"SemanticsNoise", 0.02f},
                                 {"GPCNoise", 0.05f},
                                 {"GPCEarlyOnsetProbability", 0.2f},
                                 {"GPCEarlyLetterProbability", 0.3f},
                                 {"GPCOnset", 50}});
  return changes;
}

// The GPC route reading the whole string at once, once every letter
// position's winner is strong enough, and a lower naming bar.
std::vector<std::pair<const char*, float>> wholeStringAtOnce() {
  auto changes = kAllActive;
  changes.insert(changes.end(), {{"GPCCriticalPhonology", 0.0f},
                                 {"GPCOnsetThreshold", 0.2f},
                                 {"MinReadingPhonology", 0.3f}});
  return changes;
}

class CycleCrossCheckTest : public ::testing::TestWithParam<Setting> {};

TEST_P(CycleCrossCheckTest, OptimisedCycleEqualsTranscription) {
  TinyNetwork optimised;
  TinyNetwork reference;
  for (Model* m : {&optimised.model, &reference.model}) {
    for (const auto& [name, value] : GetParam().changes) m->setParameter(name, value);
  }

  // A run of stimuli, most without a reset, so that each starts from the
  // state the last one left, with a semantic target and decay cycles between
  // them; a reset now and then lets the next stimulus be read from rest, so
  // that the GPC route reads other strings than the first one to the end.
  struct Stimulus {
    const char* text;
    bool resetFirst;
  };
  const Stimulus stimuli[] = {{"bass", false}, {"cat", false},     {"sees", true},
                              {"east", false}, {"tax", true},      {"assesses", true},
                              {"bat", false},  {"beast", true},    {"bastes", true}};
  int cycle = 0;
  bool movedLexicon = false, started = false, spoke = false;
  for (const auto& [stimulus, resetFirst] : stimuli) {
    for (Model* m : {&optimised.model, &reference.model}) {
      if (resetFirst) m->reset();
      m->setStimulus(stimulus);
      m->setSemanticTarget(cycle % 3 == 0 ? 0 : -1);
    }
    for (int i = 0; i < 100; ++i, ++cycle) {
      optimised.model.seedNoise(1000 + cycle);
      optimised.model.runCycle();
      reference.model.seedNoise(1000 + cycle);
      runReferenceCycle(reference.model);
      ASSERT_EQ(firstDifference(stateBits(optimised.model), stateBits(reference.model)), "")
          << stimulus << " cycle " << optimised.model.cycleCount();
      ASSERT_EQ(resultText(optimised.model), resultText(reference.model));
      movedLexicon = movedLexicon || optimised.model.orthographicLexicon().totalActivation() > 0.0f;
      started = started || optimised.model.gpcStarted();
      spoke = spoke || !optimised.model.outputPronunciation().empty();
    }
    optimised.model.runDecayCycle();
    reference.model.runDecayCycle();
  }
  // The runs above must have moved the lexicon, started the route and read
  // out pronunciations, or the check proves little.
  EXPECT_TRUE(movedLexicon);
  EXPECT_TRUE(started);
  EXPECT_TRUE(spoke);
}

INSTANTIATE_TEST_SUITE_P(Settings, CycleCrossCheckTest,
                         ::testing::Values(Setting{"TinyDefaults", {}},
                                           Setting{"AllActive", kAllActive},
                                           Setting{"AllActiveWithNoise", withNoise()},
                                           Setting{"WholeStringAtOnce", wholeStringAtOnce()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velm
