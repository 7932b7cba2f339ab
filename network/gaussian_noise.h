// gaussianNoise: the one noise source of the network, drawing from the C
// library's `random` (seeded once per process with `srandom`).
#ifndef VELM_NETWORK_GAUSSIAN_NOISE_H_
#define VELM_NETWORK_GAUSSIAN_NOISE_H_

namespace velm {

// One normally distributed sample with mean 0 and standard deviation `sd`,
// by the polar method: two draws per attempt, the first coordinate kept.
float gaussianNoise(float sd);

}  // namespace velm

#endif  // VELM_NETWORK_GAUSSIAN_NOISE_H_
