// The GPC route inside the cycle: onset, pacing, what it reads and when it
// sees the end of the letter string.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::TinyNetwork;

// The tiny language reads "cat" as k a t; its defaults start the route at
// cycle 10 with GPCCriticalPhonology 0.05 and no chance draws.
class GPCDynamicsTest : public ::testing::Test {
 protected:
  void SetUp() override { model().seedNoise(7); }
  Model& model() { return network_.model; }
  void runCycles(int n) {
    for (int i = 0; i < n; ++i) model().runCycle();
  }

 private:
  TinyNetwork network_;
};

TEST_F(GPCDynamicsTest, StartsAtOnsetReadingOneLetter) {
  model().setStimulus("cat");
  runCycles(9);
  EXPECT_FALSE(model().gpcStarted());
  EXPECT_EQ(model().gpcLetterCount(), 0);
  EXPECT_EQ(model().gpcRoute().trace(), "");
  runCycles(1);
  EXPECT_TRUE(model().gpcStarted());
  EXPECT_EQ(model().gpcLetterCount(), 1);
  EXPECT_EQ(model().gpcRoute().input(), "c");
  EXPECT_FALSE(model().gpcRoute().complete());
}

TEST_F(GPCDynamicsTest, EarlyLetterDrawReadsTwoLettersAtOnset) {
  model().setParameter("GPCEarlyLetterProbability", 1.0f);
  model().setStimulus("cat");
  runCycles(10);
  EXPECT_EQ(model().gpcLetterCount(), 2);
  EXPECT_EQ(model().gpcRoute().input(), "ca");
}

TEST_F(GPCDynamicsTest, CertainEarlyLetterAdvancesOneLetterPerCycleToTheBlank) {
  model().setParameter("GPCEarlyLetterProbability", 1.0f);
  model().setParameter("GPCCriticalPhonology", 1.0f);  // never reached by phonology
  model().setStimulus("cat");
  runCycles(10);
  const char* inputs[] = {"cat", "cat+", "cat+"};
  for (const char* input : inputs) {
    runCycles(1);
    EXPECT_EQ(model().gpcRoute().input(), input);
  }
  EXPECT_TRUE(model().gpcRoute().complete());
  EXPECT_EQ(model().gpcRoute().output(), "kat+");
}

TEST_F(GPCDynamicsTest, UnreachedCriticalPhonologyHoldsTheRouteAtOneLetter) {
  model().setParameter("GPCCriticalPhonology", 1.0f);
  model().setStimulus("cat");
  runCycles(40);
  EXPECT_EQ(model().gpcLetterCount(), 1);
  EXPECT_EQ(model().gpcRoute().input(), "c");
}

TEST_F(GPCDynamicsTest, ReachedCriticalPhonologyAdvancesTheRoute) {
  model().setParameter("GPCCriticalPhonology", 0.01f);
  model().setStimulus("cat");
  runCycles(40);
  EXPECT_EQ(model().gpcRoute().input(), "cat+");
  EXPECT_TRUE(model().gpcRoute().complete());
}

TEST_F(GPCDynamicsTest, CriticalPhonologyZeroReadsEveryPositionAtOnce) {
  model().setParameter("GPCCriticalPhonology", 0.0f);
  model().setStimulus("cat");
  runCycles(10);
  EXPECT_EQ(model().gpcLetterCount(), model().letterLayer().positions());
  EXPECT_EQ(model().gpcRoute().input(), "cat+");  // offering stops at the blank
  EXPECT_TRUE(model().gpcRoute().complete());
  // The body rule needs the complete string: (b)east -> ist from the first step.
  model().reset();
  model().setStimulus("beast");
  runCycles(10);
  EXPECT_EQ(model().gpcRoute().bodyOutput().substr(0, 3), "ist") << model().gpcRoute().trace();
}

// A string that fills the letter layer: on three letter positions "tac" has
// no blank after it. The route is complete once it has read the third
// position and closes the string with a blank of the last letter's
// activation, in the same step; before that it is not complete.
TEST(GPCDynamicsFullLayerTest, RouteReadingEveryPositionClosesTheString) {
  TinyNetwork network(testing::tinyLanguageDirectory(), false, 3);
  Model& model = network.model;
  model.setParameter("GPCEarlyLetterProbability", 1.0f);
  model.setParameter("GPCCriticalPhonology", 1.0f);  // one letter per cycle, by the draw
  model.setStimulus("tac");
  for (int i = 0; i < 10; ++i) model.runCycle();
  const GPCRoute& route = model.gpcRoute();
  EXPECT_EQ(route.input(), "ta");
  EXPECT_FALSE(route.complete());
  model.runCycle();
  EXPECT_EQ(route.input(), "tac+");
  EXPECT_TRUE(route.complete());
  EXPECT_EQ(route.output(), "tak+");
  EXPECT_EQ(route.outputActivation(3), route.outputActivation(2));
}

