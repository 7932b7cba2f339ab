// EntryClasses: the entries of one lexicon grouped into classes whose members
// receive the same matched sum from the layer below, so that a cycle works
// out that sum, and the net input that follows from it, once per class.
//
// Two entries share a class when they cover the same positions, belong to
// the same group (a number the caller gives each entry) and have, at every
// position they cover, the same one of the layer's active units or none of
// them. Their matched sums then add the same activations in the same
// position order, bit for bit. The classes depend only on which units are
// active, which changes a few times in a run, so classify() is called only
// when it does; when units were only added, it splits the classes it has,
// which may leave some of them empty.
//
// Nothing is allocated after build(). When the distinct combinations cannot
// be numbered in 64 bits, every entry is a class of its own.
#ifndef VELM_NETWORK_ENTRY_CLASSES_H_
#define VELM_NETWORK_ENTRY_CLASSES_H_

#include <cstdint>
#include <span>
#include <vector>

namespace velm {

class EntryClasses {
 public:
  // For `spans.size()` entries over `positions` x `units`: `columns` holds
  // the unit of entry i at position p at p * entries + i (-1 for none or
  // beyond its span), and the entries with unit u at position p (within
  // their span) are cellEntries[k] for k from cellEntryStarts[p * units + u]
  // to cellEntryStarts[p * units + u + 1], ascending; `groups` holds each
  // entry's group (all 0 when empty). Frequencies are kept for their range
  // per class. The classes of no active unit until classify(). The tables
  // are the caller's, and must outlive this object.
  void build(int positions, int units, std::span<const int> spans, std::span<const int> groups,
             std::span<const float> frequencies, const int* columns,
             const uint32_t* cellEntryStarts, const int* cellEntries);

  // The classes for the active units `active` (units of position p, ascending,
  // from activeStarts[p] to activeStarts[p + 1]).
  void classify(std::span<const uint32_t> activeStarts, std::span<const int> active);

  // How many classes; some may have no members left (size 0).
  int count() const { return classCount_; }
  int size(int c) const { return sizes_[c]; }
  // The class of every entry, by index.
  const int* classOf() const { return classOf_.data(); }
  // The members of class c, ascending. A class's list is made on the first
  // call after classify(): few classes ever need one.
  std::span<const int> members(int c) const {
    if (!membersListed_[c]) listMembers(c);
    return {memberList_.data() + memberStarts_[c], memberCounts_[c]};
  }
  // The active cells (p * units + u) its members have, ascending.
  std::span<const int> cells(int c) const {
    return {cellList_.data() + cellStarts_[c], cellStarts_[c + 1] - cellStarts_[c]};
  }
  int span(int c) const { return classSpan_[c]; }
  int group(int c) const { return classGroup_[c]; }
  // A range that holds the frequency of every member (their lowest and
  // highest, or wider after a split); both ends NaN when one is NaN.
  float lowestFrequency(int c) const { return lowestFrequency_[c]; }
  float highestFrequency(int c) const { return highestFrequency_[c]; }
  // The same over every entry.
  float lowestFrequency() const { return lowestOfAll_; }
  float highestFrequency() const { return highestOfAll_; }

 private:
  // Every entry classified anew for the active cells.
  void classifyAll(std::span<const uint32_t> activeStarts, std::span<const int> active);
  // The classes split by the `added` cells of addedCells_; false, with
  // nothing changed, when they would need more classes than there is room
  // for.
  bool splitByAddedCells(int added);
  void splitByCell(int cell);
  // The classes of no active unit, kept from build().
  void saveBaseClasses();
  void restoreBaseClasses();
  // The mixed-radix numbers of every entry's combination into keys_, and
  // how many numbers there are into keyCount; false when they do not fit
  // 64 bits.
  bool numberCombinations(std::span<const uint32_t> activeStarts, std::span<const int> active,
                          uint64_t& keyCount);
  // The class of each distinct key, in order of first appearance.
  void classesByKey(uint64_t keyCount);
  // The cells of every class from its first member's codes.
  void listCells();
  // The member list of class c, from classOf_.
  void listMembers(int c) const;

  int positions_ = 0;
  int units_ = 0;
  int entries_ = 0;
  const int* columns_ = nullptr;
  const uint32_t* cellEntryStarts_ = nullptr;
  const int* cellEntries_ = nullptr;
  std::vector<int> spans_;
  std::vector<int> groups_;
  std::vector<float> frequencies_;
  // Each entry's (span, group) numbered densely, and how many there are.
  std::vector<uint32_t> spanGroup_;
  uint64_t spanGroupCount_ = 1;

  float lowestOfAll_ = 0.0f;
  float highestOfAll_ = 0.0f;

  int classCount_ = 0;
  std::vector<int> classOf_;
  std::vector<int> firstMember_;
  // Made on first use (members()): const, as this object is never shared
  // between threads. The lists of the classes listed so far lie one after
  // the other in memberList_, up to memberListEnd_.
  mutable std::vector<uint8_t> membersListed_;
  mutable std::vector<uint32_t> memberStarts_;
  mutable std::vector<uint32_t> memberCounts_;
  mutable std::vector<int> memberList_;
  mutable uint32_t memberListEnd_ = 0;
  std::vector<float> lowestFrequency_;
  std::vector<float> highestFrequency_;
  bool anyFrequencyNaN_ = false;
  std::vector<uint32_t> cellStarts_;
  std::vector<int> cellList_;
  std::vector<int> classSpan_;
  std::vector<int> classGroup_;
  std::vector<int> sizes_;
  // The classes of no active unit.
  std::vector<int> baseClassOf_;
  std::vector<int> baseClasses_;  // first members
  std::vector<int> baseSpans_;
  std::vector<int> baseGroups_;
  std::vector<float> baseLowest_;
  std::vector<float> baseHighest_;
  std::vector<int> baseSizes_;

  // Work space of classify().
  std::vector<uint64_t> keys_;
  std::vector<uint8_t> activeCell_;  // 1 for the active cells p * units + u
  std::vector<uint8_t> nextCell_;
  std::vector<int> addedCells_;
  std::vector<int> splitInto_;  // by class, valid where splitStamps_ is splitStamp_
  std::vector<uint32_t> splitStamps_;
  uint32_t splitStamp_ = 0;
  std::vector<int> activePositions_;  // the positions with active units, ascending
  int activePositionCount_ = 0;
  std::vector<uint64_t> keyDigits_;  // per unit + 1 of one position
  std::vector<uint64_t> slotKeys_;
  std::vector<int> slotClasses_;
  std::vector<uint32_t> slotStamps_;
  uint32_t stamp_ = 0;
};

}  // namespace velm

#endif  // VELM_NETWORK_ENTRY_CLASSES_H_
