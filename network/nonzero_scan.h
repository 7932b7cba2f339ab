// forEachNonZero: visits, in index order, the elements of a float array that
// are not zero (of either sign), skipping runs of zeros a block at a time.
//
// The layers are mostly at exactly 0, and a zero adds nothing to a sum that
// starts at +0 (such a sum is never -0), so sums over the visited elements
// have the bits of sums over all of them.
#ifndef VELM_NETWORK_NONZERO_SCAN_H_
#define VELM_NETWORK_NONZERO_SCAN_H_

#include <bit>
#include <cstdint>

namespace velm {

// Calls visit(i, x[i]) for every i in [0, count) with x[i] != 0 (NaN
// included), in increasing i.
template <typename Visit>
inline void forEachNonZero(const float* x, int count, Visit visit) {
  constexpr int kBlock = 16;
  int i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    uint32_t any = 0;
    for (int k = 0; k < kBlock; ++k) any |= std::bit_cast<uint32_t>(x[i + k]) << 1;
    if (any == 0) continue;
    for (int k = i; k < i + kBlock; ++k) {
      if (x[k] != 0.0f) visit(k, x[k]);
    }
  }
  for (; i < count; ++i) {
    if (x[i] != 0.0f) visit(i, x[i]);
  }
}

}  // namespace velm

#endif  // VELM_NETWORK_NONZERO_SCAN_H_