// Such a string is named before the cycle limit, with its rule
// pronunciation, at the defaults as with GPCCriticalPhonology 0 (the whole
// string at once); without the closing blank no phoneme position ever won
// with the blank and it ran to the limit.
TEST(GPCDynamicsFullLayerTest, StringFillingTheLetterLayerIsNamed) {
  for (float critical : {0.05f, 0.0f}) {
    TinyNetwork network(testing::tinyLanguageDirectory(), false, 3);
    Model& model = network.model;
    model.setParameter("GPCCriticalPhonology", critical);
    model.setStimulus("tac");
    int cycles = 0;
    while (!model.isNamed() && cycles < 1000) {
      model.runCycle();
      ++cycles;
    }
    EXPECT_TRUE(model.isNamed()) << critical;
    EXPECT_LT(cycles, 1000) << critical;
    EXPECT_EQ(model.outputPronunciation(), "tak") << critical;
    EXPECT_TRUE(model.isCorrect()) << critical;
  }
}

TEST_F(GPCDynamicsTest, OnsetThresholdAboveEveryLetterKeepsTheRouteOff) {
  model().setParameter("GPCOnsetThreshold", 1.0f);
  model().setStimulus("cat");
  runCycles(30);
  EXPECT_FALSE(model().gpcStarted());
  float strongest = 0.0f;
  for (int p = 0; p < model().letterLayer().positions(); ++p)
    strongest = std::max(strongest,
                         model().letterLayer().activation(p, model().letterLayer().winner(p)));
  EXPECT_LT(strongest, 1.0f);
}

TEST_F(GPCDynamicsTest, CertainEarlyOnsetStartsInTheFirstCycle) {
  model().setParameter("GPCOnsetThreshold", 1.0f);
  model().setParameter("GPCEarlyOnsetProbability", 1.0f);
  model().setStimulus("cat");
  runCycles(1);
  EXPECT_TRUE(model().gpcStarted());
  EXPECT_EQ(model().gpcLetterCount(), 1);
}

TEST_F(GPCDynamicsTest, LetterBelowInputThresholdIsOfferedWithZero) {
  model().setParameter("GPCInputThreshold", 1.0f);
  model().setParameter("GPCCriticalPhonology", 0.0f);
  model().setStimulus("cat");
  runCycles(10);
  const GPCRoute& route = model().gpcRoute();
  EXPECT_EQ(route.output(), "kat+");
  for (int i = 0; i < route.outputLength(); ++i) EXPECT_EQ(route.outputActivation(i), 0.0f);
  // Without the threshold the same letters carry their activations.
  model().setParameter("GPCInputThreshold", 0.0f);
  runCycles(1);
  EXPECT_GT(route.outputActivation(0), 0.0f);
}

TEST_F(GPCDynamicsTest, RouteOutputExcitesThePhonemes) {
  // Without lexical input the phonemes can only come from the route.
  for (const char* name : {"OrthlexPhonlexExcitation", "PhonlexPhonemeExcitation"})
    model().setParameter(name, 0.0f);
  model().setParameter("GPCCriticalPhonology", 0.0f);
  model().setStimulus("cat");
  runCycles(9);
  EXPECT_EQ(model().phonemeLayer().totalActivation(), 0.0f);
  runCycles(30);
  const Language& language = model().language();
  EXPECT_GT(model().phonemeLayer().activation(0, language.phonemeIndex('k')), 0.0f);
  EXPECT_GT(model().phonemeLayer().activation(2, language.phonemeIndex('t')), 0.0f);
}

TEST_F(GPCDynamicsTest, NewStimulusAndResetRestartTheRoute) {
  model().setStimulus("cat");
  runCycles(12);
  ASSERT_TRUE(model().gpcStarted());
  model().setStimulus("bat");
  EXPECT_FALSE(model().gpcStarted());
  EXPECT_EQ(model().gpcLetterCount(), 0);
  EXPECT_EQ(model().gpcRoute().output(), "");
  runCycles(12);
  model().runDecayCycle();
  EXPECT_TRUE(model().gpcStarted());  // only the working state goes
  EXPECT_EQ(model().gpcRoute().output(), "");
  model().reset();
  EXPECT_FALSE(model().gpcStarted());
  EXPECT_EQ(model().gpcLetterCount(), 0);
}

}  // namespace
}  // namespace velm
