// Eight bytes of a line at a time: loads them as one 64-bit word, the first
// byte lowest whatever the machine's byte order, and marks bytes of a class
// in all eight at once. A mark is the high bit of the byte's place in the
// word. Each marking is exact for every byte value: no carry crosses from
// one byte's place into the next.
#ifndef VELMLD_BYTE_WORDS_H
#define VELMLD_BYTE_WORDS_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velmld {

constexpr uint64_t kEachByte = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x80 * kEachByte;

// The eight bytes from `at`, which must all be readable.
inline uint64_t loadWord(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The first `size` bytes of a word, as a mask.
template <std::size_t size>
constexpr uint64_t kFirstBytes = size >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * size)) - 1;

// The word that loadWord gives for the characters of text (at most eight).
template <std::size_t N>
constexpr uint64_t wordOf(const char (&text)[N]) {
  uint64_t word = 0;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    word |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  }
  return word;
}

// Marks the bytes that are not zero.
inline uint64_t markNonZero(uint64_t word) {
  return (((word & ~kHighBits) + ~kHighBits) | word) & kHighBits;
}

// Marks the bytes that are not '0' to '9'.
inline uint64_t markNonDigits(uint64_t word) {
  uint64_t fromZero = word ^ ('0' * kEachByte);  // the digits become 0 to 9
  return (((fromZero & ~kHighBits) + (0x80 - 10) * kEachByte) | fromZero) & kHighBits;
}

// Marks the bytes that are not '0' or '1'.
inline uint64_t markNonBits(uint64_t word) {
  return markNonZero((word ^ ('0' * kEachByte)) & ~kEachByte);
}

// Marks the bytes below '!' (0x21): blank, the control characters, and so
// every byte that \s takes.
inline uint64_t markBelowExclamation(uint64_t word) {
  return ~(((word & ~kHighBits) + (0x80 - 0x21) * kEachByte) | word) & kHighBits;
}

// Whether the bytes are a digit, a point and six digits, as "%f" writes a
// number from 0 to 9.999999.
inline bool isDigitPointSixDigits(uint64_t word) {
  return ((word >> 8) & 0xFF) == '.' &&
         markNonDigits((word & ~uint64_t{0xFF00}) | uint64_t{'0'} << 8) == 0;
}

// The place (0 to 7) of the first marked byte of marks, which is not 0.
inline int firstMarked(uint64_t marks) { return std::countr_zero(marks) / 8; }

// The number that eight digit characters spell, the first the most
// significant.
inline uint32_t eightDigitsValue(uint64_t word) {
  word -= '0' * kEachByte;
  word = word * 10 + (word >> 8);  // pairs of digits in every other byte
  constexpr uint64_t kPairs = 0x000000FF000000FF;
  return static_cast<uint32_t>(
      ((word & kPairs) * (100 + (1000000ULL << 32)) +
       ((word >> 16) & kPairs) * (1 + (10000ULL << 32))) >> 32);
}

}  // namespace velmld

#endif
