// forEachReported must visit exactly the indices a plain loop with
// `a >= minimum` visits, in the same order, whatever the values around the
// minimum and wherever they fall against its blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "results/reported_activations.h"

namespace velm {
namespace {

using Visits = std::vector<std::pair<int, float>>;

Visits plainLoop(const std::vector<float>& a, float minimum) {
  Visits visits;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] >= minimum) visits.emplace_back(static_cast<int>(i), a[i]);
  }
  return visits;
}

Visits reported(const std::vector<float>& a, float minimum) {
  Visits visits;
  forEachReported(a, minimum, [&](int i, float value) { visits.emplace_back(i, value); });
  return visits;
}

TEST(ForEachReported, VisitsWhatAPlainLoopVisits) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float denormal = std::numeric_limits<float>::denorm_min();
  const std::vector<float> minimums = {0.02f, 1.0f, denormal, 0.0f, -0.0f, -0.5f};
  for (size_t size : {0, 1, 63, 64, 65, 128, 200}) {
    for (float minimum : minimums) {
      const std::vector<float> specials = {minimum,
                                           std::nextafter(minimum, -inf),
                                           std::nextafter(minimum, inf),
                                           nan,
                                           -nan,
                                           -0.0f,
                                           0.0f,
                                           inf,
                                           -inf,
                                           -1.0f,
                                           denormal,
                                           -denormal};
      // Each special value alone at each place of a zero array, so that it
      // falls first, last and inside a block.
      for (float special : specials) {
        for (size_t at = 0; at < size; at += (size > 70 ? 31 : 1)) {
          std::vector<float> a(size, 0.0f);
          a[at] = special;
          EXPECT_EQ(reported(a, minimum), plainLoop(a, minimum))
              << "size " << size << " minimum " << minimum << " value " << special << " at " << at;
        }
      }
    }
  }
}

TEST(ForEachReported, VisitsWhatAPlainLoopVisitsOnRandomSparseLayers) {
  std::mt19937 random(20261220);
  std::uniform_real_distribution<float> value(-0.2f, 1.0f);
  std::uniform_int_distribution<int> chance(0, 99);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<float> a(1 + trial * 37);
    for (float& x : a) x = chance(random) < 3 ? value(random) : 0.0f;
    for (float minimum : {0.02f, 0.5f}) EXPECT_EQ(reported(a, minimum), plainLoop(a, minimum));
  }
}

}  // namespace
}  // namespace velm
