// The GPC route's part of the cycle: when it starts, how fast it reads the
// letters from left to right, and how its output excites the phonemes.
#include <algorithm>

#include "language/language.h"
#include "network/model.h"

namespace velm {

using namespace param;

namespace {

// One draw of `random` as a fraction in [0, 1).
float probabilityDraw(RandomStream& random) {
  return static_cast<float>(random.next()) / 2147483648.0f;
}

}  // namespace

// Run while the route has not started. From GPCOnset on it starts, unless
// GPCOnsetThreshold > 0 and some letter position's winner is below it; before
// that, or instead, it may start by chance with GPCEarlyOnsetProbability.
void Model::testGPCOnset() {
  if (cycleCount_ >= integerParameter(GPCOnset)) {
    gpcStarted_ = true;
    const float threshold = p(GPCOnsetThreshold);
    if (threshold > 0.0f) {
      for (int pos = 0; pos < letters_->positions(); ++pos) {
        if (letters_->activation(pos, letters_->winner(pos)) < threshold) gpcStarted_ = false;
      }
    }
  }
  const float earlyOnset = p(GPCEarlyOnsetProbability);
  if (!gpcStarted_ && earlyOnset > 0.0f && probabilityDraw(noise_) <= earlyOnset)
    gpcStarted_ = true;
  if (gpcStarted_) ++gpcLetterCount_;
}

// Rebuilds the route from the current letter winners, one more letter once
// the phoneme layer has taken up the last phoneme the route produced. The
// route is complete when it reads a blank winner or has read every letter
// position; a string that fills the letter layer has no blank after it, so
// the route then closes it with a blank of the last letter's activation, and
// its phonemes end there as a shorter string's end at its first blank.
void Model::stepGPCRoute() {
  const int produced = gpcRoute_->outputLength();
  gpcRoute_->reset();
  const int positions = letters_->positions();
  const float critical = p(GPCCriticalPhonology);
  if (critical != 0.0f) {
    const int last = produced - 1;
    float strongest = 0.0f;
    if (last >= 0 && last < phonemes_->positions()) {
      const float* row = phonemes_->activationRow(last);
      for (int u = 0; u < phonemes_->units(); ++u) {
        if (row[u] > strongest) strongest = row[u];
      }
    }
    const float earlyLetter = p(GPCEarlyLetterProbability);
    if (strongest >= critical)
      ++gpcLetterCount_;
    else if (earlyLetter > 0.0f && probabilityDraw(noise_) <= earlyLetter)
      ++gpcLetterCount_;
  } else {
    gpcLetterCount_ = positions;
  }
  gpcLetterCount_ = std::min(gpcLetterCount_, positions);

  const float inputThreshold = p(GPCInputThreshold);
  float offered = 0.0f;
  for (int pos = 0; pos < gpcLetterCount_; ++pos) {
    const int w = letters_->winner(pos);
    const float a = letters_->activation(pos, w);
    offered = a >= inputThreshold ? a : 0.0f;
    gpcRoute_->addLetter(language_.letter(w), offered);
    if (w == 0) {
      gpcRoute_->setComplete();
      break;
    }
  }
  if (!gpcRoute_->complete() && gpcLetterCount_ == positions) {
    gpcRoute_->addLetter(language_.letter(0), offered);
    gpcRoute_->setComplete();
  }
  gpcRoute_->translate();
  gpcRoute_->applyOutputRules();
  gpcRoute_->addNoise(true, p(GPCNoise), gpcNoise_);
}

// Output phoneme i excites phoneme position i, body phoneme i position
// bodyStart + i, each when its activation reaches GPCOutputThreshold. Runs
// every cycle; before the route starts its output is empty.
void Model::addGPCContribution() {
  const int positions = phonemes_->positions();
  const float threshold = p(GPCOutputThreshold);
  const float excitation = p(GPCPhonemeExcitation);
  const int outputs = std::min(positions, gpcRoute_->outputLength());
  for (int i = 0; i < outputs; ++i) {
    const float x = gpcRoute_->outputActivation(i);
    const int u = language_.phonemeIndex(gpcRoute_->outputPhoneme(i));
    if (x >= threshold && u >= 0) phonemes_->addNet(i, u, x * excitation);
  }

  const int start = gpcRoute_->bodyStart();
  const int length = gpcRoute_->bodyOutputLength();
  if (start < 0) return;
  const float rimeExcitation = p(GPCRimePhonemeExcitation);
  const int bodies = positions < start + length ? positions - start : length;
  for (int i = 0; i < bodies; ++i) {
    const float x = gpcRoute_->bodyActivation(i);
    const int u = language_.phonemeIndex(gpcRoute_->bodyPhoneme(i));
    if (x >= threshold && u >= 0) phonemes_->addNet(start + i, u, x * rimeExcitation);
  }
}

}  // namespace velm
