// The Model: its layers as built from a language, its parameters, the
// presentation of a stimulus, reset and the semantic target.
#include <gtest/gtest.h>

#include <string>

#include "common/error.h"
#include "tests/support/error_text.h"
#include "tests/support/language_copy.h"
#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::errorOf;
using testing::LanguageCopy;
using testing::TinyNetwork;

// Each test builds its own small network from the tiny language, drives it through the public
// setters, stimuli and cycles, and compares what the accessors then report, so no state passes
// between tests. Construction comes first, then parameters, stimuli, reset, the semantic target
// and decay. The stimulus, reset and decay tests run cycles beforehand, because a freshly built
// network holds no activation that could be kept, cleared or halved.
TEST(ModelConstructionTest, DefaultPositionsComeFromTheLanguage) {
  TinyNetwork network;
  const Model& m = network.model;
  EXPECT_EQ(m.featureLayer().positions(), 6);
  EXPECT_EQ(m.featureLayer().features(), 4);
  EXPECT_EQ(m.letterLayer().positions(), 6);
  EXPECT_EQ(m.letterLayer().units(), 7);  // six layer letters and the blank; x is no layer letter
  EXPECT_EQ(m.phonemeLayer().positions(), 6);
  EXPECT_EQ(m.phonemeLayer().units(), 9);
  EXPECT_EQ(m.semanticUnitCount(), 10);
  EXPECT_EQ(m.skippedEntries(), 1u);  // assesses: too long for both layers
  EXPECT_EQ(m.semanticTarget(), -1);
  EXPECT_EQ(m.cycleCount(), 0);
  EXPECT_FLOAT_EQ(m.parameterValue("ActivationRate"), 0.2f);
  EXPECT_EQ(m.parameterValue(param::GPCOnset), 10.0f);
}

TEST(ModelConstructionTest, ThreeLetterPositionsSkipLongerWords) {
  TinyNetwork network(testing::tinyLanguageDirectory(), false, 3, 0);
  const Model& m = network.model;
  EXPECT_EQ(m.letterLayer().positions(), 3);
  EXPECT_EQ(m.featureLayer().positions(), 3);
  EXPECT_LT(m.orthographicLexicon().find("cat"), m.orthographicLexicon().count());
  // With three letter positions, the four-letter words bass and east get no entry, and find
  // reports an absent word as -1.
  EXPECT_EQ(m.orthographicLexicon().find("bass"), -1);
  EXPECT_EQ(m.orthographicLexicon().find("east"), -1);
  EXPECT_GT(m.skippedEntries(), 2u);
}

TEST(ModelConstructionTest, MissingRuleFileFailsTheConstruction) {
  LanguageCopy copy;
  copy.remove("gpcrules");
  // The language is read outside the expectation, so the Error has to come from building the
  // Model. The file is removed from a copy, which leaves the language directory used by other
  // tests whole.
  Language language(copy.path());
  EXPECT_THROW(Model(language, false, 0, 0), Error);
}

TEST(ModelParametersTest, SetParameterChecksNameAndValue) {
  TinyNetwork network;
  Model& m = network.model;
  // Names match whatever their case, and the next pair shows ImagScale reaching the same parameter
  // as ImageabilityScale. Both values are exact in binary, so plain equality is enough.
  m.setParameter("letternoise", 0.25f);
  EXPECT_EQ(m.parameterValue("LetterNoise"), 0.25f);
  m.setParameter("ImagScale", 0.5f);
  EXPECT_EQ(m.parameterValue(param::ImageabilityScale), 0.5f);
  EXPECT_EQ(errorOf([&] { m.setParameter("Nonsense", 0.1f); }), "Nonsense: no such parameter");
  EXPECT_EQ(errorOf([&] { m.setParameter("LetterNoise", 1.5f); }),
            "attempt to use illegal parameter value");
  // The onset takes whole numbers: 10 is its default, but 2.5 is refused.
  EXPECT_EQ(errorOf([&] { m.setParameter("GPCOnset", 2.5f); }),
            "attempt to use illegal parameter value");
  // A refused call leaves the earlier value in place, here 0.25 and the onset of 10.
  EXPECT_EQ(m.parameterValue("LetterNoise"), 0.25f);
  EXPECT_EQ(m.parameterValue("GPCOnset"), 10.0f);
  EXPECT_EQ(errorOf([&] { m.setParameterValue(param::LetterDecay, -0.1f); }),
            "attempt to use illegal parameter value");
  // The language keeps its own default of 0 while the model holds 0.25, which is what
  // loadDefaultParameters restores from.
  EXPECT_EQ(m.languageDefault("LetterNoise"), 0.0f);
  m.loadDefaultParameters();
  EXPECT_EQ(m.parameterValue("LetterNoise"), 0.0f);
}

TEST(ModelStimulusTest, PrepareAdaptsAndChecksWithoutChangingTheModel) {
  TinyNetwork network;
  Model& m = network.model;
  // Capitals are lowered and the k is dropped without an error, whereas the question mark below is
  // refused.
  EXPECT_EQ(m.prepareStimulus("BAck"), "bac");
  EXPECT_EQ(m.stimulus(), "");
  EXPECT_EQ(errorOf([&] { m.prepareStimulus("ca?t"); }),
            "illegal character '?' encountered in input 'ca?t'");
  // x is a letter of the language, although not one of the letter layer.
  EXPECT_EQ(m.prepareStimulus("tax"), "tax");
}

