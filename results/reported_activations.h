// forEachReported: the activations at or above a minimum, in index order,
// found without a compare per activation: nearly all activations of a large
// lexicon are below the minimum in every cycle.
#ifndef VELM_RESULTS_REPORTED_ACTIVATIONS_H_
#define VELM_RESULTS_REPORTED_ACTIVATIONS_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace velm {

namespace reported_detail {

// 64: a loop the compiler keeps and vectorizes; a shorter one it unrolls
// and leaves scalar.
constexpr size_t kBlock = 64;

// Whether the kBlock floats at `block` may hold one at or above the float
// whose bit pattern is `threshold`, that float being above 0. The bit
// patterns are compared as integers, in vector registers: every float at or
// above a positive float has a pattern at or above its pattern (a negative
// float's is a negative integer), so the test never misses one; a NaN may
// pass it and then fails the exact test.
inline bool mayHoldReported(const float* block, int32_t threshold) {
  int32_t bits[kBlock];
  std::memcpy(bits, block, sizeof bits);
  int any = 0;
  for (size_t k = 0; k < kBlock; ++k) any |= bits[k] >= threshold;
  return any != 0;
}

// write(from + k, a[from + k]) for every k < n (n <= kBlock) with
// a[from + k] >= minimum, in order: the comparisons are made into bytes in
// one pass that vectorizes, and the bytes set are found eight at a time.
template <typename Write>
inline void writeReportedOf(const float* a, size_t from, size_t n, float minimum, Write write) {
  uint8_t reported[kBlock] = {};
  for (size_t k = 0; k < n; ++k) reported[k] = a[from + k] >= minimum;
  for (size_t k = 0; k < n; k += 8) {
    uint64_t set;
    std::memcpy(&set, reported + k, sizeof set);
    for (; set != 0; set &= set - 1) {
      const size_t i = from + k + static_cast<size_t>(std::countr_zero(set)) / 8;
      write(static_cast<int>(i), a[i]);
    }
  }
}

}  // namespace reported_detail

// Calls write(index, activation) for every activation a >= minimum, in index
// order; a block is looked into only when it may hold one.
template <typename Write>
void forEachReported(std::span<const float> activations, float minimum, Write write) {
  using reported_detail::kBlock;
  const float* a = activations.data();
  const size_t count = activations.size();
  size_t start = 0;
  if (minimum > 0.0f) {
    const int32_t threshold = std::bit_cast<int32_t>(minimum);
    for (; start + kBlock <= count; start += kBlock) {
      if (!reported_detail::mayHoldReported(a + start, threshold)) continue;
      reported_detail::writeReportedOf(a, start, kBlock, minimum, write);
    }
  }
  for (; start < count; start += kBlock)
    reported_detail::writeReportedOf(a, start, std::min(kBlock, count - start), minimum, write);
}

}  // namespace velm

#endif  // VELM_RESULTS_REPORTED_ACTIVATIONS_H_
