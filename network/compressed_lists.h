// buildCompressedLists: many short lists in two flat arrays, for the
// per-cycle lookups of the network (entries by letter slot, targets by
// source). List k is items[starts[k]] to items[starts[k + 1] - 1].
#ifndef VELM_NETWORK_COMPRESSED_LISTS_H_
#define VELM_NETWORK_COMPRESSED_LISTS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velm {

// List k holds the items that `forEach` hands over with key k, in the order
// handed over; keys run from 0 to lists - 1. `forEach(visit)` calls
// visit(key, item) for every (key, item), and must give the same ones in the
// same order each time: it runs once to count each list and once to fill
// them, so that no (key, item) pair is ever stored.
template <typename ForEach>
void buildCompressedLists(size_t lists, std::vector<uint32_t>& starts, std::vector<int>& items,
                          ForEach forEach) {
  starts.assign(lists + 1, 0);
  forEach([&](size_t key, int) { ++starts[key + 1]; });
  for (size_t k = 0; k < lists; ++k) starts[k + 1] += starts[k];
  items.resize(starts[lists]);
  std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
  forEach([&](size_t key, int item) { items[next[key]++] = item; });
}

}  // namespace velm

#endif  // VELM_NETWORK_COMPRESSED_LISTS_H_
