// The branch-free activation rule against the rule written with branches, bit
// for bit, over ordinary and extreme activations and net inputs.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "network/activation_rule.h"

namespace {

float ruleWithBranches(float activation, float net, float rate) {
  float a;
  if (net >= 0.0f)
    a = activation + (1.0f - activation) * net * rate;
  else
    a = activation + activation * net * rate;
  // NaN fails both comparisons and is returned unclamped.
  if (a > 1.0f) return 1.0f;
  if (a < 0.0f) return 0.0f;
  return a;
}

TEST(ActivationRuleTest, EqualsTheRuleWithBranchesBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const float activations[] = {0.0f, -0.0f, 0.3f, 0.999f, 1.0f, 1.5f, -0.25f, tiny, nan};
  const float nets[] = {0.0f, -0.0f, 0.5f, -0.5f, 0.07f, -0.07f, 3.0f, -3.0f,
                        1e30f, -1e30f, tiny, -tiny, inf, -inf, nan};
  const float rates[] = {0.2f, 1.0f, 0.0f};
  for (float a : activations) {
    for (float n : nets) {
      for (float r : rates) {
        // Comparing bits tells 0.0 from -0.0 and lets a NaN equal itself, which float equality
        // would not.
        EXPECT_EQ(std::bit_cast<uint32_t>(velm::applyNetInput(a, n, r)),
                  std::bit_cast<uint32_t>(ruleWithBranches(a, n, r)))
            << "activation " << a << " net " << n << " rate " << r;
      }
    }
  }
}

}  // namespace