TEST(ModelStimulusTest, SetStimulusKeepsActivationsAndRestartsTheCount) {
  TinyNetwork network;
  Model& m = network.model;
  m.setStimulus("cat");
  EXPECT_EQ(m.rulePronunciation(), "kat");
  EXPECT_EQ(m.featureLayer().value(3, 0), 0);  // the blank's features
  for (int i = 0; i < 5; ++i) m.runCycle();
  const float letterTotal = m.letterLayer().totalActivation();
  // A total of zero would make the later equality hold even if setStimulus cleared the layers.
  ASSERT_GT(letterTotal, 0.0f);
  m.setSemanticTarget(3);

  m.setStimulus("sees");
  EXPECT_EQ(m.cycleCount(), 0);
  EXPECT_EQ(m.stimulus(), "sees");
  EXPECT_EQ(m.rulePronunciation(), "sis");  // z after i becomes s by the output rule
  EXPECT_EQ(m.letterLayer().totalActivation(), letterTotal);
  EXPECT_EQ(m.semanticTarget(), 3);
  EXPECT_FALSE(m.gpcStarted());
  EXPECT_EQ(m.gpcRoute().output(), "");  // the route's state is cleared again
}

TEST(ModelStimulusTest, IllegalCharacterFailsSetStimulus) {
  TinyNetwork network;
  EXPECT_EQ(errorOf([&] { network.model.setStimulus("c!t"); }),
            "illegal character '!' encountered in input 'c!t'");
}

TEST(ModelResetTest, ResetReturnsToTheInitialState) {
  TinyNetwork network;
  Model& m = network.model;
  m.setStimulus("cat");
  m.setSemanticTarget(0);
  for (int i = 0; i < 40; ++i) m.runCycle();
  // Makes sure there is a pronunciation for reset to clear.
  ASSERT_NE(m.outputPronunciation(), "");
  m.setParameter("LetterNoise", 0.1f);

  m.reset();
  EXPECT_EQ(m.stimulus(), "");
  EXPECT_EQ(m.rulePronunciation(), "");
  EXPECT_EQ(m.outputPronunciation(), "");
  EXPECT_EQ(m.targetPronunciation(), "");
  EXPECT_FALSE(m.isCorrect());
  EXPECT_EQ(m.matchCount(), 0);
  EXPECT_EQ(m.mismatchCount(), 0);
  EXPECT_EQ(m.cycleCount(), 0);
  EXPECT_EQ(m.semanticTarget(), -1);
  EXPECT_EQ(m.letterLayer().totalActivation(), 0.0f);
  EXPECT_EQ(m.orthographicLexicon().totalActivation(), 0.0f);
  EXPECT_EQ(m.phonemeLayer().totalActivation(), 0.0f);
  EXPECT_EQ(m.semanticLayer()->totalActivation(), 0.0f);
  EXPECT_EQ(m.featureLayer().value(0, 0), 0);
  // Parameters are settings, not state, so the noise set before the reset survives it.
  EXPECT_EQ(m.parameterValue("LetterNoise"), 0.1f);
}

TEST(ModelResetTest, RunAfterResetRepeatsTheFirstRun) {
  TinyNetwork network;
  Model& m = network.model;
  auto runCat = [&m] {
    m.setStimulus("cat");
    std::string trace;
    for (int i = 0; i < 30; ++i) {
      m.runCycle();
      // The output is recorded after every cycle, so two runs that part midway and end alike still
      // differ.
      trace += m.outputPronunciation() + ",";
    }
    // The phoneme total is compared as text with six decimals.
    return trace + std::to_string(m.phonemeLayer().totalActivation());
  };
  const std::string first = runCat();
  m.reset();
  EXPECT_EQ(runCat(), first);
}

TEST(ModelSemanticTargetTest, AcceptsUnitsAndMinusOne) {
  TinyNetwork network;
  Model& m = network.model;
  // The ten semantic units are numbered 0 to 9, so 9 is the last one accepted and 10 the first
  // refused; -1 means no target.
  m.setSemanticTarget(9);
  EXPECT_EQ(m.semanticTarget(), 9);
  m.setSemanticTarget(-1);
  EXPECT_EQ(m.semanticTarget(), -1);
  EXPECT_EQ(errorOf([&] { m.setSemanticTarget(-2); }), "Semantics unit -2 does not exist");
  EXPECT_EQ(errorOf([&] { m.setSemanticTarget(10); }), "Semantics unit 10 does not exist");
}

TEST(ModelDecayCycleTest, DecaysEveryLayerAndKeepsTheResult) {
  TinyNetwork network;
  Model& m = network.model;
  m.setStimulus("cat");
  for (int i = 0; i < 40; ++i) m.runCycle();
  const std::string output = m.outputPronunciation();
  const float letters = m.letterLayer().totalActivation();
  const float orthography = m.orthographicLexicon().totalActivation();
  // The rates change only after the forty cycles, so those run with the defaults and the decay
  // cycle alone sees 0.5.
  for (const char* name : {"LetterDecay", "OrthlexDecay", "PhonlexDecay", "PhonemeDecay",
                           "SemanticsDecay"})
    m.setParameter(name, 0.5f);
  m.runDecayCycle();
  // A decay cycle isn't counted and doesn't read out a new pronunciation, although the phonemes
  // decay too.
  EXPECT_EQ(m.cycleCount(), 40);
  EXPECT_EQ(m.outputPronunciation(), output);
  // A rate of 0.5 halves each total; the tolerance covers rounding in the sums.
  EXPECT_NEAR(m.letterLayer().totalActivation(), letters * 0.5f, 1e-5f);
  EXPECT_NEAR(m.orthographicLexicon().totalActivation(), orthography * 0.5f, 1e-5f);
}

}  // namespace
}  // namespace velm
