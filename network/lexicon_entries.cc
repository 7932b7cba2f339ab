/*
 * Builds the parallel arrays of one lexicon entry by entry and finds a spelling by scanning them
 * in index order. An add checks room and length before it touches the arrays, then appends to
 * each, so index i means the same entry in every array and a refused entry leaves them unchanged.
 */
#include "network/lexicon_entries.h"

#include <algorithm>

#include "common/error.h"
#include "common/format.h"

namespace velm {

LexiconEntries::LexiconEntries(int capacity, int maxLength)
    : capacity_(capacity), maxLength_(maxLength) {
  // A negative capacity would turn into a huge size_t here and make reserve throw, so it counts as
  // 0.
  size_t room = static_cast<size_t>(std::max(capacity, 0));
  spellings_.reserve(room);
  lengths_.reserve(room);
  frequencies_.reserve(room);
  codes_.reserve(room * std::max(maxLength, 0));
  linkStarts_.reserve(room + 1);
}

void LexiconEntries::add(const LexicalEntry& entry) {
  add(entry.spelling(), entry.codes(), entry.frequency(), entry.links());
}

void LexiconEntries::add(std::string_view spelling, std::span<const int> codes, float frequency,
                         std::span<const int> links) {
  const int length = static_cast<int>(codes.size());
  if (count() >= capacity_)
    throw Error(formatMessage("Cannot add \"%s\" to the lexicon. The lexicon is full",
                              std::string(spelling).c_str()));
  if (length > maxLength_)
    throw Error(formatMessage(
        "Cannot add \"%s\" to the lexicon. Its length (with blank) exceeds the maximum (%d) for "
        "the lexicon",
        std::string(spelling).c_str(), maxLength_));
  spellings_.emplace_back(spelling);
  lengths_.push_back(length);
  frequencies_.push_back(frequency);
  const size_t row = codes_.size();
  codes_.resize(row + maxLength_, 0);  // the blank after the codes
  std::copy(codes.begin(), codes.end(), codes_.begin() + row);
  for (int link : links) linkTargets_.push_back(link);
  // From the initial {0}, entries with 2 and then 3 links leave {0, 2, 5}; an entry without links
  // repeats the last value.
  linkStarts_.push_back(static_cast<int>(linkTargets_.size()));
}

int LexiconEntries::find(std::string_view text) const {
  for (int i = 0; i < count(); ++i) {
    if (spellings_[i] == text) return i;
  }
  return -1;
}

}  // namespace velm
