// CycleTables: what the lexical net inputs of one cycle read, laid out so that
// each entry costs a few lookups instead of a scan over the letter or phoneme
// layer.
//
// Built once from both lexicons: for every entry and position, the slot of
// its letter (phoneme) in a match table of positions x units, or the slot of
// a constant 0 for a code that is no unit of the layer. Filled once per cycle
// from the activations of the last update: each match table holds an
// activation where it is at or above the layer's threshold and 0 elsewhere,
// so an entry's matched activation is the sum of its slots in position order,
// the same additions in the same order as testing each position. Filling
// allocates nothing.
#ifndef VELM_NETWORK_CYCLE_TABLES_H_
#define VELM_NETWORK_CYCLE_TABLES_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velm {

class Lexicon;
class PositionalLayer;

class CycleTables {
 public:
  // The orthographic entries span all `letterPositions`; the phonological
  // entries only their own length (blank included), at most
  // `phonemePositions`.
  void build(const Lexicon& orthography, int letterPositions, int letterUnits,
             const Lexicon& phonology, int phonemePositions, int phonemeUnits);

  // Match tables from the activations of the last update. The phoneme table
  // also keeps the running sums of the phoneme layer's position sums.
  void fillLetterMatches(const PositionalLayer& letters, float threshold);
  void fillPhonemeMatches(const PositionalLayer& phonemes, float threshold);
  // What each entry sends along its links: excitation x a + inhibition x a
  // for an activation a at or above the threshold, else 0.
  void fillOrthographicLinkInput(const Lexicon& orthography, float threshold, float excitation,
                                 float inhibition);
  void fillPhonologicalLinkInput(const Lexicon& phonology, float threshold, float excitation,
                                 float inhibition);

  // Sum, in position order, of the above-threshold letter activations that
  // orthographic entry `entry` has at its positions.
  float matchedLetters(int entry) const {
    const uint32_t* slot = orthographicSlots_.data() + static_cast<size_t>(entry) * letterPositions_;
    float matched = 0.0f;
    for (int p = 0; p < letterPositions_; ++p) matched += letterMatches_[slot[p]];
    return matched;
  }
  // Likewise for phonological entry `entry` over its phonemeSpan.
  float matchedPhonemes(int entry) const {
    const uint32_t* slot = phonologicalSlots_.data() + static_cast<size_t>(entry) * phonemePositions_;
    float matched = 0.0f;
    for (int p = 0, n = phonemeSpans_[entry]; p < n; ++p) matched += phonemeMatches_[slot[p]];
    return matched;
  }
  // The phoneme positions phonological entry `entry` covers.
  int phonemeSpan(int entry) const { return phonemeSpans_[entry]; }
  // The phoneme layer's position sums of positions 0 to span - 1, added in
  // position order.
  float phonemesCovered(int span) const { return phonemeCoverage_[span]; }

  float orthographicLinkInput(int entry) const { return orthographicLinkInput_[entry]; }
  float phonologicalLinkInput(int entry) const { return phonologicalLinkInput_[entry]; }

 private:
  int letterPositions_ = 0;
  int phonemePositions_ = 0;
  std::vector<uint32_t> orthographicSlots_;  // letterPositions_ per entry
  std::vector<uint32_t> phonologicalSlots_;  // phonemePositions_ per entry
  std::vector<int> phonemeSpans_;
  std::vector<float> letterMatches_;   // positions x units, then the constant 0
  std::vector<float> phonemeMatches_;  // likewise
  std::vector<float> phonemeCoverage_;  // phonemePositions_ + 1 running sums
  std::vector<float> orthographicLinkInput_;
  std::vector<float> phonologicalLinkInput_;
};

}  // namespace velm

#endif  // VELM_NETWORK_CYCLE_TABLES_H_
