// buildCompressedLists: many short lists in two flat arrays, for the
// per-cycle lookups of the network (entries by letter slot, targets by
// source). List k is items[starts[k]] to items[starts[k + 1] - 1].
#ifndef VELM_NETWORK_COMPRESSED_LISTS_H_
#define VELM_NETWORK_COMPRESSED_LISTS_H_

#include <cstdint>
#include <utility>
#include <vector>

namespace velm {

// List k holds the items of the (key, item) `pairs` with key k, in the order
// of `pairs`; keys run from 0 to lists - 1.
inline void buildCompressedLists(const std::vector<std::pair<uint32_t, int>>& pairs, size_t lists,
                                 std::vector<uint32_t>& starts, std::vector<int>& items) {
  starts.assign(lists + 1, 0);
  for (const auto& [key, item] : pairs) ++starts[key + 1];
  for (size_t k = 0; k < lists; ++k) starts[k + 1] += starts[k];
  items.assign(pairs.size(), 0);
  std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
  for (const auto& [key, item] : pairs) items[next[key]++] = item;
}

}  // namespace velm

#endif  // VELM_NETWORK_COMPRESSED_LISTS_H_
