// FeatureLayer, PositionalLayer, SemanticLayer and gaussianNoise.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/error.h"
#include "language/language.h"
#include "network/feature_layer.h"
#include "network/gaussian_noise.h"
#include "network/positional_layer.h"
#include "network/semantic_layer.h"
#include "tests/support/language_copy.h"

namespace velm {
namespace {

// --- gaussianNoise ---

// The polar method written out on the draws of the C library's `random`.
float polarSample(float sd) {
  for (;;) {
    // random() runs from 0 to 2^31 - 1, so the scaling puts u1 in [-1, 1]; a draw of 2^30 gives 0.
    // Rounding to float can yield exactly 1, which the test on s rejects.
    float u1 = 2.0f * static_cast<float>(random()) / 2147483648.0f - 1.0f;
    float u2 = 2.0f * static_cast<float>(random()) / 2147483648.0f - 1.0f;
    float s = u1 * u1 + u2 * u2;
    // Points outside the unit circle would put a negative number under the root, and s == 0 has no
    // logarithm. Each rejected pair still uses up two draws, so both sides must reject alike to
    // stay in step.
    if (s >= 1.0f || s == 0.0f) continue;
    // Only the value from u1 is used; the second normal value that the pair could give is dropped.
    // The root is computed in double and rounded to float before the products, which matters
    // because the results are compared exactly.
    return u1 * static_cast<float>(std::sqrt(-2.0 * std::log(static_cast<double>(s)) / s)) * sd;
  }
}

TEST(GaussianNoiseTest, FollowsThePolarMethodOnTheGenerator) {
  // Seeds the C library's global generator, which polarSample reads. All expected values are
  // collected before the RandomStream with the same seed exists, so the two sequences cannot
  // disturb each other.
  srandom(2024);
  std::vector<float> expected;
  for (int i = 0; i < 50; ++i) expected.push_back(polarSample(0.3f));
  RandomStream random(2024);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(gaussianNoise(random, 0.3f), expected[i]) << i;
}

TEST(GaussianNoiseTest, HasMeanZeroAndTheGivenDeviation) {
  RandomStream random(99);
  // With 40000 samples of deviation 2 the standard error of the mean is 2 / 200 = 0.01, so the
  // tolerance of 0.05 is five standard errors.
  const int n = 40000;
  double sum = 0.0, squares = 0.0;
  for (int i = 0; i < n; ++i) {
    double x = gaussianNoise(random, 2.0f);
    sum += x;
    squares += x * x;
  }
  double mean = sum / n;
  EXPECT_NEAR(mean, 0.0, 0.05);
  EXPECT_NEAR(std::sqrt(squares / n - mean * mean), 2.0, 0.05);
}

// --- FeatureLayer ---

class FeatureLayerTest : public ::testing::Test {
 protected:
  std::vector<int> row(const FeatureLayer& layer, int p) const {
    std::vector<int> values;
    for (int k = 0; k < layer.features(); ++k) values.push_back(layer.value(p, k));
    return values;
  }
  std::vector<int> letterFeatures(char c) const {
    std::vector<int> values;
    for (int k = 0; k < language_.featureCount(); ++k)
      values.push_back(language_.featureValue(language_.letterIndex(c), k));
    return values;
  }

