#include "network/random_stream.h"

namespace velm {

// A state of 128 bytes selects the generator `random` uses (degree 31,
// separation 3). data_ starts zeroed, as initstate_r requires.
RandomStream::RandomStream(uint32_t seed) {
  initstate_r(seed, reinterpret_cast<char*>(state_), sizeof state_, &data_);
}

void RandomStream::seed(uint32_t seed) { srandom_r(seed, &data_); }

}  // namespace velm
