/*
 * Reduces matching entries against a layer to table reads. build() comes first: it gives each
 * entry its slots and sizes every vector, and the fill functions then overwrite those vectors in
 * place, so layers and lexicons must keep the dimensions build() was given. Slots and match tables
 * share one layout, a row of units per position and a single 0 at the end.
 */
#include "network/cycle_tables.h"

#include <algorithm>

#include "network/lexicon.h"
#include "network/positional_layer.h"

namespace velm {

namespace {

// Slot rows of `positions` per entry: position p of an entry with code c
// reads slot p * units + c, a code outside [0, units) the final slot.
std::vector<uint32_t> slotRows(const Lexicon& lexicon, int positions, int units) {
  // With 3 positions of 10 units the rows take slots 0 to 29 and this is slot 30; code 4 at
  // position 2 reads slot 24.
  const uint32_t zeroSlot = static_cast<uint32_t>(positions) * units;
  std::vector<uint32_t> slots(static_cast<size_t>(lexicon.count()) * positions, zeroSlot);
  for (int i = 0; i < lexicon.count(); ++i) {
    for (int p = 0; p < positions; ++p) {
      int c = lexicon.codeAt(i, p);
      if (c >= 0 && c < units)
        slots[static_cast<size_t>(i) * positions + p] = static_cast<uint32_t>(p) * units + c;
    }
  }
  return slots;
}

void fillMatches(const PositionalLayer& layer, float threshold, std::vector<float>& matches) {
  float* out = matches.data();
  for (int p = 0; p < layer.positions(); ++p) {
    const float* row = layer.activationRow(p);
    // A NaN activation fails the comparison and is stored as 0.
    for (int u = 0; u < layer.units(); ++u) *out++ = row[u] >= threshold ? row[u] : 0.0f;
  }
  *out = 0.0f;
}

void fillLinkInput(const Lexicon& lexicon, float threshold, float excitation, float inhibition,
                   std::vector<float>& input) {
  const float* a = lexicon.activations().data();
  // The products stay separate because (excitation + inhibition) * a[i] can round differently in
  // float.
  for (int i = 0, n = lexicon.count(); i < n; ++i)
    input[i] = a[i] >= threshold ? excitation * a[i] + inhibition * a[i] : 0.0f;
}

}  // namespace

void CycleTables::build(const Lexicon& orthography, int letterPositions, int letterUnits,
                        const Lexicon& phonology, int phonemePositions, int phonemeUnits) {
  letterPositions_ = letterPositions;
  phonemePositions_ = phonemePositions;
  orthographicSlots_ = slotRows(orthography, letterPositions, letterUnits);
  phonologicalSlots_ = slotRows(phonology, phonemePositions, phonemeUnits);
  phonemeSpans_.resize(phonology.count());
  // An entry longer than the layer is cut to it, which keeps matchedPhonemes() inside the entry's
  // own slots and phonemesCovered() inside the running sums.
  for (int q = 0; q < phonology.count(); ++q)
    phonemeSpans_[q] = std::min(phonemePositions, phonology.length(q));
  letterMatches_.assign(static_cast<size_t>(letterPositions) * letterUnits + 1, 0.0f);
  phonemeMatches_.assign(static_cast<size_t>(phonemePositions) * phonemeUnits + 1, 0.0f);
  phonemeCoverage_.assign(phonemePositions + 1, 0.0f);
  orthographicLinkInput_.assign(orthography.count(), 0.0f);
  phonologicalLinkInput_.assign(phonology.count(), 0.0f);
}

void CycleTables::fillLetterMatches(const PositionalLayer& letters, float threshold) {
  fillMatches(letters, threshold, letterMatches_);
}

void CycleTables::fillPhonemeMatches(const PositionalLayer& phonemes, float threshold) {
  fillMatches(phonemes, threshold, phonemeMatches_);
  // Position sums of 1, 2 and 0.5 give 0, 1, 3 and 3.5, so a span of 2 reads 3. The threshold
  // plays no part in these sums.
  float covered = 0.0f;
  phonemeCoverage_[0] = covered;
  for (int p = 0; p < phonemePositions_; ++p) {
    covered += phonemes.positionSum(p);
    phonemeCoverage_[p + 1] = covered;
  }
}

void CycleTables::fillOrthographicLinkInput(const Lexicon& orthography, float threshold,
                                            float excitation, float inhibition) {
  fillLinkInput(orthography, threshold, excitation, inhibition, orthographicLinkInput_);
}

void CycleTables::fillPhonologicalLinkInput(const Lexicon& phonology, float threshold,
                                            float excitation, float inhibition) {
  fillLinkInput(phonology, threshold, excitation, inhibition, phonologicalLinkInput_);
}

}  // namespace velm
