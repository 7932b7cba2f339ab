#include "network/gaussian_noise.h"

#include "network/noise_factors.h"

namespace velm {

namespace {

constexpr int kChunk = kMaxNoiseFactors;
static_assert(2 * kChunk <= RandomStream::kMaxBatch);

// Draws the pairs of the polar method until `count` are accepted, keeping
// each accepted pair's first coordinate and its sum of squares. The pairs
// come in rounds of as many as samples are still missing: one sample at a
// time would draw every one of them too, since a pair yields at most one.
void drawAcceptedPairs(RandomStream& random, int count, float* u1, float* s) {
  int32_t draws[2 * kChunk];
  float first[kChunk];
  float sum[kChunk];
  for (int accepted = 0; accepted < count;) {
    const int pairs = count - accepted;
    random.nextMany(draws, 2 * pairs);
    for (int p = 0; p < pairs; ++p) {
      const float a = uniformOf(draws[2 * p]);
      const float b = uniformOf(draws[2 * p + 1]);
      first[p] = a;
      sum[p] = a * a + b * b;
    }
    for (int p = 0; p < pairs; ++p) {
      u1[accepted] = first[p];
      s[accepted] = sum[p];
      accepted += sum[p] < 1.0f && sum[p] != 0.0f;  // 0 would make the factor infinite
    }
  }
}

}  // namespace

void addGaussianNoise(RandomStream& random, float sd, const float* in, float* out, int n) {
  float u1[kChunk];
  float s[kChunk];
  float factor[kChunk];
  for (int start = 0; start < n; start += kChunk) {
    const int count = n - start < kChunk ? n - start : kChunk;
    drawAcceptedPairs(random, count, u1, s);
    noiseFactors(s, factor, count);
    for (int k = 0; k < count; ++k) out[start + k] = in[start + k] + u1[k] * factor[k] * sd;
  }
}

}  // namespace velm
