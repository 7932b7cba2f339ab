// The start-up steps of a simulation: the semantic target lookup, the -P
// changes, the WORD and the headings.
#include <gtest/gtest.h>

#include <string>

#include "common/error.h"
#include "driver/simulation.h"
#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::TinyNetwork;

// Both lookups ignore case, yet case folding cannot mix up bass-bas and bass-bEs, because they
// differ in the vowel itself. A spelling shared by two units gives the lower index.
TEST(FindSemanticUnitTest, MatchesTheSpellingOrTheFullNameInAnyCase) {
  TinyNetwork network;
  const Language& language = network.language;
  EXPECT_EQ(findSemanticUnit(language, "cat"), 0);
  EXPECT_EQ(findSemanticUnit(language, "CAT"), 0);
  EXPECT_EQ(findSemanticUnit(language, "bass"), 5);  // the first of bass-bas, bass-bEs
  EXPECT_EQ(findSemanticUnit(language, "bass-bEs"), 6);
  EXPECT_EQ(findSemanticUnit(language, "BASS-BES"), 6);
  // A prefix of a full name is neither a spelling nor a full name, so it finds nothing.
  EXPECT_EQ(findSemanticUnit(language, "bass-b"), -1);
  EXPECT_EQ(findSemanticUnit(language, "eat"), -1);  // a word without a unit
}

// One state runs through the whole test, so each expectation also depends on the calls before it.
TEST(SimulationStepsTest, SemanticTargetFromTheOptions) {
  TinyNetwork network;
  Options options;
  RunState state;
  resolveSemanticTarget(options, network.language, state);
  EXPECT_EQ(state.semanticTargetIndex, -1);
  options.semanticTargetName = "nOnE";
  resolveSemanticTarget(options, network.language, state);
  EXPECT_EQ(state.semanticTargetIndex, -1);
  options.semanticTargetName = "see";
  resolveSemanticTarget(options, network.language, state);
  EXPECT_EQ(state.semanticTargetIndex, 4);
  options.semanticTargetName = "dog";
  // A try block instead of EXPECT_THROW, because the text of the message is checked as well; FAIL
  // covers a call that returns normally.
  try {
    resolveSemanticTarget(options, network.language, state);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "'dog' is not in the semantic system");
  }

  ::testing::internal::CaptureStdout();
  // This runs after the failed lookup of dog, so see-si also shows that the error left index 4 in
  // place.
  reportSemanticTarget(state, network.language, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Semantics external excitation target set to see-si\n");
}

TEST(SimulationStepsTest, ParameterChangesRunLastToFirstAndStopAtAFault) {
  TinyNetwork network;
  Options options;
  options.setParameterChange("LetterNoise", 0.1f);
  options.setParameterChange("activationrate", 0.3f);
  ::testing::internal::CaptureStdout();
  applyCommandLineParameterChanges(options, network.model);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Parameter changes:\n- activationrate set to 0.3\n- LetterNoise set to 0.1\n");
  // The change was given as activationrate, so reading it back under this spelling shows that
  // names match in any case.
  EXPECT_EQ(network.model.parameterValue("ActivationRate"), 0.3f);

  // The list is walked from its end: LetterDecay is applied and printed, then Nonsense throws.
  // What was done before the error stays, both the printed line and the value 0.5.
  options.parameterChanges = {{"Nonsense", 0.5f}, {"LetterDecay", 0.5f}};
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(applyCommandLineParameterChanges(options, network.model), Error);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Parameter changes:\n- LetterDecay set to 0.5\n");
  EXPECT_EQ(network.model.parameterValue("LetterDecay"), 0.5f);

  ::testing::internal::CaptureStdout();
  // With no changes even the heading is left out.
  applyCommandLineParameterChanges(Options{}, network.model);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(SimulationStepsTest, WordIsAdaptedAndHeadingFollowsQuiet) {
  TinyNetwork network;
  Options options;
  options.input = "BAck";
  prepareSingleWord(options, network.model);
  EXPECT_EQ(options.input, "bac");
  options.runMode = RunMode::Batch;
  options.input = "batch.txt";
  prepareSingleWord(options, network.model);  // not a WORD: left alone
  EXPECT_EQ(options.input, "batch.txt");

  ::testing::internal::CaptureStdout();
  // Called once loud and once quiet within one capture, so a single heading proves that the second
  // call printed nothing.
  printResultsHeading(options);
  options.quiet = true;
  printResultsHeading(options);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Results:\n");
}

}  // namespace
}  // namespace velm
