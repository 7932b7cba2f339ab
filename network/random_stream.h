// RandomStream: one stream of pseudo-random numbers from the C library's
// `random` generator (the additive feedback generator on 128 bytes of state),
// kept in the object instead of in the process. Every Model draws its noise
// and its GPC probabilities from a stream of its own, so that Models on
// different threads never share a generator and one Model's draws never
// depend on another's.
//
// After seed(s) the stream gives exactly the numbers `random()` gives after
// `srandom(s)`; a new stream is seeded with 1, as `random` is before any
// `srandom`. A draw is inline and takes no lock, since the noise of a cycle
// draws tens of thousands of numbers.
#ifndef VELM_NETWORK_RANDOM_STREAM_H_
#define VELM_NETWORK_RANDOM_STREAM_H_

#include <cstdint>

namespace velm {

class RandomStream {
 public:
  explicit RandomStream(uint32_t seed = 1);

  RandomStream(const RandomStream&) = delete;
  RandomStream& operator=(const RandomStream&) = delete;

  // Restarts the stream; as srandom, a seed of 0 gives the stream of 1.
  void seed(uint32_t seed);
  // The next number, from 0 to 2^31 - 1: r[i] = r[i - 31] + r[i - 3]
  // (mod 2^32), returned without its lowest bit, as random_r computes it.
  int32_t next() {
    const uint32_t value = state_[front_] += state_[rear_];
    front_ = front_ == kDegree - 1 ? 0 : front_ + 1;
    rear_ = rear_ == kDegree - 1 ? 0 : rear_ + 1;
    return static_cast<int32_t>(value >> 1);
  }
  // The next `count` numbers (at most kMaxBatch) into `out`, exactly as
  // `count` calls of next() give them, computed several at a time.
  static constexpr int kMaxBatch = 512;
  void nextMany(int32_t* out, int count);

 private:
  static constexpr int kDegree = 31;  // the degree of the 128-byte generator
  uint32_t state_[kDegree];
  int front_ = 0;  // the word updated by the next draw
  int rear_ = 0;   // the word added to it, three places behind
};

}  // namespace velm

#endif  // VELM_NETWORK_RANDOM_STREAM_H_
