// StringIndex: numbers distinct strings 0, 1, 2, ... in the order they are
// first added and finds the number of a string in constant time. It keeps
// its own copy of every string, all in one buffer, so the strings it is
// given need not outlive the call. The loaders of the vocabulary and
// semantics files use it where they would otherwise build a node per word.
#ifndef VELM_LANGUAGE_STRING_INDEX_H_
#define VELM_LANGUAGE_STRING_INDEX_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velm {

class StringIndex {
 public:
  // Room for `expected` strings, of `expectedBytes` in all, before the
  // table grows.
  explicit StringIndex(size_t expected = 0, size_t expectedBytes = 0);

  // The number of `key` and false when it is there already; else the next
  // number, given to a copy of `key` from now on, and true.
  std::pair<int, bool> add(std::string_view key);
  // The number of `key`, or -1.
  int find(std::string_view key) const;

  int size() const { return static_cast<int>(starts_.size()) - 1; }
  // String `number`, valid until the next add.
  std::string_view key(int number) const {
    return std::string_view(text_.data() + starts_[number], starts_[number + 1] - starts_[number]);
  }

 private:
  static uint32_t hashOf(std::string_view key);
  // The slot holding `key`, or the empty slot where it would go.
  size_t slotOf(std::string_view key, uint32_t hash) const;
  void grow();

  std::string text_;                  // every key, one after the other
  std::vector<size_t> starts_{0};     // key n is text_[starts_[n], starts_[n + 1])
  std::vector<uint32_t> hashes_;      // the high half of key n's hash
  std::vector<int32_t> slots_;        // key numbers by hash, -1 for none
  int shift_ = 0;                     // 32 - log2(slots_.size())
};

}  // namespace velm

#endif  // VELM_LANGUAGE_STRING_INDEX_H_
