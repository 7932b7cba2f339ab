#include "network/noise_factors.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace velm {

namespace {

constexpr double kLn2 = 0.693147180559945309417;
// A float boundary within 2^-40 of the result, relatively, makes it unsure.
constexpr double kBelow = 1.0 - 0x1p-40;
constexpr double kAbove = 1.0 + 0x1p-40;

// The factor of each s[i] from a fast logarithm, and whether its float may
// differ from the exact one's. With s = m 2^e, m in [sqrt(1/2), sqrt(2)),
// ln(s) = e ln 2 + ln(m) and ln(m) = 2 atanh(z), z = (m - 1) / (m + 1),
// |z| < 0.1716, summed to the z^17 term: a relative error below 2^-50, so
// that the result is within 2^-48 of the exact one's, relatively. Where no
// float boundary lies within 2^-40 of it, both round to the same float. An s
// that is not a normal float below 1 is left to the exact method too.
// Inlined into each path's function, which the compiler vectorizes for it.
[[gnu::always_inline]] inline void fastFactors(const float* s, float* factor, uint8_t* unsure,
                                               int n) {
  for (int i = 0; i < n; ++i) {
    uint32_t bits;
    std::memcpy(&bits, s + i, sizeof bits);
    const bool normalBelowOne = bits - 0x00800000u < 0x3f800000u - 0x00800000u;
    uint32_t mantissa = (bits & 0x007fffffu) | 0x3f800000u;  // m in [1, 2)
    const bool high = mantissa > 0x3fb504f3u;                // above sqrt(2)
    mantissa -= high ? 0x00800000u : 0u;                     // then halved
    const int32_t exponent = static_cast<int32_t>(bits >> 23) - 127 + (high ? 1 : 0);
    float mf;
    std::memcpy(&mf, &mantissa, sizeof mf);
    const double m = mf;
    const double z = (m - 1.0) / (m + 1.0);
    const double w = z * z;
    // 1 + w/3 + w^2/5 + ... + w^8/17 by Estrin's scheme, whose few levels
    // keep the vector units busy where Horner's one chain would wait.
    const double w2 = w * w;
    const double w4 = w2 * w2;
    const double p01 = 1.0 + w * (1.0 / 3);
    const double p23 = 1.0 / 5 + w * (1.0 / 7);
    const double p45 = 1.0 / 9 + w * (1.0 / 11);
    const double p67 = 1.0 / 13 + w * (1.0 / 15);
    const double p = (p01 + w2 * p23) + w4 * ((p45 + w2 * p67) + w4 * (1.0 / 17));
    const double logS = static_cast<double>(exponent) * kLn2 + 2.0 * z * p;
    const double r = std::sqrt(-2.0 * logS / static_cast<double>(s[i]));
    factor[i] = static_cast<float>(r);
    unsure[i] = !normalBelowOne | (static_cast<float>(r * kBelow) != static_cast<float>(r * kAbove));
  }
}

[[gnu::always_inline]] inline void factorsWith(const float* s, float* factor, int n) {
  uint8_t unsure[kMaxNoiseFactors];
  fastFactors(s, factor, unsure, n);
  for (int i = 0; i < n; ++i) {
    if (unsure[i]) factor[i] = polarFactor(s[i]);
  }
}

void factorsGeneric(const float* s, float* factor, int n) { factorsWith(s, factor, n); }

VELM_AVX2 void factorsAvx2(const float* s, float* factor, int n) { factorsWith(s, factor, n); }

}  // namespace

void noiseFactorsOn(VectorPath path, const float* s, float* factor, int n) {
  if (path == VectorPath::Avx2) return factorsAvx2(s, factor, n);
  factorsGeneric(s, factor, n);
}

void noiseFactors(const float* s, float* factor, int n) {
  noiseFactorsOn(activeVectorPath(), s, factor, n);
}

}  // namespace velm
