#include "network/noise_factors.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velm {

namespace {

constexpr double kLn2 = 0.693147180559945309417;
// Rounding a double to float drops the low 29 bits of its 52-bit fraction
// and rounds up from half of them, 2^28. A result within 2^17 units of
// the last place of the half (2^-35 of it or less) is unsure.
constexpr uint32_t kDroppedBits = (1u << 29) - 1;
constexpr uint32_t kHalfDropped = 1u << 28;
constexpr uint32_t kUnsureBits = 1u << 17;

// x[i] = about 1 / sqrt(x[i]) for i from 0 to n - 1, relatively within
// 2^-21 where x[i] is a positive normal float: the processor's estimate
// (within 1.5 x 2^-12 on every x86-64 processor, by its instruction set),
// refined by one Newton step in float. The estimates differ between
// processors, but fastFactors needs only the bound, and so every factor is
// the exact one's on every processor. Elsewhere, and for a short tail, a
// float division and square root (within 2^-22). For each path's registers.
[[gnu::always_inline]] inline void estimateInverseSqrtGeneric(float* x, int n) {
  int i = 0;
#if defined(__x86_64__)
  for (; i + 4 <= n; i += 4) {
    const __m128 v = _mm_loadu_ps(x + i);
    const __m128 y = _mm_rsqrt_ps(v);
    const __m128 halfVyy = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(v, _mm_set1_ps(0.5f)), y), y);
    _mm_storeu_ps(x + i, _mm_mul_ps(y, _mm_sub_ps(_mm_set1_ps(1.5f), halfVyy)));
  }
#endif
  for (; i < n; ++i) x[i] = 1.0f / std::sqrt(x[i]);
}

#if defined(__x86_64__)
VELM_AVX2 inline void estimateInverseSqrtAvx2(float* x, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 v = _mm256_loadu_ps(x + i);
    const __m256 y = _mm256_rsqrt_ps(v);
    const __m256 halfVyy =
        _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(v, _mm256_set1_ps(0.5f)), y), y);
    _mm256_storeu_ps(x + i, _mm256_mul_ps(y, _mm256_sub_ps(_mm256_set1_ps(1.5f), halfVyy)));
  }
  for (; i < n; ++i) x[i] = 1.0f / std::sqrt(x[i]);
}
#else
inline void estimateInverseSqrtAvx2(float* x, int n) { estimateInverseSqrtGeneric(x, n); }
#endif

// The factor of each s[i] from a fast logarithm and square root, and
// whether its float may differ from the exact one's. With s = m 2^e, m in
// [sqrt(1/2), sqrt(2)), ln(s) = e ln 2 + ln(m) and ln(m) = 2 atanh(z),
// z = (m - 1) / (m + 1), |z| < 0.1716, summed to the z^13 term (relatively
// within 2^-39). The division is a float one refined by one Newton step in
// double (within 2^-45), and the factor sqrt(-2 ln(s) / s) is written
// 2 h / sqrt(2 h s), h = -ln(s), with 1 / sqrt(2 h s) from
// `estimateInverseSqrt` (within 2^-21 of that of 2 h s rounded to float,
// 2^-24 from 2 h s) refined by one Newton step in double (within 2^-41):
// no double division or square root, and few multiplications, which bound
// the loop. The result is within 2^-38 of the exact one's, relatively, so
// where it lies more than 2^-35 from a float boundary both round to the
// same float. An s that is not a normal float below 1 is left to the exact
// method too. Inlined into each path's function, which the compiler
// vectorizes for it; returns whether any is unsure, each marked by a NaN.
template <typename EstimateInverseSqrt>
[[gnu::always_inline]] inline bool fastFactors(const float* s, float* factor, int n,
                                               EstimateInverseSqrt estimateInverseSqrt) {
  // Two loops, the logarithms and then the square roots, each short enough
  // for the processor to overlap many of its long chains of operations.
  double h[kMaxNoiseFactors];
  double hs2[kMaxNoiseFactors];  // 2 h s
  float r0[kMaxNoiseFactors];     // about 1 / sqrt(2 h s)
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
    const double sk = s[i];
    hs2[i] = h[i] * (sk + sk);
    r0[i] = static_cast<float>(hs2[i]);
  }
  estimateInverseSqrt(r0, n);
  uint32_t anyUnsure = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t bits;
    std::memcpy(&bits, s + i, sizeof bits);
    const bool normalBelowOne = bits - 0x00800000u < 0x3f800000u - 0x00800000u;
    // 2 h / sqrt(2 h s) with one Newton step on r0.
    const double r = h[i] * r0[i] * (3.0 - hs2[i] * r0[i] * r0[i]);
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

template <typename EstimateInverseSqrt>
[[gnu::always_inline]] inline void factorsWith(const float* s, float* factor, int n,
                                               EstimateInverseSqrt estimateInverseSqrt) {
  if (!fastFactors(s, factor, n, estimateInverseSqrt)) return;
  for (int i = 0; i < n; ++i) {
    if (std::isnan(factor[i])) factor[i] = polarFactor(s[i]);
  }
}

void factorsGeneric(const float* s, float* factor, int n) {
  factorsWith(s, factor, n, estimateInverseSqrtGeneric);
}

VELM_AVX2 void factorsAvx2(const float* s, float* factor, int n) {
  factorsWith(s, factor, n, estimateInverseSqrtAvx2);
}

}  // namespace

void noiseFactorsOn(VectorPath path, const float* s, float* factor, int n) {
  if (path == VectorPath::Avx2) return factorsAvx2(s, factor, n);
  factorsGeneric(s, factor, n);
}

void noiseFactors(const float* s, float* factor, int n) {
  noiseFactorsOn(activeVectorPath(), s, factor, n);
}

}  // namespace velm
