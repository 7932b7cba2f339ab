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

// The factors of one lexicon's net inputs (setLexicalNetInputs).
struct LexicalNetTerms {
  float threshold;
  float otherInhibition;
  float matchExcitation;
  float mismatchInhibition;
  float lateralInhibition;
  float lateralOfAll;
};

// net = linked - otherInhibition + matchExcitation x matched
//       - (covered - matched) x mismatchInhibition - lateral
// for an entry at activation a, with lateral = T x lateralInhibition, less
// a x lateralInhibition when a >= threshold (T: the lexicon's total above
// threshold).
inline float lexicalNetInput(const LexicalNetTerms& t, float a, float matched, float linked,
                             float covered) {
  const float lateral =
      selectFloat(a >= t.threshold, t.lateralOfAll - a * t.lateralInhibition, t.lateralOfAll);
  return linked - t.otherInhibition + t.matchExcitation * matched -
         (covered - matched) * t.mismatchInhibition - lateral;
}

// The net input of every entry, by index, from the sums by entry and each
// entry's `covered` sum.
[[gnu::always_inline]] inline void setEveryLexicalNetInput(const LexicalNetTerms& terms,
                                                           const LexicalInputs& inputs,
                                                           const float* covered, Lexicon& lexicon) {
  const LexicalNetTerms t = terms;
  const float* activation = lexicon.activations().data();
  const float* matched = inputs.matchedByEntry();
  const float* linked = inputs.linkedByEntry();
  float* __restrict net = lexicon.netInputs().data();
  for (int i = 0, n = lexicon.count(); i < n; ++i)
    net[i] = lexicalNetInput(t, activation[i], matched[i], linked[i], covered[i]);
}

void setEveryLexicalNetInputGeneric(const LexicalNetTerms& t, const LexicalInputs& inputs,
                                    const float* covered, Lexicon& lexicon) {
  setEveryLexicalNetInput(t, inputs, covered, lexicon);
}

VELM_AVX2 void setEveryLexicalNetInputAvx2(const LexicalNetTerms& t, const LexicalInputs& inputs,
                                           const float* covered, Lexicon& lexicon) {
  setEveryLexicalNetInput(t, inputs, covered, lexicon);
}

// The net inputs of `lexicon` from `inputs`' sums; `covered` holds the
// position sums of the layer below, added up to each span. With the sums by
// class, an entry at +0 with a linked sum of +0 has the net input of its
// class: one value, worked out once; entries not at 0 or with a linked sum
// get their own. With an entry possibly at -0, which would differ from +0
// in the lateral term, every entry gets its own; so it does when the
// lexicon's update adds noise to every entry (`noisy`).
void setLexicalNetInputs(Lexicon& lexicon, LexicalInputs& inputs, const LexicalNetTerms& t,
                         const float* covered, bool noisy) {
  if (noisy) inputs.spreadOverEntries();
  const float* activation = lexicon.activations().data();
  auto netInput = [&](int i) {
    return lexicalNetInput(t, activation[i], inputs.matched(i), inputs.linked(i),
                           covered[inputs.span(i)]);
  };
  if (!inputs.byClass()) {
    const float* coveredByEntry = inputs.coveredByEntry(covered);
    if (activeVectorPath() == VectorPath::Avx2)
      setEveryLexicalNetInputAvx2(t, inputs, coveredByEntry, lexicon);
    else
      setEveryLexicalNetInputGeneric(t, inputs, coveredByEntry, lexicon);
  } else if (!lexicon.zerosArePositive()) {
    for (int i = 0; i < lexicon.count(); ++i) lexicon.setOwnNetInput(i, netInput(i));
  } else {
    const EntryClasses& classes = inputs.classes();
    lexicon.setNetInputsByClass(classes);
    float* classNet = lexicon.classNetInputs().data();
    for (int c = 0; c < classes.count(); ++c) {
      classNet[c] =
          lexicalNetInput(t, 0.0f, inputs.classMatched(c), 0.0f, covered[classes.span(c)]);
    }
    auto own = [&](int i) {
      if (!lexicon.hasOwnNetInput(i)) lexicon.setOwnNetInput(i, netInput(i));
    };
    for (int i : lexicon.nonZeroEntries()) own(i);
    for (int i : inputs.linkedEntries()) own(i);
  }
  inputs.clearLinked();
}

// The terms of `lexicon`'s net inputs.
LexicalNetTerms lexicalNetTerms(const Lexicon& lexicon, float threshold, float otherInhibition,
                                float matchExcitation, float mismatchInhibition,
                                float lateralInhibition) {
  return {threshold,          otherInhibition,   matchExcitation,
          mismatchInhibition, lateralInhibition, lexicon.totalAboveThreshold() * lateralInhibition};
}

// covered[s]: the position sums of `layer` at positions 0 to s - 1, added in
// position order, for every s.
void addUpCoverage(const PositionalLayer& layer, std::vector<float>& covered) {
  covered[0] = 0.0f;
  for (int pos = 0; pos < layer.positions(); ++pos)
    covered[pos + 1] = covered[pos] + layer.positionSum(pos);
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
    letters_->inhibitRow(pos, featureSums_.data() + static_cast<size_t>(pos) * units,
                         orthographicInhibition, amount, lateral, threshold);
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
  addUpCoverage(*letters_, letterCoverage_);
  const LexicalNetTerms terms =
      lexicalNetTerms(*orthography_, threshold,
                      phonology_->totalAboveThreshold() * p(PhonlexOrthlexInhibition),
                      p(LetterOrthlexExcitation), p(LetterOrthlexInhibition),
                      p(OrthlexLateralInhibition));
  setLexicalNetInputs(*orthography_, orthographicInputs_, terms, letterCoverage_.data(),
                      p(OrthlexNoise) != 0.0f);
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
  addUpCoverage(*phonemes_, phonemeCoverage_);
  const LexicalNetTerms terms =
      lexicalNetTerms(*phonology_, threshold,
                      orthography_->totalAboveThreshold() * p(OrthlexPhonlexInhibition),
                      p(PhonemePhonlexExcitation), p(PhonemePhonlexInhibition),
                      p(PhonlexLateralInhibition));
  setLexicalNetInputs(*phonology_, phonologicalInputs_, terms, phonemeCoverage_.data(),
                      p(PhonlexNoise) != 0.0f);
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
    phonemes_->inhibitRow(pos, nullptr, inhibition, amount, lateral, threshold);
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
