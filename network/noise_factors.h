// noiseFactors: the factors sqrt(-2 ln(s) / s) of the polar method for many
// sums s at once, each exactly the single-precision value that
// (float) std::sqrt(-2.0 * std::log(s) / s) gives, so that noise drawn in
// bulk is bit for bit the noise drawn one sample at a time.
//
// The logarithm is a polynomial computed in vector registers. Its result is
// kept wherever its float cannot differ from the exact one's, and the few
// others are computed again exactly, on the process's vector path; every
// path gives the same bits.
#ifndef VELM_NETWORK_NOISE_FACTORS_H_
#define VELM_NETWORK_NOISE_FACTORS_H_

#include <cmath>

#include "network/vector_path.h"

namespace velm {

// The factor of one sum s in (0, 1), in double precision and rounded to
// single precision: the one-sample method's, and the value every path gives.
inline float polarFactor(float s) {
  const double sk = s;
  return static_cast<float>(std::sqrt(-2.0 * std::log(sk) / sk));
}

// factor[i] for s[i], i from 0 to n - 1 (n at most kMaxNoiseFactors); every
// s[i] is in (0, 1).
constexpr int kMaxNoiseFactors = 256;
void noiseFactors(const float* s, float* factor, int n);

// The same on `path`, which the machine must have: for the tests, which run
// each one it has.
void noiseFactorsOn(VectorPath path, const float* s, float* factor, int n);

}  // namespace velm

#endif  // VELM_NETWORK_NOISE_FACTORS_H_
