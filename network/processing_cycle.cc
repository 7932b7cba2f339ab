// The processing cycle: every net input from the activations of the previous
// cycle, then every update, then the pronunciation read off the phonemes.
//
// Sums run in single precision and in the order of the equations. The layers
// are mostly at exactly 0, so the steps visit only the units and entries that
// are not: a contribution of exactly 0 changes no value (a sum that starts at
// +0 is never -0), so skipping it keeps every bit. The lexical steps take
// their matched and linked sums from LexicalInputs and set all net inputs in
// one pass over the entries.
#include <algorithm>
#include <bit>

#include "language/language.h"
#include "network/activation_rule.h"
#include "network/model.h"
#include "network/vector_path.h"

namespace velm {

using namespace param;

namespace {

// The arrays and factors of one lexicon's net inputs (setLexicalNetInputs).
struct LexicalNetTerms {
  const float* activation;
  float* net;
  float* matched;
  float* linked;
  int count;
  float threshold;
  float otherInhibition;
  float matchExcitation;
  float mismatchInhibition;
  float lateralInhibition;
  float lateralOfAll;
};

// net(i) = linked - otherInhibition + matchExcitation x matched
//          - (covered(i) - matched) x mismatchInhibition - lateral
// for every entry i, with lateral = T x lateralInhibition, less
// a(i) x lateralInhibition when a(i) >= threshold (T: the lexicon's total
// above threshold). Takes and clears the matched and linked sums.
// The factors are copied first: the stores through the pointers could
// otherwise change them, for all the compiler knows.
template <typename Covered>
[[gnu::always_inline]] inline void lexicalNetInputs(const LexicalNetTerms& t, Covered covered) {
  const float* activation = t.activation;
  float* __restrict net = t.net;
  float* __restrict matchedSums = t.matched;
  float* __restrict linkedSums = t.linked;
  const float threshold = t.threshold;
  const float otherInhibition = t.otherInhibition;
  const float matchExcitation = t.matchExcitation;
  const float mismatchInhibition = t.mismatchInhibition;
  const float lateralInhibition = t.lateralInhibition;
  const float lateralOfAll = t.lateralOfAll;
  for (int i = 0, n = t.count; i < n; ++i) {
    const float a = activation[i];
    const float matched = matchedSums[i];
    const float linked = linkedSums[i];
    matchedSums[i] = 0.0f;
    linkedSums[i] = 0.0f;
    const float lateral =
        selectFloat(a >= threshold, lateralOfAll - a * lateralInhibition, lateralOfAll);
    net[i] = linked - otherInhibition + matchExcitation * matched -
             (covered(i) - matched) * mismatchInhibition - lateral;
  }
}

// Every entry covering the same positions.
void netInputsCoveringAllGeneric(const LexicalNetTerms& t, float covered) {
  lexicalNetInputs(t, [covered](int) { return covered; });
}

VELM_AVX2 void netInputsCoveringAllAvx2(const LexicalNetTerms& t, float covered) {
  lexicalNetInputs(t, [covered](int) { return covered; });
}

// covered(i) from a table by entry.
void netInputsByEntryGeneric(const LexicalNetTerms& t, const float* covered) {
  lexicalNetInputs(t, [covered](int i) { return covered[i]; });
}

VELM_AVX2 void netInputsByEntryAvx2(const LexicalNetTerms& t, const float* covered) {
  lexicalNetInputs(t, [covered](int i) { return covered[i]; });
}

// The terms of `lexicon`'s net inputs from `inputs`' sums.
LexicalNetTerms lexicalNetTerms(Lexicon& lexicon, LexicalInputs& inputs, float threshold,
                                float otherInhibition, float matchExcitation,
                                float mismatchInhibition, float lateralInhibition) {
  return {lexicon.activations().data(),
          lexicon.netInputs().data(),
          inputs.matched(),
          inputs.linked(),
          lexicon.count(),
          threshold,
          otherInhibition,
          matchExcitation,
          mismatchInhibition,
          lateralInhibition,
          lexicon.totalAboveThreshold() * lateralInhibition};
}

}  // namespace

void Model::runCycle() {
  ++cycleCount_;
  if (!gpcStarted_) testGPCOnset();
  computeLetterNetInputs();
  computeOrthographicNetInputs();
  computePhonologicalNetInputs();
  if (gpcStarted_) stepGPCRoute();
  computePhonemeNetInputs();
  if (semantics_) semanticStep(cycleCount_ >= integerParameter(SemanticsExternalOnset));
  updateActivations();
  buildOutputPronunciation();
  compareWithTarget();
}

void Model::runDecayCycle() {
  gpcRoute_->reset();
  letters_->decayOnly(p(LetterDecay), p(LetterThreshold));
  orthography_->decayOnly(p(OrthlexDecay), p(OrthlexThreshold));
  phonology_->decayOnly(p(PhonlexDecay), p(PhonlexThreshold));
  phonemes_->decayOnly(p(PhonemeDecay), p(PhonemeThreshold));
  if (semantics_) semantics_->decayOnly(p(SemanticsDecay), p(SemanticsThreshold));
}

// net(p, u) = f(p, u) - TO x OrthlexLetterInhibition, less the lateral
// inhibition of the other letters at p that are at or above threshold.
void Model::computeLetterNetInputs() {
  refreshFeatureSums();
  const float orthographicInhibition =
      orthography_->totalAboveThreshold() * p(OrthlexLetterInhibition);
  const float lateral = p(LetterLateralInhibition);
  const float threshold = p(LetterThreshold);
  const int units = letters_->units();
  for (int pos = 0; pos < letters_->positions(); ++pos) {
    const float amount = letters_->positionSum(pos) * lateral;
    const float* f = featureSums_.data() + static_cast<size_t>(pos) * units;
    for (int u = 0; u < units; ++u) {
      letters_->setNet(pos, u, f[u] - orthographicInhibition);
      letters_->lateralInhibit(pos, u, amount, lateral, threshold);
    }
  }
}

// f(p, u): +FeatureLetterExcitation for every feature that letter u shares
// with the stimulus at p (present or absent in both), -FeatureLetterInhibition
// for every other, summed in feature order. It changes only with the
// stimulus and those two parameters, so it is kept between cycles.
void Model::refreshFeatureSums() {
  const float excitation = p(FeatureLetterExcitation);
  const float inhibition = p(FeatureLetterInhibition);
  const uint32_t excitationBits = std::bit_cast<uint32_t>(excitation);
  const uint32_t inhibitionBits = std::bit_cast<uint32_t>(inhibition);
  if (featureSumsValid_ && excitationBits == featureSumsExcitation_ &&
      inhibitionBits == featureSumsInhibition_)
    return;
  const int features = features_->features();
  const int units = letters_->units();
  for (int pos = 0; pos < letters_->positions(); ++pos) {
    const uint8_t* present = features_->row(pos);
    for (int u = 0; u < units; ++u) {
      const uint8_t* letter = language_.featureVector(u);
      float f = 0.0f;
      for (int k = 0; k < features; ++k) f += present[k] == letter[k] ? excitation : -inhibition;
      featureSums_[static_cast<size_t>(pos) * units + u] = f;
    }
  }
  featureSumsValid_ = true;
  featureSumsExcitation_ = excitationBits;
  featureSumsInhibition_ = inhibitionBits;
}

// For every orthographic entry o, from the previous activations:
//   feedback to each letter of o: a(o) x (OrthlexLetterExcitation +
//     OrthlexLetterInhibition as two products) when a(o) >= OrthlexThreshold;
//   net(o) = linked - TP x PhonlexOrthlexInhibition
//            + LetterOrthlexExcitation x matched
//            - (covered - matched) x LetterOrthlexInhibition - lateral.
void Model::computeOrthographicNetInputs() {
  const int positions = letters_->positions();
  const int units = letters_->units();
  const float threshold = p(OrthlexThreshold);
  const float letterExcitation = p(OrthlexLetterExcitation);
  const float letterInhibition = p(OrthlexLetterInhibition);
  for (int o : orthography_->nonZeroEntries()) {
    const float a = orthography_->activation(o);
    if (!(a >= threshold)) continue;
    const float feedback = a * letterExcitation + a * letterInhibition;
    if (feedback == 0.0f) continue;
    const int* code = orthography_->codeRow(o);
    for (int pos = 0; pos < positions; ++pos) {
      if (code[pos] >= 0 && code[pos] < units) letters_->addNet(pos, code[pos], feedback);
    }
  }

  orthographicInputs_.sumMatches(*letters_, p(LetterThreshold));
  orthographicInputs_.sumLinked(*phonology_, p(PhonlexThreshold), p(PhonlexOrthlexExcitation),
                                p(PhonlexOrthlexInhibition));
  // Every orthographic entry spans all letter positions.
  float covered = 0.0f;
  for (int pos = 0; pos < positions; ++pos) covered += letters_->positionSum(pos);
  const LexicalNetTerms terms =
      lexicalNetTerms(*orthography_, orthographicInputs_, threshold,
                      phonology_->totalAboveThreshold() * p(PhonlexOrthlexInhibition),
                      p(LetterOrthlexExcitation), p(LetterOrthlexInhibition),
                      p(OrthlexLateralInhibition));
  if (activeVectorPath() == VectorPath::Avx2)
    netInputsCoveringAllAvx2(terms, covered);
  else
    netInputsCoveringAllGeneric(terms, covered);
}

// For every phonological entry q, over its own positions only:
//   feedback to each phoneme of q: a(q) x PhonlexPhonemeExcitation +
//     a(q) x PhonlexPhonemeInhibition when a(q) >= PhonlexThreshold;
//   net(q) = linked - TO x OrthlexPhonlexInhibition
//            + PhonemePhonlexExcitation x matched
//            - (covered - matched) x PhonemePhonlexInhibition - lateral.
void Model::computePhonologicalNetInputs() {
  const int units = phonemes_->units();
  const float threshold = p(PhonlexThreshold);
  const float phonemeExcitation = p(PhonlexPhonemeExcitation);
  const float phonemeInhibition = p(PhonlexPhonemeInhibition);
  for (int q : phonology_->nonZeroEntries()) {
    const float a = phonology_->activation(q);
    if (!(a >= threshold)) continue;
    const float feedback = a * phonemeExcitation + a * phonemeInhibition;
    if (feedback == 0.0f) continue;
    const int* code = phonology_->codeRow(q);
    for (int pos = 0, span = phonologicalInputs_.span(q); pos < span; ++pos) {
      if (code[pos] >= 0 && code[pos] < units) phonemes_->addNet(pos, code[pos], feedback);
    }
  }

  phonologicalInputs_.sumMatches(*phonemes_, p(PhonemeThreshold));
  phonologicalInputs_.sumLinked(*orthography_, p(OrthlexThreshold), p(OrthlexPhonlexExcitation),
                                p(OrthlexPhonlexInhibition));
  // The phoneme layer's position sums of positions 0 to span - 1, added in
  // position order, for every span.
  float* covered = phonemeCoverage_.data();
  covered[0] = 0.0f;
  for (int pos = 0; pos < phonemes_->positions(); ++pos)
    covered[pos + 1] = covered[pos] + phonemes_->positionSum(pos);
  const LexicalNetTerms terms =
      lexicalNetTerms(*phonology_, phonologicalInputs_, threshold,
                      orthography_->totalAboveThreshold() * p(OrthlexPhonlexInhibition),
                      p(PhonemePhonlexExcitation), p(PhonemePhonlexInhibition),
                      p(PhonlexLateralInhibition));
  const float* coveredByEntry = phonologicalInputs_.coveredBySpan(covered);
  if (activeVectorPath() == VectorPath::Avx2)
    netInputsByEntryAvx2(terms, coveredByEntry);
  else
    netInputsByEntryGeneric(terms, coveredByEntry);
}

// The GPC route's output first, then for every phoneme (p, u): less
// SPL(p) x PhonlexPhonemeInhibition (SPL: the phonological lexicon's position
// sum) and the lateral inhibition of the other phonemes at p.
void Model::computePhonemeNetInputs() {
  addGPCContribution();
  const float lexicalInhibition = p(PhonlexPhonemeInhibition);
  const float lateral = p(PhonemeLateralInhibition);
  const float threshold = p(PhonemeThreshold);
  for (int pos = 0; pos < phonemes_->positions(); ++pos) {
    const float inhibition = phonology_->positionSum(pos) * lexicalInhibition;
    const float amount = phonemes_->positionSum(pos) * lateral;
    for (int u = 0; u < phonemes_->units(); ++u) {
      phonemes_->subtractNet(pos, u, inhibition);
      phonemes_->lateralInhibit(pos, u, amount, lateral, threshold);
    }
  }
}

void Model::updateActivations() {
  const float rate = p(ActivationRate);
  letters_->update(rate, p(LetterNoise), p(LetterDecay), p(LetterThreshold),
                   p(LetterDecayTrigger), noise_);
  orthography_->update(rate, p(OrthlexNoise), p(OrthlexDecay), p(FrequencyScale),
                       p(OrthlexThreshold), p(OrthlexDecayTrigger), noise_);
  phonology_->update(rate, p(PhonlexNoise), p(PhonlexDecay), p(FrequencyScale),
                     p(PhonlexThreshold), p(PhonlexDecayTrigger), noise_);
  phonemes_->update(rate, p(PhonemeNoise), p(PhonemeDecay), p(PhonemeThreshold),
                    p(PhonemeDecayTrigger), noise_);
  if (semantics_)
    semantics_->update(rate, p(SemanticsNoise), p(SemanticsDecay), p(SemanticsThreshold),
                       p(SemanticsDecayTrigger), noise_);
}

// The winning phonemes, cut at a strong blank.
void Model::buildOutputPronunciation() {
  readPronunciation(*phonemes_, language_, p(MinReadingPhonology), outputPronunciation_);
}

void Model::compareWithTarget() {
  velm::compareWithTarget(outputPronunciation_, stimulusEntry_, *orthography_, *phonology_,
                          rulePronunciation_, match_);
}

int Model::integerParameter(param::Number number) const {
  const float value = parameters_[number];
  // Defaults are stored unchecked; keep the conversion defined.
  if (!(value < 2147483647.0f)) return value != value ? 0 : 2147483647;
  if (value < -2147483647.0f) return -2147483647;
  return static_cast<int>(value);
}

}  // namespace velm
