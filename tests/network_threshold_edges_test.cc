// The network's comparisons at their edges, where a cycle run on ordinary
// values cannot tell ">=" from ">": an entry exactly at its lexicon's
// threshold, a phoneme exactly at the GPC route's critical phonology; and the
// body rules' own excitation of the phonemes. The optimised cycle is held
// against the transcription of its equations (runReferenceCycle) where that
// computes the step; the route's letter count, which both share, against
// the rule itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "network/reference_cycle.h"
#include "tests/support/activation_bits.h"
#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::activationBits;
using testing::TinyNetwork;

// Runs `cycles` cycles of `stimulus` on both networks, the optimised cycle
// on the first and the transcription on the second; they must agree after
// each.
void runBoth(Model& optimised, Model& reference, int cycles) {
  for (int i = 0; i < cycles; ++i) {
    optimised.runCycle();
    runReferenceCycle(reference);
    ASSERT_EQ(activationBits(optimised), activationBits(reference))
        << "cycle " << optimised.cycleCount();
  }
}

int strongestEntry(const Lexicon& lexicon) {
  int strongest = 0;
  for (int i = 1; i < lexicon.count(); ++i) {
    if (lexicon.activation(i) > lexicon.activation(strongest)) strongest = i;
  }
  return strongest;
}

struct LexiconCase {
  const char* threshold;
  bool orthographic;
};

void PrintTo(const LexiconCase& c, std::ostream* out) { *out << c.threshold; }

class EntryAtThreshold : public ::testing::TestWithParam<LexiconCase> {};

// An entry exactly at threshold counts as above it: its own activation is
// taken out of the lateral inhibition it receives, as for every entry above.
TEST_P(EntryAtThreshold, IsLeftOutOfItsOwnLateralInhibition) {
  TinyNetwork optimised;
  TinyNetwork reference;
  for (Model* m : {&optimised.model, &reference.model}) m->setStimulus("cat");
  runBoth(optimised.model, reference.model, 60);
  const Model& m = optimised.model;
  const Lexicon& lexicon = GetParam().orthographic ? m.orthographicLexicon()
                                                   : m.phonologicalLexicon();
  const float a = lexicon.activation(strongestEntry(lexicon));
  ASSERT_GT(a, 0.0f);
  ASSERT_LT(a, 1.0f);
  for (Model* model : {&optimised.model, &reference.model}) {
    model->setParameter(GetParam().threshold, a);
  }
  runBoth(optimised.model, reference.model, 1);
}

INSTANTIATE_TEST_SUITE_P(Lexicons, EntryAtThreshold,
                         ::testing::Values(LexiconCase{"OrthlexThreshold", true},
                                           LexiconCase{"PhonlexThreshold", false}),
                         [](const auto& info) { return std::string(info.param.threshold); });

// The strongest phoneme at the position of the route's last output phoneme.
float strongestLastPhoneme(const Model& m) {
  const int last = m.gpcRoute().outputLength() - 1;
  if (last < 0 || last >= m.phonemeLayer().positions()) return 0.0f;
  float strongest = 0.0f;
  for (int u = 0; u < m.phonemeLayer().units(); ++u) {
    strongest = std::max(strongest, m.phonemeLayer().activation(last, u));
  }
  return strongest;
}

// The route takes one more letter when the last phoneme it produced has
// reached GPCCriticalPhonology, at it included; just below it, it waits.
TEST(GPCCriticalPhonology, ALetterIsTakenWhenTheLastPhonemeIsExactlyAtIt) {
  TinyNetwork at;
  TinyNetwork above;
  for (Model* m : {&at.model, &above.model}) m->setStimulus("cat");
  while (at.model.cycleCount() < 200 &&
         !(at.model.gpcStarted() && strongestLastPhoneme(at.model) > 0.0f)) {
    at.model.runCycle();
    above.model.runCycle();
  }
  const float strongest = strongestLastPhoneme(at.model);
  ASSERT_GT(strongest, 0.0f) << "the route never produced a phoneme";
  const int letters = at.model.gpcLetterCount();
  ASSERT_LT(letters, at.model.letterLayer().positions());
  at.model.setParameter("GPCCriticalPhonology", strongest);
  above.model.setParameter("GPCCriticalPhonology", std::nextafter(strongest, 2.0f));
  at.model.runCycle();
  above.model.runCycle();
  EXPECT_EQ(at.model.gpcLetterCount(), letters + 1);
  EXPECT_EQ(above.model.gpcLetterCount(), letters);
}

// beast ends in the body "east", so its body rule reads it too; the body's
// phonemes excite theirs with GPCRimePhonemeExcitation, here ten times
// GPCPhonemeExcitation.
TEST(BodyRuleOutput, ExcitesThePhonemesWithTheRimeExcitation) {
  TinyNetwork optimised;
  TinyNetwork reference;
  bool bodyActive = false;
  for (Model* m : {&optimised.model, &reference.model}) {
    m->setParameter("GPCRimePhonemeExcitation", 0.5f);
    m->setStimulus("beast");
  }
  for (int i = 0; i < 200; ++i) {
    runBoth(optimised.model, reference.model, 1);
    const GPCRoute& route = optimised.model.gpcRoute();
    if (route.bodyStart() >= 0 && route.bodyOutputLength() > 0 && route.bodyActivation(0) > 0.0f)
      bodyActive = true;
  }
  EXPECT_TRUE(bodyActive) << "the body rule never applied, so the check proves nothing";
}

}  // namespace
}  // namespace velm
