// gaussianNoise: the one noise source of the network, drawing from a Model's
// RandomStream. Inline, with the stream's draw inline too, because the noise
// of a cycle is one sample per unit and entry of every noisy layer.
#ifndef VELM_NETWORK_GAUSSIAN_NOISE_H_
#define VELM_NETWORK_GAUSSIAN_NOISE_H_

#include <cstdint>

#include "network/noise_factors.h"
#include "network/random_stream.h"

namespace velm {

// A draw r mapped to [-1, 1): 2 x r / 2^31 - 1 in single precision.
inline float uniformOf(int32_t draw) {
  return 2.0f * static_cast<float>(draw) / 2147483648.0f - 1.0f;
}
inline float uniformDraw(RandomStream& random) { return uniformOf(random.next()); }

// One normally distributed sample with mean 0 and standard deviation `sd`,
// by the polar method on `random`: two draws per attempt, the first
// coordinate kept and multiplied by polarFactor(s).
inline float gaussianNoise(RandomStream& random, float sd) {
  float u1;
  float s;
  do {
    u1 = uniformDraw(random);
    const float u2 = uniformDraw(random);
    s = u1 * u1 + u2 * u2;
  } while (s >= 1.0f || s == 0.0f);  // s == 0 would make the factor infinite
  return u1 * polarFactor(s) * sd;
}

// out[i] = in[i] + one gaussianNoise(random, sd) sample, for i from 0 to
// n - 1 (`in` may be `out`): the samples and the draws of gaussianNoise
// called n times, in the same order, made in bulk.
void addGaussianNoise(RandomStream& random, float sd, const float* in, float* out, int n);

// The same on `path`, which the machine must have: for the tests, which run
// each one it has.
void addGaussianNoiseOn(VectorPath path, RandomStream& random, float sd, const float* in,
                        float* out, int n);

}  // namespace velm

#endif  // VELM_NETWORK_GAUSSIAN_NOISE_H_
