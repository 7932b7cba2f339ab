// The semantic step: external excitation, imageability, thresholds and the
// lateral links, on the tiny language with every other input switched off so
// that each activation follows from a few terms.
#include <gtest/gtest.h>

#include "network/activation_rule.h"
#include "common/error.h"
#include "tests/support/language_copy.h"
#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::LanguageCopy;
using testing::TinyNetwork;

// Units of the tiny language: 0 cat (rated), 1 bat (rated), 2 tab (unrated),
// 3 sea, 4 see, 5 bass-bas, 6 bass-bEs, 7 east (unrated), 8 beast,
// 9 assesses; links include cat -> bat (0.5).
constexpr int kCat = 0;
constexpr int kBat = 1;
constexpr int kTab = 2;

class SemanticStepTest : public ::testing::Test {
 protected:
  SemanticStepTest() {
    // No letter, lexical or phoneme activity: no stimulus features and no
    // feature input, no frequency bias.
    for (const char* name : {"FeatureLetterExcitation", "FeatureLetterInhibition",
                             "FrequencyScale", "SemanticsLateralInhibition",
                             "SemanticsExternalExcitation", "SemanticsOrthlexExcitation",
                             "SemanticsPhonlexExcitation", "OrthlexSemanticsExcitation",
                             "PhonlexSemanticsExcitation"})
      model().setParameter(name, 0.0f);
  }
  Model& model() { return network_.model; }
  const Language& language() { return network_.language; }
  float unit(int u) { return model().semanticLayer()->activation(u); }
  float rate() { return model().parameterValue("ActivationRate"); }

 private:
  TinyNetwork network_;
};

TEST_F(SemanticStepTest, ExternalExcitationStartsAtItsOnsetCycle) {
  ASSERT_EQ(language().semanticUnitName(kCat), "cat-kat");
  model().setParameter("SemanticsExternalOnset", 5);
  model().setParameter("SemanticsExternalExcitation", 0.5f);
  model().setSemanticTarget(kCat);
  for (int cycle = 1; cycle <= 4; ++cycle) model().runCycle();
  EXPECT_EQ(model().semanticLayer()->totalActivation(), 0.0f);
  model().runCycle();
  EXPECT_FLOAT_EQ(unit(kCat), 0.5f * rate());
  EXPECT_EQ(model().semanticLayer()->totalActivation(), unit(kCat));
  const float afterFive = unit(kCat);
  model().runCycle();
  EXPECT_GT(unit(kCat), afterFive);
  // Without the target nothing moves it any more.
  model().setSemanticTarget(-1);
  const float held = unit(kCat);
  model().runCycle();
  EXPECT_EQ(unit(kCat), held);
}

TEST_F(SemanticStepTest, ImageabilityBiasesOnlyRatedUnits) {
  model().setParameter("SemanticsExternalExcitation", 0.5f);
  model().setParameter("ImageabilityScale", 0.2f);
  const float m = language().imageability(kBat);
  ASSERT_LT(m, 0.0f);
  ASSERT_EQ(language().imageability(kTab), 1.0f);

  model().setSemanticTarget(kBat);
  model().runCycle();
  EXPECT_FLOAT_EQ(unit(kBat), applyNetInput(0.0f, 0.5f + m * 0.2f, rate()));
  model().reset();
  model().setSemanticTarget(kTab);
  model().runCycle();
  EXPECT_FLOAT_EQ(unit(kTab), 0.5f * rate());

  model().reset();
  model().setParameter("ImageabilityScale", 0.0f);
  model().setSemanticTarget(kBat);
  model().runCycle();
  EXPECT_FLOAT_EQ(unit(kBat), 0.5f * rate());
}

TEST_F(SemanticStepTest, UnitAtThresholdExcitesItsOrthographicEntryOnly) {
  model().setParameter("SemanticsExternalExcitation", 0.5f);
  model().setSemanticTarget(kTab);
  model().runCycle();
  const float s = unit(kTab);
  ASSERT_GT(s, 0.0f);
  model().setParameter("SemanticsThreshold", s);
  model().setParameter("SemanticsOrthlexExcitation", 0.3f);
  model().setParameter("SemanticsPhonlexExcitation", 0.3f);
  model().setSemanticTarget(-1);
  model().runCycle();
  const int orthographic = language().semanticOrthographicEntry(kTab);
  const int phonological = language().semanticPhonologicalEntry(kTab);
  EXPECT_FLOAT_EQ(model().orthographicLexicon().activation(orthographic),
                  applyNetInput(0.0f, s * 0.3f, rate()));
  EXPECT_EQ(model().phonologicalLexicon().activation(phonological), 0.0f);
}

TEST_F(SemanticStepTest, LinkedUnitIsSparedTheLateralInhibitionOfItsSource) {
  const float L = 0.1f;
  model().setParameter("SemanticsLateralInhibition", L);
  model().setParameter("SemanticsExternalExcitation", 0.5f);
  model().setSemanticTarget(kCat);
  model().runCycle();
  const float x = unit(kCat);
  model().setSemanticTarget(kBat);
  model().runCycle();
  // bat: the external input and cat's link, no lateral inhibition from cat.
  const float y = unit(kBat);
  EXPECT_FLOAT_EQ(y, applyNetInput(0.0f, 0.5f + 0.5f * x, rate()));
  EXPECT_FLOAT_EQ(unit(kCat), x);  // its own activation is no competitor

  model().setSemanticTarget(-1);
  model().runCycle();
  // cat is inhibited by bat, which has no link to it; bat is not by cat.
  EXPECT_FLOAT_EQ(unit(kCat), applyNetInput(x, -((x + y) - x) * L, rate()));
  EXPECT_FLOAT_EQ(unit(kBat), applyNetInput(y, 0.5f * x, rate()));
  // tab, reached by no link and at 0, stays there under the inhibition.
  EXPECT_EQ(unit(kTab), 0.0f);
}

TEST(SemanticLayerAbsenceTest, LanguageWithoutSemanticUnitsRunsWithoutTheLayer) {
  LanguageCopy copy;
  copy.write("vocabulary", "cat kat OP 10 8\nbat bat OP 5 4\n");
  copy.write("semantics", "# none\n");
  TinyNetwork network(copy.path());
  Model& m = network.model;
  EXPECT_EQ(m.semanticLayer(), nullptr);
  EXPECT_EQ(m.semanticUnitCount(), 0);
  try {
    m.setSemanticTarget(-1);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 "cannot set semantics excitation target, the Semantics layer is not defined");
  }
  m.setStimulus("cat");
  for (int i = 0; i < 200 && !m.isNamed(); ++i) m.runCycle();
  EXPECT_EQ(m.outputPronunciation(), "kat");
  EXPECT_TRUE(m.isCorrect());
}

}  // namespace
}  // namespace velm
