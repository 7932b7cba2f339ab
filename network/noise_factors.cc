#include "network/noise_factors.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace velm {

namespace {

constexpr double kLn2 = 0.693147180559945309417;
// Rounding a double to float drops the low 29 bits of its 52-bit fraction
// and rounds up from half of them, 2^28. A result within 2^17 units of
// the last place of the half (2^-35 of it or less) is unsure.
constexpr uint32_t kDroppedBits = (1u << 29) - 1;
constexpr uint32_t kHalfDropped = 1u << 28;
constexpr uint32_t kUnsureBits = 1u << 17;

// The factor of each s[i] from a fast logarithm and square root, and
// whether its float may differ from the exact one's. With s = m 2^e, m in
// [sqrt(1/2), sqrt(2)), ln(s) = e ln 2 + ln(m) and ln(m) = 2 atanh(z),
// z = (m - 1) / (m + 1), |z| < 0.1716, summed to the z^13 term (relatively
// within 2^-39). The division is a float one refined by one Newton step in
// double (within 2^-45), and the factor sqrt(-2 ln(s) / s) is written
// 2 h / sqrt(2 h s), h = -ln(s), with 1 / sqrt(2 h s) a float one refined
// by one Newton step (within 2^-44): no double division or square root,
// and few multiplications, which bound the loop. The result is within
// 2^-38 of the exact one's, relatively, so where it lies more than 2^-35
// from a float boundary both round to the same float. An s that is not a
// normal float below 1 is left to the exact method too. Inlined into each
// path's function, which the compiler vectorizes for it; returns whether
// any is unsure, each marked by a NaN.
[[gnu::always_inline]] inline bool fastFactors(const float* s, float* factor, int n) {
  // Two loops, the logarithms and then the square roots, each short enough
  // for the processor to overlap many of its long chains of operations.
  double h[kMaxNoiseFactors];
  for (int i = 0; i < n; ++i) {
    uint32_t bits;
    std::memcpy(&bits, s + i, sizeof bits);
    uint32_t mantissa = (bits & 0x007fffffu) | 0x3f800000u;  // m in [1, 2)
    const bool high = mantissa > 0x3fb504f3u;                // above sqrt(2)
    mantissa -= high ? 0x00800000u : 0u;                     // then halved
    const int32_t exponent = static_cast<int32_t>(bits >> 23) - 127 + (high ? 1 : 0);
    float mf;
    std::memcpy(&mf, &mantissa, sizeof mf);
    const double m = mf;
    const double y0 = 1.0f / (mf + 1.0f);  // 1 / (m + 1) within 2^-23
    const double y = y0 + y0 * (1.0 - (m + 1.0) * y0);
    const double z = (m - 1.0) * y;
    // h = -ln(s) = -e ln 2 + z p, p = -2 (1 + w/3 + w^2/5 + ... + w^6/13),
    // by Estrin's scheme, whose few levels keep the chain short.
    const double w = z * z;
    const double w2 = w * w;
    const double w4 = w2 * w2;
    const double p01 = -2.0 + w * (-2.0 / 3);
    const double p23 = -2.0 / 5 + w * (-2.0 / 7);
    const double p45 = -2.0 / 9 + w * (-2.0 / 11);
    const double p = (p01 + w2 * p23) + w4 * (p45 + w2 * (-2.0 / 13));
    h[i] = static_cast<double>(exponent) * -kLn2 + z * p;
  }
  uint32_t anyUnsure = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t bits;
    std::memcpy(&bits, s + i, sizeof bits);
    const bool normalBelowOne = bits - 0x00800000u < 0x3f800000u - 0x00800000u;
    const double sk = s[i];
    const double hs2 = h[i] * (sk + sk);                          // 2 h s
    const double r0 = 1.0f / std::sqrt(static_cast<float>(hs2));  // within 2^-22
    // 2 h / sqrt(2 h s) with one Newton step on r0.
    const double r = h[i] * r0 * (3.0 - hs2 * r0 * r0);
    // The dropped bits are in the low word, compared in 32-bit lanes: SSE2
    // has no 64-bit comparison. Below 2^29, signed compares as unsigned.
    const uint32_t lowWord = static_cast<uint32_t>(std::bit_cast<uint64_t>(r));
    const uint32_t fromWindow = (lowWord + (kUnsureBits - kHalfDropped)) & kDroppedBits;
    const int32_t nearHalf =
        static_cast<int32_t>(fromWindow) < static_cast<int32_t>(2 * kUnsureBits);
    const uint32_t unsure = (normalBelowOne ? 0u : 1u) | nearHalf;
    // All bits set, a NaN, for an unsure one: an or, which the compiler
    // cannot turn into a branch around the rounding.
    const uint32_t bitsOut = std::bit_cast<uint32_t>(static_cast<float>(r)) | (0u - unsure);
    factor[i] = std::bit_cast<float>(bitsOut);
    anyUnsure |= unsure;
  }
  return anyUnsure != 0;
}

[[gnu::always_inline]] inline void factorsWith(const float* s, float* factor, int n) {
  if (!fastFactors(s, factor, n)) return;
  for (int i = 0; i < n; ++i) {
    if (std::isnan(factor[i])) factor[i] = polarFactor(s[i]);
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
