#include "language/string_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velm {

StringIndex::StringIndex(size_t expected, size_t expectedBytes) {
  // At most half the slots are ever taken.
  size_t slots = std::bit_ceil(std::max<size_t>(2 * expected, 16));
  slots_.assign(slots, -1);
  shift_ = 32 - std::countr_zero(slots);
  text_.reserve(expectedBytes);
  starts_.reserve(expected + 1);
  hashes_.reserve(expected);
}

std::pair<int, bool> StringIndex::add(std::string_view key) {
  const uint32_t hash = hashOf(key);
  size_t slot = slotOf(key, hash);
  if (slots_[slot] >= 0) return {slots_[slot], false};
  if (2 * (size() + 1) > static_cast<int>(slots_.size())) {
    grow();
    slot = slotOf(key, hash);
  }
  const int number = size();
  slots_[slot] = number;
  text_.append(key);
  starts_.push_back(text_.size());
  hashes_.push_back(hash);
  return {number, true};
}

int StringIndex::find(std::string_view key) const { return slots_[slotOf(key, hashOf(key))]; }

// Eight bytes at a time (the last, short word from overlapping loads), each
// word mixed in by a multiplication; the high half of the result is kept,
// and its high bits pick the slot.
inline uint32_t StringIndex::hashOf(std::string_view key) {
  const char* p = key.data();
  size_t n = key.size();
  uint64_t hash = n * 0x9e3779b97f4a7c15u;
  auto mix = [&hash](uint64_t word) {
    hash = (hash ^ word) * 0xff51afd7ed558ccdu;
    hash ^= hash >> 32;
  };
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    mix(word);
  }
  if (n >= 4) {
    uint32_t first, last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    mix(uint64_t{first} << 32 | last);
  } else if (n > 0) {
    mix(uint64_t{static_cast<unsigned char>(p[0])} << 16 |
        uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 | static_cast<unsigned char>(p[n - 1]));
  }
  return static_cast<uint32_t>(hash * 0x9e3779b97f4a7c15u >> 32);
}

inline size_t StringIndex::slotOf(std::string_view key, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t slot = hash >> shift_;; slot = (slot + 1) & mask) {
    const int32_t number = slots_[slot];
    if (number < 0) return slot;
    if (hashes_[number] == hash && this->key(number) == key) return slot;
  }
}

// Doubles the slots and places every key again by its stored hash.
void StringIndex::grow() {
  const size_t slots = 2 * slots_.size();
  slots_.assign(slots, -1);
  shift_ = 32 - std::countr_zero(slots);
  const size_t mask = slots - 1;
  for (int number = 0; number < size(); ++number) {
    size_t slot = hashes_[number] >> shift_;
    while (slots_[slot] >= 0) slot = (slot + 1) & mask;
    slots_[slot] = number;
  }
}

}  // namespace velm
