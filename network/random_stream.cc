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
  rear_ = static_cast<int>(data.rptr - data.state);
}

}  // namespace velm
