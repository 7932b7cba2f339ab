// The processing cycle's net inputs in the cases that are easy to get wrong:
// entries below threshold, letters outside the letter layer, repeatability,
// and a cycle that allocates nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "network/activation_rule.h"
#include "tests/support/tiny_network.h"

namespace {
// Counts every allocation of the process while `counting` is set.
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velm {
namespace {

using testing::TinyNetwork;

std::vector<float> letterActivations(const Model& m) {
  std::vector<float> a;
  for (int p = 0; p < m.letterLayer().positions(); ++p)
    for (int u = 0; u < m.letterLayer().units(); ++u) a.push_back(m.letterLayer().activation(p, u));
  return a;
}

TEST(CycleTest, EntriesBelowThresholdSendNothingToTheLettersButStillReceive) {
  // OrthlexThreshold 0.9 is above every entry in these cycles; with or
  // without feedback strength the letters then move alike.
  TinyNetwork withFeedback;
  TinyNetwork withoutFeedback;
  TinyNetwork atZeroThreshold;
  for (Model* m : {&withFeedback.model, &withoutFeedback.model})
    m->setParameter("OrthlexThreshold", 0.9f);
  withoutFeedback.model.setParameter("OrthlexLetterExcitation", 0.0f);
  for (Model* m : {&withFeedback.model, &withoutFeedback.model, &atZeroThreshold.model}) {
    m->setStimulus("cat");
    for (int i = 0; i < 20; ++i) m->runCycle();
  }
  EXPECT_EQ(letterActivations(withFeedback.model), letterActivations(withoutFeedback.model));
  EXPECT_NE(letterActivations(withFeedback.model), letterActivations(atZeroThreshold.model));
  const Lexicon& orthography = withFeedback.model.orthographicLexicon();
  EXPECT_GT(orthography.activation(orthography.find("cat")), 0.0f);
  EXPECT_LT(orthography.activation(orthography.find("cat")), 0.9f);
}

TEST(CycleTest, NonLayerLetterGivesNoMatchButItsPositionStillCounts) {
  // Only letter input reaches the orthographic entries: their net input in
  // cycle 2 is LetterOrthlexExcitation x matched - (covered - matched) x
  // LetterOrthlexInhibition over the letters of cycle 1.
  TinyNetwork network;
  Model& m = network.model;
  // Without feature inhibition every letter is active at every position.
  for (const char* name : {"OrthlexLateralInhibition", "PhonlexOrthlexExcitation",
                           "FrequencyScale", "OrthlexLetterExcitation", "FeatureLetterInhibition"})
    m.setParameter(name, 0.0f);
  m.setParameter("LetterOrthlexInhibition", 0.001f);
  m.setStimulus("tax");
  m.runCycle();
  const PositionalLayer& letters = m.letterLayer();
  const Language& language = network.language;
  const int entry = m.orthographicLexicon().find("tax");
  float matched = 0.0f;
  float covered = 0.0f;
  for (int p = 0; p < letters.positions(); ++p) {
    covered += letters.positionSum(p);
    char c = p < 3 ? "tax"[p] : '+';
    if (c == 'x') {
      ASSERT_GE(language.letterIndex('x'), letters.units());  // no unit of the layer
      continue;
    }
    matched += letters.activation(p, language.letterIndex(c));
  }
  ASSERT_GT(covered - matched, 0.0f);
  const float net = 0.07f * matched - (covered - matched) * 0.001f;
  ASSERT_GT(net, 0.0f);
  m.runCycle();
  EXPECT_FLOAT_EQ(m.orthographicLexicon().activation(entry), applyNetInput(0.0f, net, 0.2f));
}

TEST(CycleTest, RunsRepeatExactlyWithoutNoise) {
  auto run = [](uint32_t seed) {
    TinyNetwork network;
    network.model.seedNoise(seed);
    network.model.setStimulus("assesses");
    std::string outputs;
    for (int i = 0; i < 80; ++i) {
      network.model.runCycle();
      outputs += network.model.outputPronunciation() + " ";
    }
    return outputs + std::to_string(network.model.phonologicalLexicon().totalActivation());
  };
  const std::string first = run(1);
  EXPECT_EQ(run(2), first);
}

TEST(CycleTest, CyclesAllocateNothingOnceAStimulusHasRun) {
  TinyNetwork network;
  Model& m = network.model;
  for (const char* name : {"LetterNoise", "OrthlexNoise", "PhonemeNoise", "GPCNoise"})
    m.setParameter(name, 0.01f);
  // The same draws twice: the GPC route's buffers grow to the longest
  // translation they have held, so the second run needs no more room.
  m.seedNoise(3);
  m.setSemanticTarget(0);
  m.setStimulus("beast");
  for (int i = 0; i < 100; ++i) m.runCycle();
  m.reset();
  m.seedNoise(3);
  m.setStimulus("beast");
  m.setSemanticTarget(0);
  allocations = 0;
  counting = true;
  for (int i = 0; i < 100; ++i) m.runCycle();
  m.runDecayCycle();
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(m.gpcStarted());
}

}  // namespace
}  // namespace velm
