// Every vector path of noiseFactors gives, for every sum s of the polar
// method, exactly the float of sqrt(-2 ln(s) / s) that the one-sample method
// computes, so that bulk noise is the noise of one sample at a time.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "network/noise_factors.h"

namespace velm {
namespace {

float oneSampleFactor(float s) {
  const double sk = s;
  return static_cast<float>(std::sqrt(-2.0 * std::log(sk) / sk));
}

// The sums checked: the ends of (0, 1), the neighbourhood of sqrt(1/2), 1/2
// and 1 where the reduction changes its exponent, powers of two, and a
// million uniform and log-uniform values.
std::vector<float> sums() {
  std::vector<float> s = {std::numeric_limits<float>::min(), 0x1p-60f, 0x1p-30f, 0.25f, 0.5f,
                          std::nextafter(1.0f, 0.0f), 0.70710677f, 0.70710683f, 0.7071067f};
  for (float centre : {0.5f, 0.70710677f, 0.35355338f, 1.0f}) {
    float below = centre;
    float above = centre;
    for (int k = 0; k < 300; ++k) {
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, 1.0f);
      s.push_back(below);
      if (above < 1.0f) s.push_back(above);
    }
  }
  std::mt19937 random(20261220);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  std::uniform_real_distribution<float> exponent(-60.0f, 0.0f);
  for (int i = 0; i < 500000; ++i) {
    float u = uniform(random);
    if (u > 0.0f) s.push_back(u);
    float v = std::exp2(exponent(random));
    if (v < 1.0f) s.push_back(v);
  }
  return s;
}

TEST(NoiseFactors, EveryPathGivesTheOneSampleFactorExactly) {
  const std::vector<float> s = sums();
  for (VectorPath path : {VectorPath::Generic, VectorPath::Avx2}) {
    if (!vectorPathAvailable(path)) continue;
    std::vector<float> factor(s.size());
    for (size_t start = 0; start < s.size(); start += kMaxNoiseFactors) {
      const int n = static_cast<int>(std::min<size_t>(kMaxNoiseFactors, s.size() - start));
      noiseFactorsOn(path, s.data() + start, factor.data() + start, n);
    }
    int differing = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if (std::bit_cast<uint32_t>(factor[i]) != std::bit_cast<uint32_t>(oneSampleFactor(s[i]))) {
        if (++differing <= 5)
          ADD_FAILURE() << "path " << vectorPathName(path) << " s " << s[i] << " gives "
                        << factor[i] << ", one sample at a time " << oneSampleFactor(s[i]);
      }
    }
    EXPECT_EQ(differing, 0) << "path " << vectorPathName(path);
  }
}


}  // namespace
}  // namespace velm
