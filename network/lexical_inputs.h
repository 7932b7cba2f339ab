// LexicalInputs: the two sums each entry of one lexicon receives in a cycle,
// gathered sparsely: its matched activation (the above-threshold activations
// of the letter or phoneme layer at its positions, added in position order)
// and its linked input (what its linked entries of the other lexicon send,
// added in link order).
//
// Both layers are mostly at exactly 0, and a 0 adds nothing to a sum that
// starts at +0. So the sums are built from the active units only: for every
// active unit (p, u), its activation is added to the entries that have u at
// position p; for every active entry of the other lexicon, its input is added
// to the entries it is linked to. Visiting p in order keeps each entry's
// matched additions in position order. An entry whose links are in
// ascending index order receives its linked additions in that order too; the
// few others are summed link by link. The sums thus have the bits of the
// straightforward loops.
//
// build() sets up the lists and the sums (all 0); every cycle then calls
// sumMatches and sumLinked, reads both sums of every entry and sets them back
// to 0 for the next cycle. Nothing is allocated after build(). The lists
// depend only on the lexicons and are only read, so other LexicalInputs may
// share them (shareLists) and run on other threads at once; the sums are
// each object's own.
#ifndef VELM_NETWORK_LEXICAL_INPUTS_H_
#define VELM_NETWORK_LEXICAL_INPUTS_H_

#include <cstdint>
#include <memory>
#include <vector>

namespace velm {

class Lexicon;
class LexiconEntries;
class PositionalLayer;

class LexicalInputs {
 public:
  // For the entries of `lexicon`, above a layer of `positions` x `units`
  // and linked to the entries of `other`. An entry covers every position, or
  // with `ownLengthOnly` only its first min(length, positions). Codes
  // outside [0, units) match nothing.
  void build(const Lexicon& lexicon, int positions, int units, bool ownLengthOnly,
             const Lexicon& other);
  // The lists `other` built, shared, with sums of this object's own, all 0.
  void shareLists(const LexicalInputs& other);
  // The same lists as `other` holds: true after shareLists or on itself.
  bool sharesListsWith(const LexicalInputs& other) const { return lists_ == other.lists_; }

  // Adds the activations of `layer` at or above `threshold` to the matched
  // sums of the entries that have those units at those positions.
  void sumMatches(const PositionalLayer& layer, float threshold);
  // Adds excitation x a + inhibition x a, for every entry of `other` with an
  // activation a at or above `threshold`, to the linked sums of its entries.
  void sumLinked(const Lexicon& other, float threshold, float excitation, float inhibition);

  // The positions entry `i` covers.
  int span(int i) const { return lists_->spans[i]; }
  // coverage[span(i)] for every entry i, by index, into a table the caller
  // reads until the next call.
  const float* coveredBySpan(const float* coverage);
  // The matched and linked sums of every entry, by index; the caller reads
  // them once and sets them back to 0.
  float* matched() { return matched_.data(); }
  float* linked() { return linked_.data(); }

 private:
  // Everything build() derives from the lexicons.
  struct Lists {
    // The entries of the lexicon, for the links of linkOrdered.
    std::shared_ptr<const LexiconEntries> lexicon;
    int units = 0;
    std::vector<int> spans;
    // The entries with unit u at position p, ascending: entries from
    // entryStarts[p * units + u] to entryStarts[p * units + u + 1].
    std::vector<uint32_t> entryStarts;
    std::vector<int> entries;
    // The same by columns: the unit of entry i at position p, or -1 for
    // none, at p * entries + i. Long lists are added by a pass down the
    // column.
    std::vector<int16_t> columns;
    // The entries with ascending links that entry j of the other lexicon is
    // linked to, ascending: targets from targetStarts[j] to
    // targetStarts[j + 1].
    std::vector<uint32_t> targetStarts;
    std::vector<int> targets;
    // The entries whose links are not in ascending order.
    std::vector<int> linkOrdered;
  };

  // The sums of `count` entries, all 0.
  void clearAllSums(size_t count);

  std::shared_ptr<const Lists> lists_;
  std::vector<float> matched_;
  std::vector<float> linked_;
  std::vector<float> covered_;
};

}  // namespace velm

#endif  // VELM_NETWORK_LEXICAL_INPUTS_H_
