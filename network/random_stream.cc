#include "network/random_stream.h"

#include <stdlib.h>

#include <cstring>

namespace velm {

RandomStream::RandomStream(uint32_t seed) { this->seed(seed); }

// The C library seeds the state (the 31 words it keeps after its type word
// for a 128-byte state) and discards its first 310 numbers; the stream then
// goes on from the same words and positions with its own inline draw.
void RandomStream::seed(uint32_t seed) {
  int32_t buffer[kDegree + 1];
  random_data data{};
  initstate_r(seed, reinterpret_cast<char*>(buffer), sizeof buffer, &data);
  std::memcpy(state_, data.state, sizeof state_);
  front_ = static_cast<int>(data.fptr - data.state);
  rear_ = static_cast<int>(data.rptr - data.state);  // three words behind front_, always
}

// The words laid out in the order the draws update them: line[j] is the
// word the (j + 1)-th draw updates, and line[31 + k] the k-th draw's new
// word, line[31 + k] = line[k] + line[28 + k]. The three words the next
// three draws add stay in registers, since going through memory would make
// each draw wait for the store three draws before. The last 31 words go
// back to the places next() leaves them in.
void RandomStream::nextMany(int32_t* out, int count) {
  uint32_t line[kDegree + kMaxBatch];
  // The ring from front_ on, then its start up to front_.
  const int tail = kDegree - front_;
  std::memcpy(line, state_ + front_, tail * sizeof(uint32_t));
  std::memcpy(line + tail, state_, front_ * sizeof(uint32_t));
  const int end = kDegree + count;
  int t = kDegree;
  uint32_t r0 = line[t - 3], r1 = line[t - 2], r2 = line[t - 1];
  for (; t + 3 <= end; t += 3) {
    line[t] = r0 += line[t - 31];
    line[t + 1] = r1 += line[t - 30];
    line[t + 2] = r2 += line[t - 29];
  }
  for (; t < end; ++t) line[t] = line[t - 31] + line[t - 3];
  for (int k = 0; k < count; ++k) out[k] = static_cast<int32_t>(line[kDegree + k] >> 1);
  // The last 31 words, line[count] on, go to the ring from the new front on.
  front_ = (front_ + count) % kDegree;
  rear_ = (rear_ + count) % kDegree;
  const int newTail = kDegree - front_;
  std::memcpy(state_ + front_, line + count, newTail * sizeof(uint32_t));
  std::memcpy(state_, line + count + newTail, front_ * sizeof(uint32_t));
}

}  // namespace velm
