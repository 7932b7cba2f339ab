// The lexicons' and the semantic layer's reported units are found through
// their lists of non-zero entries: they must be exactly the units a plain
// loop over every activation with `a >= minimum` finds, in the same order,
// in every cycle of a run, plain and with noise, at minimums above, at and
// below 0.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "language/language.h"
#include "network/model.h"
#include "results/reported_units.h"

namespace velm {
namespace {

using Visits = std::vector<std::pair<int, float>>;

Visits plainLoop(std::span<const float> activations, float minimum) {
  Visits visits;
  for (size_t i = 0; i < activations.size(); ++i) {
    if (activations[i] >= minimum) visits.emplace_back(static_cast<int>(i), activations[i]);
  }
  return visits;
}

template <typename ForEach>
Visits reported(ForEach forEach, const Model& model, float minimum) {
  Visits visits;
  forEach(model, minimum, [&](int i, float a) { visits.emplace_back(i, a); });
  return visits;
}

void expectSameVisits(const Model& model, float minimum) {
  const std::string where =
      "cycle " + std::to_string(model.cycleCount()) + ", minimum " + std::to_string(minimum);
  EXPECT_EQ(reported([](auto&&... a) { forEachReportedOrthographicEntry(a...); }, model, minimum),
            plainLoop(model.orthographicLexicon().activations(), minimum))
      << "orthographic lexicon, " << where;
  EXPECT_EQ(reported([](auto&&... a) { forEachReportedPhonologicalEntry(a...); }, model, minimum),
            plainLoop(model.phonologicalLexicon().activations(), minimum))
      << "phonological lexicon, " << where;
  ASSERT_NE(model.semanticLayer(), nullptr);
  EXPECT_EQ(reported([](auto&&... a) { forEachReportedSemanticUnit(a...); }, model, minimum),
            plainLoop(model.semanticLayer()->activations(), minimum))
      << "semantic layer, " << where;
}

TEST(ReportedUnits, ListedUnitsAreThoseOfAScanInEveryCycle) {
  Language english(std::string(SOURCE_DIR) + "/Languages/english-sem-1.1.7.1");
  for (float noise : {0.0f, 0.05f}) {
    Model model(english, false, 0, 0);
    if (noise != 0.0f) {
      for (const char* name : {"LetterNoise", "OrthlexNoise", "PhonlexNoise", "SemanticsNoise"})
        model.setParameter(name, noise);
      model.seedNoise(3);
    }
    for (const char* word : {"pint", "blint", "yacht"}) {
      model.reset();
      model.setStimulus(word);
      for (int cycle = 0; cycle < 120; ++cycle) {
        model.runCycle();
        for (float minimum : {0.01f, 1e-30f, 0.3f, 0.0f, -0.0f, -1.0f}) {
          expectSameVisits(model, minimum);
        }
        if (HasFailure()) return;
      }
      model.runDecayCycle();
      expectSameVisits(model, 0.01f);
    }
  }
}

}  // namespace
}  // namespace velm
