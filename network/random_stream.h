// RandomStream: one stream of pseudo-random numbers from the C library's
// `random` generator (the additive feedback generator on 128 bytes of state),
// kept in the object instead of in the process. Every Model draws its noise
// and its GPC probabilities from a stream of its own, so that Models on
// different threads never share a generator and one Model's draws never
// depend on another's.
//
// After seed(s) the stream gives exactly the numbers `random()` gives after
// `srandom(s)`; a new stream is seeded with 1, as `random` is before any
// `srandom`. Not copyable: the state holds pointers into itself.
#ifndef VELM_NETWORK_RANDOM_STREAM_H_
#define VELM_NETWORK_RANDOM_STREAM_H_

#include <stdlib.h>

#include <cstdint>

namespace velm {

class RandomStream {
 public:
  explicit RandomStream(uint32_t seed = 1);

  RandomStream(const RandomStream&) = delete;
  RandomStream& operator=(const RandomStream&) = delete;

  // Restarts the stream; as srandom, a seed of 0 gives the stream of 1.
  void seed(uint32_t seed);
  // The next number, from 0 to 2^31 - 1.
  int32_t next() {
    int32_t number;
    random_r(&data_, &number);
    return number;
  }

 private:
  // The 128 bytes of the generator's state, as `random` keeps them.
  int32_t state_[32];
  random_data data_{};
};

}  // namespace velm

#endif  // VELM_NETWORK_RANDOM_STREAM_H_