  // gtest builds a new fixture object for each test, so every test loads its own Language.
  Language language_{testing::tinyLanguageDirectory()};
};

TEST_F(FeatureLayerTest, ShortStimulusIsPaddedWithBlanks) {
  FeatureLayer layer(8, language_.featureCount());
  layer.setInput("cab", language_);
  EXPECT_EQ(row(layer, 0), letterFeatures('c'));
  // Literal values pin the row independently of letterFeatures, which reads the same Language that
  // fills the layer.
  EXPECT_EQ(row(layer, 1), (std::vector<int>{1, 0, 0, 1}));  // a
  EXPECT_EQ(row(layer, 2), letterFeatures('b'));
  for (int p = 3; p < 8; ++p) EXPECT_EQ(row(layer, p), (std::vector<int>{0, 0, 0, 0})) << p;
  layer.reset();
  EXPECT_EQ(row(layer, 0), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(FeatureLayerTest, CharactersBeyondTheLastPositionAreIgnored) {
  FeatureLayer layer(2, language_.featureCount());
  // 'Q' is illegal, as the next test shows, but here it falls at position 2 of a two-position
  // layer and raises no error.
  layer.setInput("exQ", language_);
  EXPECT_EQ(row(layer, 1), letterFeatures('x'));  // a letter outside the letter layer
}

TEST_F(FeatureLayerTest, IllegalCharacterKeepsTheRowsBeforeIt) {
  FeatureLayer layer(4, language_.featureCount());
  try {
    // The error arises at the second character, after the row for 'e' has been written; that row
    // is not rolled back.
    layer.setInput("eQt", language_);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "illegal character 'Q' encountered in input 'eQt'");
  }
  EXPECT_EQ(row(layer, 0), letterFeatures('e'));
}

// --- PositionalLayer and SemanticLayer: one activation rule ---

struct RuleCase {
  float activation;
  float net;
  float expected;
};

class ActivationRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ActivationRuleTest, PositionalLayerUpdate) {
  RandomStream random;
  const RuleCase& c = GetParam();
  PositionalLayer layer(2, 3);
  layer.setNet(1, 2, c.activation);
  // The arguments are rate, noise deviation, decay, threshold and decay trigger. At rate 1 from
  // activation 0 the unit takes on its net input, which loads the starting value. The trigger of 2
  // lies above the maximum activation of 1, so no decay flag is set.
  layer.update(1.0f, 0.0f, 0.0f, 2.0f, 2.0f, random);
  ASSERT_FLOAT_EQ(layer.activation(1, 2), c.activation);
  // Adding is enough because the first update cleared the net input; a leftover 0.5 would change
  // the result.
  layer.addNet(1, 2, c.net);
  layer.update(0.2f, 0.0f, 0.0f, 2.0f, 2.0f, random);
  EXPECT_FLOAT_EQ(layer.activation(1, 2), c.expected);
  EXPECT_EQ(layer.net(1, 2), 0.0f);  // cleared by the update
  EXPECT_EQ(layer.activation(0, 0), 0.0f);
}

TEST_P(ActivationRuleTest, SemanticLayerUpdate) {
  RandomStream random;
  const RuleCase& c = GetParam();
  SemanticLayer layer(3);
  layer.addNet(1, c.activation);
  layer.update(1.0f, 0.0f, 0.0f, 2.0f, 2.0f, random);
  ASSERT_FLOAT_EQ(layer.activation(1), c.activation);
  layer.addNet(1, c.net);
  layer.update(0.2f, 0.0f, 0.0f, 2.0f, 2.0f, random);
  EXPECT_FLOAT_EQ(layer.activation(1), c.expected);
  EXPECT_EQ(layer.net(1), 0.0f);
}

// At rate 0.2 a positive net is scaled by the room left up to 1: 0.5 + 0.5 * 0.5 * 0.2 = 0.55. A
// negative net is scaled by the activation itself: 0.5 - 0.5 * 0.5 * 0.2 = 0.45. Nets of 20 and
// -20 overshoot to 4 and -1.5 and are clamped to 1 and 0.
INSTANTIATE_TEST_SUITE_P(WorkedNumbers, ActivationRuleTest,
                         ::testing::Values(RuleCase{0.5f, 0.5f, 0.55f},
                                           RuleCase{0.5f, -0.5f, 0.45f},
                                           RuleCase{0.0f, 20.0f, 1.0f},
                                           RuleCase{0.5f, -20.0f, 0.0f},
                                           RuleCase{0.0f, 0.0f, 0.0f}));

TEST(PositionalLayerTest, DecayFlagsArePerPositionAndActWithinTheUpdate) {
  RandomStream random;
  PositionalLayer layer(2, 3);
  for (int u = 0; u < 3; ++u) {
    layer.setNet(0, u, 0.5f);
    layer.setNet(1, u, 0.5f);
  }
  layer.setNet(1, 0, 0.1f);
  // Trigger 0.5: unit 0 of position 0 sets its flag, so units 1 and 2 there
  // decay at once; position 1 reaches the trigger only at its unit 1.
  layer.update(1.0f, 0.0f, 0.1f, 0.0f, 0.5f, random);
  EXPECT_TRUE(layer.decayFlag(0));
  EXPECT_TRUE(layer.decayFlag(1));
  // The unit that sets the flag is not decayed by it in that update; those after it are, to 0.5 *
  // 0.9 = 0.45.
  EXPECT_FLOAT_EQ(layer.activation(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(layer.activation(0, 1), 0.45f);
  EXPECT_FLOAT_EQ(layer.activation(0, 2), 0.45f);
  EXPECT_FLOAT_EQ(layer.activation(1, 0), 0.1f);
  EXPECT_FLOAT_EQ(layer.activation(1, 1), 0.5f);
  EXPECT_FLOAT_EQ(layer.activation(1, 2), 0.45f);
  // A clamped 1 decays to 0.9 in the same update.
  layer.setNet(0, 0, 20.0f);
  // Unit 0 comes first in its position yet decays this time, because the flag persists from the
  // previous update.
  layer.update(0.2f, 0.0f, 0.1f, 0.0f, 0.5f, random);
  EXPECT_FLOAT_EQ(layer.activation(0, 0), 0.9f);
  layer.reset();
  EXPECT_FALSE(layer.decayFlag(0));
  EXPECT_EQ(layer.activation(0, 1), 0.0f);
}

TEST(PositionalLayerTest, SumsCountActivationsAtOrAboveTheThreshold) {
  RandomStream random;
  PositionalLayer layer(2, 2);
  layer.setNet(0, 0, 0.25f);
  layer.setNet(0, 1, 0.125f);
  layer.setNet(1, 1, 0.5f);
  // The threshold equals unit 0's activation of 0.25, which still counts; 0.125 enters
  // totalActivation only.
  layer.update(1.0f, 0.0f, 0.0f, 0.25f, 2.0f, random);
  EXPECT_FLOAT_EQ(layer.positionSum(0), 0.25f);
  EXPECT_FLOAT_EQ(layer.positionSum(1), 0.5f);
  EXPECT_FLOAT_EQ(layer.totalActivation(), 0.875f);
  EXPECT_FLOAT_EQ(layer.totalAboveThreshold(), 0.75f);
  // Halves every activation although no flag is set, then recomputes the sums against the new
  // threshold of 0.2: 0.125 + 0.0625 + 0.25 = 0.4375 in total.
  layer.decayOnly(0.5f, 0.2f);
  EXPECT_FLOAT_EQ(layer.activation(1, 1), 0.25f);
  EXPECT_FLOAT_EQ(layer.positionSum(0), 0.0f);  // 0.125 is below 0.2 now
  EXPECT_FLOAT_EQ(layer.positionSum(1), 0.25f);
  EXPECT_FLOAT_EQ(layer.totalActivation(), 0.4375f);
  EXPECT_FLOAT_EQ(layer.totalAboveThreshold(), 0.25f);
  EXPECT_FALSE(layer.decayFlag(0));
}

TEST(PositionalLayerTest, DecayOnlyLeavesNetInputs) {
  PositionalLayer layer(1, 1);
  layer.addNet(0, 0, 0.3f);
  // Unlike update, decayOnly does not consume the net input, so the later subtraction starts from
  // 0.3.
  layer.decayOnly(0.1f, 0.0f);
  EXPECT_FLOAT_EQ(layer.net(0, 0), 0.3f);
  layer.subtractNet(0, 0, 0.1f);
  EXPECT_FLOAT_EQ(layer.net(0, 0), 0.2f);
}

TEST(PositionalLayerTest, WinnerIsTheFirstHighestAndTheBlankWhenAllAreZero) {
  RandomStream random;
  PositionalLayer layer(2, 4);
  EXPECT_EQ(layer.winner(0), 0);
  layer.setNet(1, 1, 0.5f);
  layer.setNet(1, 3, 0.5f);
  layer.setNet(1, 2, 0.25f);
  layer.update(1.0f, 0.0f, 0.0f, 0.0f, 2.0f, random);
  // Units 1 and 3 tie at 0.5, and the lower index wins.
  EXPECT_EQ(layer.winner(1), 1);
  EXPECT_EQ(layer.winner(0), 0);
}

TEST(PositionalLayerTest, LateralInhibitionSparesTheUnitsOwnShare) {
  RandomStream random;
  PositionalLayer layer(1, 3);
  layer.setNet(0, 0, 0.5f);
  layer.setNet(0, 1, 0.25f);
  layer.setNet(0, 2, 0.125f);
  layer.update(1.0f, 0.0f, 0.0f, 0.2f, 2.0f, random);
  float lateral = 0.5f;
  float amount = layer.positionSum(0) * lateral;  // (0.5 + 0.25) * 0.5
  // The update left the nets at 0. A unit that counted in positionSum gets back its own activation
  // times lateral: unit 0 loses 0.375 - 0.5 * 0.5 = 0.125. Unit 2 never entered the sum, so it
  // gets nothing back.
  for (int u = 0; u < 3; ++u) layer.lateralInhibit(0, u, amount, lateral, 0.2f);
  EXPECT_FLOAT_EQ(layer.net(0, 0), -0.125f);   // inhibited by 0.25 only
  EXPECT_FLOAT_EQ(layer.net(0, 1), -0.25f);    // by 0.5 only
  EXPECT_FLOAT_EQ(layer.net(0, 2), -0.375f);   // below threshold: by both
}

TEST(PositionalLayerTest, NoiseOnePerUnitPositionByPosition) {
  PositionalLayer layer(2, 2);
  RandomStream expectedDraws(17);
  std::vector<float> samples;
  for (int i = 0; i < 4; ++i) samples.push_back(gaussianNoise(expectedDraws, 0.4f));
  // Rejections make the number of raw draws per sample vary, so the stream's position is checked
  // by comparing the draw that follows the four samples.
  const int32_t next = expectedDraws.next();
  RandomStream random(17);
  layer.update(0.5f, 0.4f, 0.0f, 0.0f, 2.0f, random);
  EXPECT_EQ(random.next(), next);
  for (int i = 0; i < 4; ++i) {
    // Noise acts as net input here. From activation 0 a positive sample moves the unit by sample *
    // 0.5, while a negative one is scaled by the activation of 0 and has no effect.
    float expected = samples[i] > 0.0f ? samples[i] * 0.5f : 0.0f;
    EXPECT_FLOAT_EQ(layer.activation(i / 2, i % 2), expected) << i;
  }
  random.seed(17);
  const int32_t first = RandomStream(17).next();
  layer.update(0.5f, 0.0f, 0.0f, 0.0f, 2.0f, random);
  EXPECT_EQ(random.next(), first);  // noise 0 draws nothing
}

TEST(SemanticLayerTest, OneFlagForTheLayer) {
  RandomStream random;
  SemanticLayer layer(3);
  for (int u = 0; u < 3; ++u) layer.addNet(u, 0.5f);
  layer.subtractNet(0, 0.25f);  // 0.25
  // Units are updated in index order: unit 0 ends at 0.25 before any flag is set, unit 1 reaches
  // the trigger of 0.5, and unit 2 is halved.
  layer.update(1.0f, 0.0f, 0.5f, 0.3f, 0.5f, random);
  EXPECT_FLOAT_EQ(layer.activation(0), 0.25f);
  EXPECT_FLOAT_EQ(layer.activation(1), 0.5f);   // sets the flag
  EXPECT_FLOAT_EQ(layer.activation(2), 0.25f);  // decayed in the same update
  EXPECT_TRUE(layer.decayFlag());
  EXPECT_FLOAT_EQ(layer.totalActivation(), 1.0f);
  EXPECT_FLOAT_EQ(layer.totalAboveThreshold(), 0.5f);
  // Leaves 0.125, 0.25 and 0.125; only unit 1 meets the new threshold, by equality.
  layer.decayOnly(0.5f, 0.25f);
  EXPECT_FLOAT_EQ(layer.activation(1), 0.25f);
  EXPECT_FLOAT_EQ(layer.totalAboveThreshold(), 0.25f);
  layer.reset();
  EXPECT_FALSE(layer.decayFlag());
  EXPECT_EQ(layer.totalActivation(), 0.0f);
  EXPECT_EQ(layer.activation(1), 0.0f);
}

}  // namespace
}  // namespace velm
