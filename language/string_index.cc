#include "language/string_index.h"

#include <algorithm>
#include <bit>

namespace velm {

StringIndex::StringIndex(size_t expected) {
  // At most half the slots are ever taken.
  size_t slots = std::bit_ceil(std::max<size_t>(2 * expected, 16));
  slots_.assign(slots, -1);
  shift_ = 64 - std::countr_zero(slots);
  starts_.reserve(expected + 1);
  hashes_.reserve(expected);
}

std::pair<int, bool> StringIndex::add(std::string_view key) {
  const uint64_t hash = hashOf(key);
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

// FNV-1a over the bytes, then a multiplication that spreads them to the
// high bits, which pick the slot.
uint64_t StringIndex::hashOf(std::string_view key) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  return hash * 0x9e3779b97f4a7c15u;
}

size_t StringIndex::slotOf(std::string_view key, uint64_t hash) const {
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
  shift_ = 64 - std::countr_zero(slots);
  const size_t mask = slots - 1;
  for (int number = 0; number < size(); ++number) {
    size_t slot = hashes_[number] >> shift_;
    while (slots_[slot] >= 0) slot = (slot + 1) & mask;
    slots_[slot] = number;
  }
}

}  // namespace velm
