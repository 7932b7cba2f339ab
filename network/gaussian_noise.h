// gaussianNoise: the one noise source of the network, drawing from a Model's
// RandomStream.
#ifndef VELM_NETWORK_GAUSSIAN_NOISE_H_
#define VELM_NETWORK_GAUSSIAN_NOISE_H_

#include "network/random_stream.h"

namespace velm {

// One normally distributed sample with mean 0 and standard deviation `sd`,
// by the polar method on `random`: two draws per attempt, the first
// coordinate kept.
float gaussianNoise(RandomStream& random, float sd);

}  // namespace velm

#endif  // VELM_NETWORK_GAUSSIAN_NOISE_H_
