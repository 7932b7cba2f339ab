// SemanticInputs::sumLinks gives, on the English links, the sums X(t) and
// Y(t) of the plain loop over the links in file order, bit for bit: with
// most units active (where it adds up blocks of targets in vector lanes) and
// with few (where it follows the active units' links), for activations with
// -0, NaN, infinities and subnormals and for thresholds at, below and above
// 0. Run on each vector path by CTest.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "language/language.h"
#include "network/model.h"
#include "network/semantic_inputs.h"

namespace velm {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Language& english() {
  static Language language(std::string(SOURCE_DIR) + "/Languages/english-sem-1.1.7.1");
  return language;
}

struct Pattern {
  const char* name;
  double active;                   // the share of units not at 0
  std::vector<float> odd = {};     // values that replace a tenth of the active ones
};

// Activations with about `pattern.active` of the units in (0, 1], some of
// them replaced by the odd values, and the rest at +0.
std::vector<float> activations(const Pattern& pattern, int units, uint32_t seed) {
  std::mt19937 engine(seed);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  std::uniform_real_distribution<float> level(0.0f, 1.0f);
  std::vector<float> s(units, 0.0f);
  for (float& a : s) {
    if (chance(engine) >= pattern.active) continue;
    a = 1.0f - level(engine);
    if (!pattern.odd.empty() && chance(engine) < 0.1)
      a = pattern.odd[engine() % pattern.odd.size()];
  }
  return s;
}

TEST(SemanticLinkSums, EveryPatternAndThresholdGivesThePlainLoopsBits) {
  Language& language = english();
  const Model model(language, false, 0, 0);
  SemanticInputs inputs;
  inputs.build(language, model.orthographicLexicon().count(), model.phonologicalLexicon().count());
  const int units = language.semanticUnitCount();

  const std::vector<Pattern> patterns = {
      {"every unit", 1.0},
      {"nine in ten", 0.9},
      {"half", 0.5},
      {"a third", 0.3},
      {"a twentieth", 0.05},
      {"half with odd values", 0.5, {-0.0f, kNaN, kInfinity, -kInfinity, 0x1p-140f, 1.0f, -0.5f}},
      {"every unit at -0 or NaN", 1.0, {-0.0f, kNaN}},
      {"few with odd values", 0.05, {-0.0f, kNaN, kInfinity, 0x1p-140f}},
  };
  const float thresholds[] = {0.5f, 0.03f, 0.0f, -0.0f, -1.0f, 1.0f, kInfinity, -kInfinity, kNaN};
  uint32_t seed = 17;
  for (const Pattern& pattern : patterns) {
    const std::vector<float> s = activations(pattern, units, seed++);
    std::vector<int> nonZero;
    for (int u = 0; u < units; ++u) {
      if (s[u] != 0.0f) nonZero.push_back(u);
    }
    for (float threshold : thresholds) {
      std::vector<float> x(units, 0.0f);
      std::vector<float> y(units, 0.0f);
      for (const SemanticLink& link : language.semanticLinks()) {
        const float a = s[link.from];
        if (a >= threshold) {
          x[link.to] += link.strength * a;
          y[link.to] += a;
        }
      }
      inputs.sumLinks(s.data(), nonZero, threshold);
      int differing = 0;
      for (int u = 0; u < units; ++u) {
        differing += std::bit_cast<uint32_t>(inputs.linkExcitation()[u]) !=
                     std::bit_cast<uint32_t>(x[u]);
        differing += std::bit_cast<uint32_t>(inputs.linkActivation()[u]) !=
                     std::bit_cast<uint32_t>(y[u]);
      }
      EXPECT_EQ(differing, 0) << pattern.name << ", threshold " << threshold;
      inputs.clearSums();
      for (int u = 0; u < units; ++u) {
        ASSERT_EQ(std::bit_cast<uint32_t>(inputs.linkExcitation()[u]), 0u) << pattern.name;
        ASSERT_EQ(std::bit_cast<uint32_t>(inputs.linkActivation()[u]), 0u) << pattern.name;
      }
    }
  }
}

}  // namespace
}  // namespace velm
