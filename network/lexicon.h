// Lexicon: the activations of one lexical layer (the orthographic or the
// phonological lexicon) over its LexiconEntries, the activation update with
// frequency bias, noise and decay, and the sums the other layers read.
//
// The entries (spellings, codes, frequencies, links) are shared read-only:
// the Lexicons of a Model and of its workers hold one LexiconEntries between
// them, and each Lexicon keeps only its own activations, net inputs and sums.
// The entry queries below read the shared entries.
#ifndef VELM_NETWORK_LEXICON_H_
#define VELM_NETWORK_LEXICON_H_

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "network/lexicon_entries.h"

namespace velm {

class EntryClasses;
class RandomStream;

class Lexicon {
 public:
  // Activations for `entries` (not null), everything zero, decay flag clear.
  explicit Lexicon(std::shared_ptr<const LexiconEntries> entries);
  virtual ~Lexicon();

  Lexicon(const Lexicon&) = delete;
  Lexicon& operator=(const Lexicon&) = delete;

  // The shared entries, for another Lexicon over them.
  const std::shared_ptr<const LexiconEntries>& entries() const { return entries_; }

  // The first index whose spelling equals `text` exactly, or -1.
  int find(std::string_view text) const { return entries_->find(text); }

  int count() const { return static_cast<int>(activations_.size()); }
  int capacity() const { return entries_->capacity(); }
  int maxLength() const { return entries_->maxLength(); }

  // --- One entry ---
  const std::string& spelling(int i) const { return entries_->spelling(i); }
  int length(int i) const { return entries_->length(i); }
  float frequency(int i) const { return entries_->frequency(i); }
  float activation(int i) const { return activations_[i]; }
  float netInput(int i) const { return netInputs_[i]; }
  void setNetInput(int i, float x) { netInputs_[i] = x; }
  void addNetInput(int i, float x) { netInputs_[i] += x; }
  void subtractNetInput(int i, float x) { netInputs_[i] -= x; }
  // The code of entry `i` at `position`; 0 (the blank) at or beyond its
  // length.
  int codeAt(int i, int position) const { return entries_->codeAt(i, position); }
  // The maxLength() codes of entry `i`, blank-padded after its length.
  const int* codeRow(int i) const { return entries_->codeRow(i); }
  std::span<const int> links(int i) const { return entries_->links(i); }

  // --- All entries, index order ---
  std::span<const float> activations() const { return activations_; }
  // The entries whose activation is not 0 (of either sign, NaN included),
  // ascending: noted by every update, decay and reset, so that the cycle
  // visits them without scanning the lexicon.
  std::span<const int> nonZeroEntries() const { return {nonZero_.data(), nonZeroCount_}; }
  std::span<float> netInputs() { return netInputs_; }

  // --- A cycle's net inputs, by class ---
  // Until the next update, every entry has the net input of its class in
  // `classes` (classNetInputs()), except the entries given their own, whose
  // net inputs are in netInputs(). Outside a cycle, netInputs() holds every
  // entry's own.
  void setNetInputsByClass(const EntryClasses& classes);
  bool netInputsByClass() const { return classes_ != nullptr; }
  const EntryClasses& netInputClasses() const { return *classes_; }
  std::span<float> classNetInputs() { return classNets_; }
  bool hasOwnNetInput(int i) const { return classes_ == nullptr || ownNet_[i] != 0; }
  void setOwnNetInput(int i, float x);
  // The class's net input becomes entry i's own, to be changed alone.
  void takeOwnNetInput(int i) {
    if (!hasOwnNetInput(i)) giveOwnNetInput(i);
  }
  // The entries given their own, in the order given.
  std::span<const int> entriesWithOwnNetInput() const { return {owners_.data(), ownerCount_}; }
  // Every entry its own net input in netInputs(); classes no longer used.
  void giveEveryEntryItsOwn();
  // No entry at -0: every entry missing from nonZeroEntries() is at +0.
  bool zerosArePositive() const { return !mayHoldNegativeZero_; }

  // --- Sums of the last update ---
  float totalActivation() const { return totalActivation_; }
  float totalAboveThreshold() const { return totalAboveThreshold_; }
  // Sum of the above-threshold activations of the entries longer than `p`.
  float positionSum(int p) const { return positionSums_[p]; }
  bool decayFlag() const { return decayFlag_; }

  // Clears the decay flag, every activation and net input, the totals and
  // the position sums.
  void reset();
  // One activation update of every entry from its net input (left as it is),
  // in index order: noise (one gaussianNoise sample from `random` per entry
  // when `noise` is not 0), the frequency bias frequency * frequencyScale,
  // the activation rule, then decay once the decay flag is set. The flag is
  // set by the first activation at or above `decayTrigger`; later entries of
  // the same update are already decayed. Without noise, with a finite rate
  // and a decay within [0, 1], runs of entries that stay at +0 are passed
  // over (staysAtZero); the result is the same. With the net inputs by
  // class, only the entries given their own and the members of the classes
  // that may move are updated (staysAtClassZero), when few; the rest stay
  // at +0, as they would.
  void update(float rate, float noise, float decay, float frequencyScale, float threshold,
              float decayTrigger, RandomStream& random);
  // One cycle of pure decay: every activation times (1 - decay), clamped;
  // the totals and position sums are recomputed. Net inputs and the flag are
  // not used.
  void decayOnly(float decay, float threshold);

 private:
  // The straightforward transcription of the update, beside the cycle's.
  friend class ReferenceUpdates;

  // The entries to update when the classes are given: those with their own
  // net input and the members of classes that may move, into stepped_,
  // ascending; false when they are too many to be worth listing.
  bool listEntriesThatMayMove(float frequencyScale);
  // The update of every entry, in passes.
  void updateAll(float rate, float noise, float decay, float frequencyScale, float threshold,
                 float decayTrigger, RandomStream& random);
  void clearSums();
  // The totals and position sums and the non-zero entries of the current
  // activations.
  void addUpSums(float threshold);
  // Only the non-zero entries and whether one is at -0, for an update done
  // elsewhere.
  void noteNonZeroEntries();
  // A factor 1 - decay below 0 (or NaN) may turn +0 into -0.
  void noteDecayFactor(float decay);
  // takeOwnNetInput for an entry without its own.
  void giveOwnNetInput(int i);
  // Back to every entry holding its own net input, none given.
  void endNetInputsByClass();

  std::shared_ptr<const LexiconEntries> entries_;
  bool decayFlag_ = false;
  std::vector<float> activations_;
  std::vector<float> netInputs_;
  std::vector<float> noisyNetInputs_;  // an update's net inputs with noise
  float totalActivation_ = 0.0f;
  float totalAboveThreshold_ = 0.0f;
  std::vector<float> positionSums_;
  std::vector<int> nonZero_;  // count() places, the first nonZeroCount_ used
  size_t nonZeroCount_ = 0;
  bool mayHoldNegativeZero_ = false;
  // The net inputs by class of this cycle: null when not given.
  const EntryClasses* classes_ = nullptr;
  std::vector<float> classNets_;
  std::vector<uint8_t> ownNet_;  // by entry: 1 when given its own
  std::vector<int> owners_;
  size_t ownerCount_ = 0;
  std::vector<int> stepped_;
  size_t steppedCount_ = 0;
};

}  // namespace velm

#endif  // VELM_NETWORK_LEXICON_H_
