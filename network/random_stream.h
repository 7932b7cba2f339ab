// RandomStream: one stream of pseudo-random numbers from the C library's
// `random` generator (the additive feedback generator on 128 bytes of state),
// kept in the object instead of in the process. Every Model draws its noise
// and its GPC probabilities from a stream of its own, so that Models on
// different threads never share a generator and one Model's draws never
// depend on another's.
//
// After seed(s) the stream gives exactly the numbers `random()` gives after
// `srandom(s)`; a new stream is seeded with 1, as `random` is before any
// `srandom`. The generator's words are computed a block at a time ahead of
// the draws, so that a draw is an inline load without a lock, and the noise
// of a cycle (tens of thousands of numbers) reads them in place.
#ifndef VELM_NETWORK_RANDOM_STREAM_H_
#define VELM_NETWORK_RANDOM_STREAM_H_

#include <cstdint>

#include "network/vector_path.h"

namespace velm {

class RandomStream {
 public:
  // The words are computed on `path`, which the machine must have (the tests
  // run each one it has); every path gives the same words.
  explicit RandomStream(uint32_t seed = 1, VectorPath path = activeVectorPath());

  RandomStream(const RandomStream&) = delete;
  RandomStream& operator=(const RandomStream&) = delete;

  // Restarts the stream; as srandom, a seed of 0 gives the stream of 1.
  void seed(uint32_t seed);

  // The next number, from 0 to 2^31 - 1: the next word of the generator,
  // r[i] = r[i - 31] + r[i - 3] (mod 2^32), without its lowest bit, as
  // random_r computes it.
  int32_t next() {
    if (next_ == end_) generate();
    return numberOf(words_[next_++]);
  }
  static int32_t numberOf(uint32_t word) { return static_cast<int32_t>(word >> 1); }

  // The words of the next `count` draws (count at most kMaxPeek), without
  // drawing them: numberOf(peek(count)[k]) is the number the (k + 1)-th next()
  // from here gives. The pointer holds until the stream is next used.
  static constexpr int kMaxPeek = 1024;
  const uint32_t* peek(int count) {
    if (end_ - next_ < count) generate();
    return words_ + next_;
  }
  // Draws `count` numbers (count at most what the last peek showed) unseen.
  void skip(int count) { next_ += count; }

 private:
  static constexpr int kDegree = 31;    // the degree of the 128-byte generator
  static constexpr int kHistory = 124;  // the words the AVX2 path reaches back
  static constexpr int kCapacity = kHistory + kMaxPeek;

  // Keeps the words not yet drawn and the 124 before them, and fills the
  // rest of words_ with the words that follow.
  void generate();

  VectorPath path_;
  // words_[next_ - 124, next_) were drawn last (the last 31 are the
  // generator's state) and words_[next_, end_) are computed but not drawn.
  uint32_t words_[kCapacity];
  int next_ = kHistory;
  int end_ = kHistory;
};

}  // namespace velm

#endif  // VELM_NETWORK_RANDOM_STREAM_H_
