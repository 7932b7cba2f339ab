// LexicalInputs: the two sums each entry of one lexicon receives in a cycle:
// its matched activation (the above-threshold activations of the letter or
// phoneme layer at its positions, added in position order) and its linked
// input (what its linked entries of the other lexicon send, added in link
// order).
//
// Both layers are mostly at exactly 0, and a 0 adds nothing to a sum that
// starts at +0. Entries with the same active units at the same positions add
// the same activations in the same order, so matched sums are worked out
// once per class of such entries (EntryClasses), and the classes are redone
// only when the layer's set of active units changes. Linked sums are built
// from the active entries of the other lexicon: each one's input is added to
// the entries it is linked to. When the active units change in two cycles
// running (noise on the layer does that every cycle), classes would be redone
// every cycle for nothing: the matched sums of every entry are then added up
// one active unit at a time instead, until the units stay put for a cycle.
// An entry whose links are in ascending index
// order receives its additions in that order; the few others are summed link
// by link. The sums thus have the bits of the straightforward loops.
//
// build() sets up the lists; every cycle then calls sumMatches and sumLinked,
// reads the class sums and the linked sums of linkedEntries(), and calls
// clearLinked(). Nothing is allocated after build(). The lists depend only
// on the lexicons and are only read, so other LexicalInputs may share them
// (shareLists) and run on other threads at once; the classes and sums are
// each object's own.
#ifndef VELM_NETWORK_LEXICAL_INPUTS_H_
#define VELM_NETWORK_LEXICAL_INPUTS_H_

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "network/entry_classes.h"

namespace velm {

class Lexicon;
class LexiconEntries;
class PositionalLayer;

class LexicalInputs {
 public:
  // For the entries of `lexicon`, above a layer of `positions` x `units`
  // and linked to the entries of `other`. An entry covers every position, or
  // with `ownLengthOnly` only its first min(length, positions). Codes
  // outside [0, units) match nothing. Entries of different `groups` (by
  // index; empty for one group) are never in one class.
  void build(const Lexicon& lexicon, int positions, int units, bool ownLengthOnly,
             const Lexicon& other, std::span<const int> groups);
  // The lists `other` built, shared, with classes and sums of this object's
  // own.
  void shareLists(const LexicalInputs& other);
  // The same lists as `other` holds: true after shareLists or on itself.
  bool sharesListsWith(const LexicalInputs& other) const { return lists_ == other.lists_; }

  // The matched sum of every class from the activations of `layer` at or
  // above `threshold` (and not 0), the classes first redone when those
  // units are not the ones of the last call.
  void sumMatches(const PositionalLayer& layer, float threshold);
  // Adds excitation x a + inhibition x a, for every entry of `other` with an
  // activation a at or above `threshold`, to the linked sums of its entries.
  void sumLinked(const Lexicon& other, float threshold, float excitation, float inhibition);

  // Whether this cycle's matched sums are by class; else by entry.
  bool byClass() const { return byClass_; }
  // This cycle's matched sums by entry, from the class sums.
  void spreadOverEntries();
  const EntryClasses& classes() const { return classes_; }
  float classMatched(int c) const { return classMatched_[c]; }
  float matched(int i) const {
    return byClass_ ? classMatched_[classes_.classOf()[i]] : matched_[i];
  }
  // Every entry's matched sum, by index, when not by class.
  const float* matchedByEntry() const { return matched_.data(); }
  // coverage[span(i)] for every entry i, by index, into a table the caller
  // reads until the next call.
  const float* coveredByEntry(const float* coverage);
  // The positions entry `i` covers.
  int span(int i) const { return lists_->spans[i]; }
  // The entries whose linked sum is not +0, each once; every other entry's
  // is +0.
  std::span<const int> linkedEntries() const { return {linkedEntries_.data(), linkedCount_}; }
  float linked(int i) const { return linked_[i]; }
  const float* linkedByEntry() const { return linked_.data(); }
  // Every linked sum back to +0.
  void clearLinked();

 private:
  // Everything build() derives from the lexicons.
  struct Lists {
    // The entries of the lexicon, for the links of linkOrdered.
    std::shared_ptr<const LexiconEntries> lexicon;
    int positions = 0;
    int units = 0;
    std::vector<int> spans;
    std::vector<int> groups;
    // The unit of entry i at position p, or -1 for none, at p * entries + i.
    std::vector<int> columns;
    // The entries with unit u at position p, ascending: cellEntries from
    // cellEntryStarts[p * units + u] to cellEntryStarts[p * units + u + 1].
    std::vector<uint32_t> cellEntryStarts;
    std::vector<int> cellEntries;
    // The entries with ascending links that entry j of the other lexicon is
    // linked to, ascending: targets from targetStarts[j] to
    // targetStarts[j + 1].
    std::vector<uint32_t> targetStarts;
    std::vector<int> targets;
    // The entries whose links are not in ascending order.
    std::vector<int> linkOrdered;
  };

  // Classes and sums for the shared lists, one class, every sum +0.
  void buildState();
  // The active units of `layer` into active*; true when they are not those
  // of the last call.
  bool noteActiveUnits(const PositionalLayer& layer, float threshold);
  // Every entry's matched sum into matched_, from the active units.
  void sumMatchesByEntry(const PositionalLayer& layer);
  void noteLinked(int i);

  std::shared_ptr<const Lists> lists_;
  EntryClasses classes_;
  std::vector<float> classMatched_;
  std::vector<float> matched_;
  std::vector<float> covered_;
  std::vector<float> activationOrZero_;  // by unit + 1, one position's
  bool byClass_ = true;
  // Whether classes_ are those of the active units, and whether the last
  // call saw other active units than the one before it.
  bool classesCurrent_ = true;
  bool changedLastCycle_ = false;
  // The active units: 1 by cell p * units + u, and the units of position p
  // from activeStarts_[p] to activeStarts_[p + 1]; the next call's cells.
  std::vector<uint8_t> activeCells_;
  std::vector<uint8_t> nextActiveCells_;
  std::vector<uint32_t> activeStarts_;
  std::vector<int> activeUnits_;
  std::vector<float> linked_;
  std::vector<uint8_t> isLinked_;
  std::vector<int> linkedEntries_;
  size_t linkedCount_ = 0;
};

}  // namespace velm

#endif  // VELM_NETWORK_LEXICAL_INPUTS_H_
