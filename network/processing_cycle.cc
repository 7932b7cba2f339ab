// The processing cycle: every net input from the activations of the previous
// cycle, then every update, then the pronunciation read off the phonemes.
//
// Sums run in single precision and in the order of the equations. The lexical
// steps read CycleTables instead of scanning the layers; a table cell holds
// exactly the term the scan would add (or 0 where the scan adds nothing), so
// the sums keep their bits. Contributions of exactly 0 are skipped: adding 0
// changes no value.
#include <algorithm>
#include <bit>

#include "language/language.h"
#include "network/model.h"

namespace velm {

using namespace param;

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
  const float threshold = p(OrthlexThreshold);
  const float letterExcitation = p(OrthlexLetterExcitation);
  const float letterInhibition = p(OrthlexLetterInhibition);
  const float phonologicalInhibition = p(PhonlexOrthlexInhibition);
  const float matchExcitation = p(LetterOrthlexExcitation);
  const float mismatchInhibition = p(LetterOrthlexInhibition);
  const float lateralInhibition = p(OrthlexLateralInhibition);
  const float totalOrthographic = orthography_->totalAboveThreshold();
  const float totalPhonological = phonology_->totalAboveThreshold();
  const int positions = letters_->positions();
  const int units = letters_->units();

  tables_.fillLetterMatches(*letters_, p(LetterThreshold));
  tables_.fillPhonologicalLinkInput(*phonology_, p(PhonlexThreshold), p(PhonlexOrthlexExcitation),
                                    p(PhonlexOrthlexInhibition));
  // Every orthographic entry spans all letter positions.
  float covered = 0.0f;
  for (int pos = 0; pos < positions; ++pos) covered += letters_->positionSum(pos);

  const float* activation = orthography_->activations().data();
  float* net = orthography_->netInputs().data();
  for (int o = 0, n = orthography_->count(); o < n; ++o) {
    const float a = activation[o];
    const bool above = a >= threshold;
    if (above) {
      const float feedback = a * letterExcitation + a * letterInhibition;
      if (feedback != 0.0f) {
        const int* code = orthography_->codeRow(o);
        for (int pos = 0; pos < positions; ++pos) {
          if (code[pos] >= 0 && code[pos] < units) letters_->addNet(pos, code[pos], feedback);
        }
      }
    }
    const float matched = tables_.matchedLetters(o);
    float linked = 0.0f;
    for (int q : orthography_->links(o)) linked += tables_.phonologicalLinkInput(q);
    float lateral = totalOrthographic * lateralInhibition;
    if (above) lateral -= a * lateralInhibition;
    net[o] = linked - totalPhonological * phonologicalInhibition + matchExcitation * matched -
             (covered - matched) * mismatchInhibition - lateral;
  }
}

// For every phonological entry q, over its own positions only:
//   feedback to each phoneme of q: a(q) x PhonlexPhonemeExcitation +
//     a(q) x PhonlexPhonemeInhibition when a(q) >= PhonlexThreshold;
//   net(q) = linked - TO x OrthlexPhonlexInhibition
//            + PhonemePhonlexExcitation x matched
//            - (covered - matched) x PhonemePhonlexInhibition - lateral.
void Model::computePhonologicalNetInputs() {
  const float threshold = p(PhonlexThreshold);
  const float phonemeExcitation = p(PhonlexPhonemeExcitation);
  const float phonemeInhibition = p(PhonlexPhonemeInhibition);
  const float orthographicInhibition = p(OrthlexPhonlexInhibition);
  const float matchExcitation = p(PhonemePhonlexExcitation);
  const float mismatchInhibition = p(PhonemePhonlexInhibition);
  const float lateralInhibition = p(PhonlexLateralInhibition);
  const float totalOrthographic = orthography_->totalAboveThreshold();
  const float totalPhonological = phonology_->totalAboveThreshold();
  const int units = phonemes_->units();

  tables_.fillPhonemeMatches(*phonemes_, p(PhonemeThreshold));
  tables_.fillOrthographicLinkInput(*orthography_, p(OrthlexThreshold),
                                    p(OrthlexPhonlexExcitation), p(OrthlexPhonlexInhibition));

  const float* activation = phonology_->activations().data();
  float* net = phonology_->netInputs().data();
  for (int q = 0, n = phonology_->count(); q < n; ++q) {
    const float a = activation[q];
    const bool above = a >= threshold;
    const int span = tables_.phonemeSpan(q);
    if (above) {
      const float feedback = a * phonemeExcitation + a * phonemeInhibition;
      if (feedback != 0.0f) {
        const int* code = phonology_->codeRow(q);
        for (int pos = 0; pos < span; ++pos) {
          if (code[pos] >= 0 && code[pos] < units) phonemes_->addNet(pos, code[pos], feedback);
        }
      }
    }
    const float matched = tables_.matchedPhonemes(q);
    const float covered = tables_.phonemesCovered(span);
    float linked = 0.0f;
    for (int o : phonology_->links(q)) linked += tables_.orthographicLinkInput(o);
    float lateral = totalPhonological * lateralInhibition;
    if (above) lateral -= a * lateralInhibition;
    net[q] = linked - totalOrthographic * orthographicInhibition + matchExcitation * matched -
             (covered - matched) * mismatchInhibition - lateral;
  }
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
                   p(LetterDecayTrigger));
  orthography_->update(rate, p(OrthlexNoise), p(OrthlexDecay), p(FrequencyScale),
                       p(OrthlexThreshold), p(OrthlexDecayTrigger));
  phonology_->update(rate, p(PhonlexNoise), p(PhonlexDecay), p(FrequencyScale),
                     p(PhonlexThreshold), p(PhonlexDecayTrigger));
  phonemes_->update(rate, p(PhonemeNoise), p(PhonemeDecay), p(PhonemeThreshold),
                    p(PhonemeDecayTrigger));
  if (semantics_)
    semantics_->update(rate, p(SemanticsNoise), p(SemanticsDecay), p(SemanticsThreshold),
                       p(SemanticsDecayTrigger));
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
