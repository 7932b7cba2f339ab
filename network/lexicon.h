// Lexicon: a fixed-capacity lexical layer (the orthographic or the
// phonological lexicon), its activation update with frequency bias, noise and
// decay, and the sums the other layers read.
//
// Entries are addressed by index, in the order added; an index never changes.
// The data of all entries lie in flat arrays (activations, net inputs,
// frequencies, a code grid of maxLength() columns padded with the blank, and
// the links in one array) so that the cycle walks them without chasing
// pointers. Links are indices into the lexicon of the other kind.
#ifndef VELM_NETWORK_LEXICON_H_
#define VELM_NETWORK_LEXICON_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "network/lexical_entry.h"

namespace velm {

class RandomStream;

class Lexicon {
 public:
  // An empty lexicon for up to `capacity` entries of at most `maxLength`
  // codes each (the blank included).
  Lexicon(int capacity, int maxLength);
  virtual ~Lexicon();

  Lexicon(const Lexicon&) = delete;
  Lexicon& operator=(const Lexicon&) = delete;

  // Appends a copy of `entry` (its frequency, codes, spelling and links).
  // Raises "Cannot add \"%s\" to the lexicon. The lexicon is full" when
  // count() == capacity(), else "... Its length (with blank) exceeds the
  // maximum (%d) for the lexicon" when entry.length() > maxLength().
  void add(const LexicalEntry& entry);

  // The first index whose spelling equals `text` exactly, or -1.
  int find(std::string_view text) const;

  int count() const { return static_cast<int>(spellings_.size()); }
  int capacity() const { return capacity_; }
  int maxLength() const { return maxLength_; }

  // --- One entry ---
  const std::string& spelling(int i) const { return spellings_[i]; }
  int length(int i) const { return lengths_[i]; }
  float frequency(int i) const { return frequencies_[i]; }
  float activation(int i) const { return activations_[i]; }
  float netInput(int i) const { return netInputs_[i]; }
  void setNetInput(int i, float x) { netInputs_[i] = x; }
  void addNetInput(int i, float x) { netInputs_[i] += x; }
  void subtractNetInput(int i, float x) { netInputs_[i] -= x; }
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

  // --- All entries, index order ---
  std::span<const float> activations() const { return activations_; }
  // The entries whose activation is not 0 (of either sign, NaN included),
  // ascending: noted by every update, decay and reset, so that the cycle
  // visits them without scanning the lexicon.
  std::span<const int> nonZeroEntries() const { return {nonZero_.data(), nonZeroCount_}; }
  std::span<float> netInputs() { return netInputs_; }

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
  // the same update are already decayed.
  void update(float rate, float noise, float decay, float frequencyScale, float threshold,
              float decayTrigger, RandomStream& random);
  // One cycle of pure decay: every activation times (1 - decay), clamped;
  // the totals and position sums are recomputed. Net inputs and the flag are
  // not used.
  void decayOnly(float decay, float threshold);

 private:
  // The straightforward transcription of the update, beside the cycle's.
  friend class ReferenceUpdates;

  void clearSums();
  // The totals and position sums and the non-zero entries of the current
  // activations.
  void addUpSums(float threshold);
  // Only the non-zero entries, for an update done elsewhere.
  void noteNonZeroEntries();

  int capacity_;
  int maxLength_;
  bool decayFlag_ = false;
  std::vector<std::string> spellings_;
  std::vector<int> lengths_;
  std::vector<float> frequencies_;
  std::vector<float> activations_;
  std::vector<float> netInputs_;
  std::vector<float> noisyNetInputs_;  // an update's net inputs with noise
  std::vector<int> codes_;  // count() rows of maxLength_ codes
  std::vector<int> linkStarts_{0};  // entry i's links: [linkStarts_[i], linkStarts_[i + 1])
  std::vector<int> linkTargets_;
  float totalActivation_ = 0.0f;
  float totalAboveThreshold_ = 0.0f;
  std::vector<float> positionSums_;
  std::vector<int> nonZero_;  // count() places, the first nonZeroCount_ used
  size_t nonZeroCount_ = 0;
};

}  // namespace velm

#endif  // VELM_NETWORK_LEXICON_H_
