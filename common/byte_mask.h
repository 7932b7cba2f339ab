// byteMask: which of up to 16 bytes of a text equal one of a few values, as
// the bits of a number, for the scanners of the large language files (line
// ends, field separators). Compares 16 bytes at once in vector registers
// where the machine has SSE2 (every x86-64), one at a time elsewhere; the
// answer is the same.
#ifndef VELM_COMMON_BYTE_MASK_H_
#define VELM_COMMON_BYTE_MASK_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velm {

// Bit i is set when bytes[i] is one of `Values`, for i < length (at most
// 16); the bits from length up are 0. Reads only bytes[0, length).
template <char... Values>
inline uint32_t byteMask(const char* bytes, size_t length) {
#if defined(__SSE2__)
  __m128i block;
  if (length == 16) {
    block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  } else {
    // Two overlapping copies of fixed size fill the first `length` bytes
    // without a call.
    char copy[16] = {};
    if (length >= 8) {
      std::memcpy(copy, bytes, 8);
      std::memcpy(copy + length - 8, bytes + length - 8, 8);
    } else if (length >= 4) {
      std::memcpy(copy, bytes, 4);
      std::memcpy(copy + length - 4, bytes + length - 4, 4);
    } else {
      for (size_t i = 0; i < length; ++i) copy[i] = bytes[i];
    }
    block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(copy));
  }
  __m128i equal = _mm_setzero_si128();
  ((equal = _mm_or_si128(equal, _mm_cmpeq_epi8(block, _mm_set1_epi8(Values)))), ...);
  const uint32_t mask = static_cast<uint32_t>(_mm_movemask_epi8(equal));
  return length == 16 ? mask : mask & ((1u << length) - 1);
#else
  uint32_t mask = 0;
  for (size_t i = 0; i < length; ++i) mask |= uint32_t{((bytes[i] == Values) || ...)} << i;
  return mask;
#endif
}

}  // namespace velm

#endif  // VELM_COMMON_BYTE_MASK_H_
