// Reading the pronunciation off the phoneme layer, the naming criterion, and
// the comparison of the output with the target pronunciation.
#include <algorithm>

#include "language/language.h"
#include "network/model.h"

namespace velm {

using namespace param;

// The winning phoneme of every position in order. The first blank winner
// ends the text while every position before it (and itself) reached
// MinReadingPhonology; otherwise all positions are read. Trailing blanks go.
void Model::buildOutputPronunciation() {
  const float minimum = p(MinReadingPhonology);
  outputPronunciation_.clear();
  bool strong = true;
  for (int pos = 0; pos < phonemes_->positions(); ++pos) {
    const int w = phonemes_->winner(pos);
    outputPronunciation_.push_back(language_.phoneme(w));
    if (phonemes_->activation(pos, w) < minimum) strong = false;
    if (strong && w == 0) break;
  }
  while (!outputPronunciation_.empty() && outputPronunciation_.back() == kBlank)
    outputPronunciation_.pop_back();
}

bool Model::isNamed() const {
  const float minimum = p(MinReadingPhonology);
  for (int pos = 0; pos < phonemes_->positions(); ++pos) {
    const int w = phonemes_->winner(pos);
    if (phonemes_->activation(pos, w) < minimum) return false;
    if (w == 0) return true;
  }
  return false;
}

void Model::compareWithTarget() {
  if (stimulusEntry_ < 0)
    compareWithRulePronunciation();
  else
    compareWithWordPronunciations(stimulusEntry_);
}

// A nonword is correct only when it sounds as the GPC rules read it.
void Model::compareWithRulePronunciation() {
  targetPronunciation_ = rulePronunciation_;
  const std::string& output = outputPronunciation_;
  const std::string& target = targetPronunciation_;
  const size_t common = std::min(output.size(), target.size());
  int matching = 0;
  for (size_t i = 0; i < common; ++i) {
    if (output[i] == target[i]) ++matching;
  }
  matchCount_ = matching;
  correct_ = output.size() == target.size() && static_cast<size_t>(matching) == common;
  mismatchCount_ = static_cast<int>(std::max(output.size(), target.size())) - matching;
}

// A word is correct when it sounds as one of its own pronunciations. Without
// an exact match the target is the pronunciation with the most matching
// phonemes; ties go to the more frequent one, then to the earlier link.
void Model::compareWithWordPronunciations(int entry) {
  const std::string& output = outputPronunciation_;
  matchCount_ = -1;
  targetPronunciation_.clear();
  correct_ = false;
  float bestFrequency = 0.0f;
  for (int q : orthography_->links(entry)) {
    const std::string& pronunciation = phonology_->spelling(q);
    const size_t common = std::min(output.size(), pronunciation.size());
    int k = 0;
    for (size_t l = 0; l < common; ++l) {
      if (pronunciation[l] == output[l]) ++k;
    }
    if (pronunciation.size() == output.size() && static_cast<size_t>(k) == common) {
      targetPronunciation_ = pronunciation;
      correct_ = true;
      matchCount_ = k;
      mismatchCount_ = 0;
      return;
    }
    const float frequency = phonology_->frequency(q);
    if (k > matchCount_ || (k == matchCount_ && frequency > bestFrequency)) {
      targetPronunciation_ = pronunciation;
      matchCount_ = k;
      bestFrequency = frequency;
      mismatchCount_ = static_cast<int>(std::max(pronunciation.size(), output.size())) - k;
    }
  }
}

bool Model::isWord(std::string_view text) const {
  return orthography_->find(language_.adapt(text)) >= 0;
}

bool Model::isHeterophonic() const {
  return stimulusEntry_ >= 0 && orthography_->links(stimulusEntry_).size() > 1;
}

bool Model::outputIsWord() const { return phonology_->find(outputPronunciation_) >= 0; }

}  // namespace velm
