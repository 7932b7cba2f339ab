#include "network/random_stream.h"

#include <stdlib.h>

#include <cstring>

namespace velm {

namespace {

// words[t] = words[t - 31] + words[t - 3] for t from `from` to `to`. The
// three words the next three add stay in registers, since going through
// memory would make each wait for the store three words before.
void fillGeneric(uint32_t* words, int from, int to) {
  int t = from;
  uint32_t r0 = words[t - 3], r1 = words[t - 2], r2 = words[t - 1];
  for (; t + 3 <= to; t += 3) {
    words[t] = r0 += words[t - 31];
    words[t + 1] = r1 += words[t - 30];
    words[t + 2] = r2 += words[t - 29];
  }
  for (; t < to; ++t) words[t] = words[t - 31] + words[t - 3];
}

// The same eight words at a time. The recurrence applied to its own terms
// twice over gives words[t] = words[t - 12] + 4 words[t - 40] +
// 6 words[t - 68] + 4 words[t - 96] + words[t - 124] (the fourth power of the
// shift B^3 + B^31), whose nearest term is 12 words back. That term is the
// upper half of the vector before last and the lower half of the last, kept
// in registers: loading it would straddle two stores still on their way to
// the cache and wait for them. Needs 124 words before `from`.
VELM_AVX2 void fillAvx2(uint32_t* words, int from, int to) {
  using Words = uint32_t __attribute__((vector_size(32)));
  Words before;
  Words last;
  Words fours;
  Words others;
  Words sixes;
  Words farthest;
  int t = from;
  std::memcpy(&before, words + t - 16, sizeof before);
  std::memcpy(&last, words + t - 8, sizeof last);
  for (; t + 8 <= to; t += 8) {
    std::memcpy(&fours, words + t - 40, sizeof fours);
    std::memcpy(&others, words + t - 96, sizeof others);
    std::memcpy(&sixes, words + t - 68, sizeof sixes);
    std::memcpy(&farthest, words + t - 124, sizeof farthest);
    const Words near = __builtin_shufflevector(before, last, 4, 5, 6, 7, 8, 9, 10, 11);
    const Words next = near + (((fours + others) << 2) + (sixes << 2) + (sixes << 1) + farthest);
    std::memcpy(words + t, &next, sizeof next);
    before = last;
    last = next;
  }
  fillGeneric(words, t, to);
}

}  // namespace

RandomStream::RandomStream(uint32_t seed, VectorPath path) : path_(path) { this->seed(seed); }

// The C library seeds the state (the 31 words it keeps after its type word
// for a 128-byte state) and discards its first 310 numbers. Its ring, read
// from the word the next draw updates on, is the last 31 words in the order
// they were made; the stream goes on from them. The 93 words before them,
// which the discarded draws made, come from the recurrence run backwards,
// r[i - 31] = r[i] - r[i - 3].
void RandomStream::seed(uint32_t seed) {
  int32_t buffer[kDegree + 1];
  random_data data{};
  initstate_r(seed, reinterpret_cast<char*>(buffer), sizeof buffer, &data);
  const int front = static_cast<int>(data.fptr - data.state);
  const int tail = kDegree - front;
  uint32_t* state = words_ + kHistory - kDegree;
  std::memcpy(state, data.state + front, tail * sizeof(uint32_t));
  std::memcpy(state + tail, data.state, front * sizeof(uint32_t));
  for (int i = kHistory - kDegree - 1; i >= 0; --i) words_[i] = words_[i + 31] - words_[i + 28];
  next_ = kHistory;
  end_ = kHistory;
}

void RandomStream::generate() {
  const int keep = end_ - next_ + kHistory;
  std::memmove(words_, words_ + next_ - kHistory, keep * sizeof(uint32_t));
  next_ = kHistory;
  end_ = kCapacity;
  path_ == VectorPath::Avx2 ? fillAvx2(words_, keep, end_) : fillGeneric(words_, keep, end_);
}

}  // namespace velm
