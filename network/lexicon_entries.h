// LexiconEntries: the entries of one lexicon as the vocabulary gives them
// (spellings, lengths, normalised frequencies, codes and links), built once
// and then only read. Every Lexicon that holds activations for these entries
// (the Model's and its workers') shares one LexiconEntries; reading it from
// several threads at once is safe.
//
// Entries are addressed by index, in the order added; an index never changes.
// The data lie in flat arrays (a code grid of maxLength() columns padded with
// the blank, and the links in one array) so that the cycle walks them without
// chasing pointers. Links are indices into the lexicon of the other kind.
#ifndef VELM_NETWORK_LEXICON_ENTRIES_H_
#define VELM_NETWORK_LEXICON_ENTRIES_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "network/lexical_entry.h"

namespace velm {

class LexiconEntries {
 public:
  // Room for `capacity` entries of at most `maxLength` codes each (the blank
  // included).
  LexiconEntries(int capacity, int maxLength);

  LexiconEntries(const LexiconEntries&) = delete;
  LexiconEntries& operator=(const LexiconEntries&) = delete;

  // Appends a copy of `entry` (its frequency, codes, spelling and links).
  // Raises "Cannot add \"%s\" to the lexicon. The lexicon is full" when
  // count() == capacity(), else "... Its length (with blank) exceeds the
  // maximum (%d) for the lexicon" when entry.length() > maxLength().
  void add(const LexicalEntry& entry);
  // The same for an entry given by parts: `codes` are its length() codes,
  // the blank included.
  void add(std::string_view spelling, std::span<const int> codes, float frequency,
           std::span<const int> links);

  // The first index whose spelling equals `text` exactly, or -1.
  int find(std::string_view text) const;

  int count() const { return static_cast<int>(spellings_.size()); }
  int capacity() const { return capacity_; }
  int maxLength() const { return maxLength_; }

  const std::string& spelling(int i) const { return spellings_[i]; }
  int length(int i) const { return lengths_[i]; }
  float frequency(int i) const { return frequencies_[i]; }
  // The code of entry `i` at `position`; 0 (the blank) at or beyond its
  // length.
  int codeAt(int i, int position) const {
    return position < maxLength_ ? codes_[static_cast<size_t>(i) * maxLength_ + position] : 0;
  }
  // The maxLength() codes of entry `i`, blank-padded after its length.
  const int* codeRow(int i) const { return codes_.data() + static_cast<size_t>(i) * maxLength_; }
  std::span<const int> links(int i) const {
    return {linkTargets_.data() + linkStarts_[i], linkTargets_.data() + linkStarts_[i + 1]};
  }
  // Every entry's length and frequency, index order.
  std::span<const int> lengths() const { return lengths_; }
  std::span<const float> frequencies() const { return frequencies_; }

 private:
  int capacity_;
  int maxLength_;
  std::vector<std::string> spellings_;
  std::vector<int> lengths_;
  std::vector<float> frequencies_;
  std::vector<int> codes_;  // count() rows of maxLength_ codes
  std::vector<int> linkStarts_{0};  // entry i's links: [linkStarts_[i], linkStarts_[i + 1])
  std::vector<int> linkTargets_;
};

}  // namespace velm

#endif  // VELM_NETWORK_LEXICON_ENTRIES_H_
