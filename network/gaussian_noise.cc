#include "network/gaussian_noise.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "network/noise_factors.h"
#include "network/vector_path.h"

namespace velm {

namespace {

constexpr int kChunk = kMaxNoiseFactors;
constexpr int kMaxPairs = RandomStream::kMaxPeek / 2;
static_assert(kChunk + kChunk / 3 + 8 <= kMaxPairs);

// Draws the pairs of the polar method until `count` are accepted, keeping
// each accepted pair's first coordinate and its sum of squares in u1 and s
// (which hold kMaxPairs); the stream is left after the pair that gave the
// last. The pairs are read in place a batch at a time, a batch a third
// larger than the accepted quarter circle's share (pi/4) of the pairs needs,
// so that one batch nearly always does. Every pair of a batch is converted
// and stored at the next free place, which an accepted pair then keeps.
void drawAcceptedPairsGeneric(RandomStream& random, int count, float* u1, float* s) {
  float first[kMaxPairs];
  float sum[kMaxPairs];
  uint8_t acceptedPair[kMaxPairs];
  for (int accepted = 0; accepted < count;) {
    const int missing = count - accepted;
    const int pairs = std::min(missing + missing / 3 + 8, kMaxPairs);
    const uint32_t* words = random.peek(2 * pairs);
    for (int p = 0; p < pairs; ++p) {
      const float a = uniformOf(RandomStream::numberOf(words[2 * p]));
      const float b = uniformOf(RandomStream::numberOf(words[2 * p + 1]));
      first[p] = a;
      sum[p] = a * a + b * b;
      acceptedPair[p] = sum[p] < 1.0f && sum[p] != 0.0f;  // 0 would make the factor infinite
    }
    int used = 0;  // the pairs up to the one that gives the count-th sample
    for (int p = 0; p < pairs; ++p) {
      u1[accepted] = first[p];
      s[accepted] = sum[p];
      used += accepted < count;
      accepted += acceptedPair[p];
    }
    accepted = std::min(accepted, count);
    random.skip(2 * used);
  }
}

#if defined(__x86_64__)
// The same in AVX2 registers, eight pairs at a time: the accepted pairs of
// eight are packed to the front of a register by a permutation, which the
// compiler does not find by itself, and stored at the next free place.
// For each set of accepted lanes, the permutation's lanes (a byte each) and
// how many.
struct LanePacking {
  uint64_t lanes[256];
  uint8_t count[256];
};
constexpr LanePacking packings() {
  LanePacking table{};
  for (int mask = 0; mask < 256; ++mask) {
    int kept = 0;
    for (int lane = 0; lane < 8; ++lane) {
      if ((mask >> lane & 1) != 0) table.lanes[mask] |= static_cast<uint64_t>(lane) << (8 * kept++);
    }
    table.count[mask] = static_cast<uint8_t>(kept);
  }
  return table;
}
constexpr LanePacking kPackings = packings();

// uniformOf of the numbers of eight words. Doubling a number's float and
// dividing by 2^31 are both exact (powers of two, far from the ends of the
// float range), so they are one exact multiplication by 2^-30.
VELM_AVX2 inline __m256 uniformsOf(const uint32_t* words) {
  const __m256i numbers =
      _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(words)), 1);
  return _mm256_sub_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(numbers), _mm256_set1_ps(0x1p-30f)),
                       _mm256_set1_ps(1.0f));
}

VELM_AVX2 void drawAcceptedPairsAvx2(RandomStream& random, int count, float* u1, float* s) {
  for (int accepted = 0; accepted < count;) {
    const int missing = count - accepted;
    const int groups = std::min((missing + missing / 3 + 15) / 8, kMaxPairs / 8);
    const uint32_t* words = random.peek(16 * groups);
    int used = 0;  // the pairs up to the one that gives the count-th sample
    for (int g = 0; g < groups && accepted < count; ++g) {
      const __m256 a = uniformsOf(words + 16 * g);
      const __m256 b = uniformsOf(words + 16 * g + 8);
      // Pairs 0 1 4 5 2 3 6 7 of the eight, put in order by their halves.
      const __m256 sum = _mm256_castpd_ps(_mm256_permute4x64_pd(
          _mm256_castps_pd(_mm256_hadd_ps(_mm256_mul_ps(a, a), _mm256_mul_ps(b, b))), 0xd8));
      const __m256 first = _mm256_castpd_ps(
          _mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(a, b, 0x88)), 0xd8));
      const int mask = _mm256_movemask_ps(
          _mm256_and_ps(_mm256_cmp_ps(sum, _mm256_set1_ps(1.0f), _CMP_LT_OQ),
                        _mm256_cmp_ps(sum, _mm256_setzero_ps(), _CMP_NEQ_UQ)));
      const __m256i lanes = _mm256_cvtepu8_epi32(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPackings.lanes + mask)));
      _mm256_storeu_ps(u1 + accepted, _mm256_permutevar8x32_ps(first, lanes));
      _mm256_storeu_ps(s + accepted, _mm256_permutevar8x32_ps(sum, lanes));
      used = 8 * (g + 1);
      if (accepted + kPackings.count[mask] < count) {
        accepted += kPackings.count[mask];
        continue;
      }
      // The last pair used is the lane of the (count - accepted)-th accepted one.
      int lane = 0;
      for (int needed = count - accepted; (mask >> lane & 1) == 0 || --needed > 0;) ++lane;
      used = 8 * g + lane + 1;
      accepted = count;
    }
    random.skip(2 * used);
  }
}
#else
void drawAcceptedPairsAvx2(RandomStream& random, int count, float* u1, float* s) {
  drawAcceptedPairsGeneric(random, count, u1, s);
}
#endif

// out[k] = in[k] + u1[k] x factor[k] x sd for k from 0 to count - 1.
[[gnu::always_inline]] inline void addSamples(const float* in, const float* u1,
                                              const float* factor, float sd, float* out,
                                              int count) {
  for (int k = 0; k < count; ++k) out[k] = in[k] + u1[k] * factor[k] * sd;
}

void addSamplesGeneric(const float* in, const float* u1, const float* factor, float sd,
                       float* out, int count) {
  addSamples(in, u1, factor, sd, out, count);
}

VELM_AVX2 void addSamplesAvx2(const float* in, const float* u1, const float* factor, float sd,
                              float* out, int count) {
  addSamples(in, u1, factor, sd, out, count);
}

}  // namespace

void addGaussianNoise(RandomStream& random, float sd, const float* in, float* out, int n) {
  addGaussianNoiseOn(activeVectorPath(), random, sd, in, out, n);
}

void addGaussianNoiseOn(VectorPath path, RandomStream& random, float sd, const float* in,
                        float* out, int n) {
  float u1[kMaxPairs];
  float s[kMaxPairs];
  float factor[kChunk];
  const bool avx2 = path == VectorPath::Avx2;
  for (int start = 0; start < n; start += kChunk) {
    const int count = n - start < kChunk ? n - start : kChunk;
    avx2 ? drawAcceptedPairsAvx2(random, count, u1, s)
         : drawAcceptedPairsGeneric(random, count, u1, s);
    noiseFactorsOn(path, s, factor, count);
    avx2 ? addSamplesAvx2(in + start, u1, factor, sd, out + start, count)
         : addSamplesGeneric(in + start, u1, factor, sd, out + start, count);
  }
}

}  // namespace velm
