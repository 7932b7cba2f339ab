/*
 * Turns the phoneme layer's winners into text, decides whether that text counts as named, and
 * scores it against a target. Reading and the naming criterion walk the positions in the same way,
 * with unit 0 as the blank that ends a word. Scoring works on the finished text alone, character
 * by character at equal positions, so a shifted phoneme counts as a mismatch. No state is kept
 * between calls; results go to the caller's string or TargetMatch.
 */
#include "network/naming.h"

#include <algorithm>

#include "language/language.h"
#include "network/lexicon.h"
#include "network/positional_layer.h"

namespace velm {

namespace {

// Positions below both lengths where the two texts hold the same character.
int matchingCharacters(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  int matching = 0;
  for (size_t i = 0; i < common; ++i) {
    if (a[i] == b[i]) ++matching;
  }
  return matching;
}

int longer(std::string_view a, std::string_view b) {
  return static_cast<int>(std::max(a.size(), b.size()));
}

// A nonword is correct only when it sounds as the GPC rules read it.
void compareWithRulePronunciation(std::string_view output, const std::string& rule,
                                  TargetMatch& match) {
  match.target = rule;
  match.matching = matchingCharacters(output, rule);
  match.correct = output.size() == rule.size() && match.matching == longer(output, rule);
  // Missing or extra phonemes count as mismatches: lengths 3 and 4 with 3 matching give 1.
  match.mismatching = longer(output, rule) - match.matching;
}

// A word is correct only when it sounds as one of its own pronunciations.
void compareWithPronunciations(std::string_view output, int entry, const Lexicon& orthography,
                               const Lexicon& phonology, TargetMatch& match) {
  // Below any real count, so the first linked pronunciation is taken even when it matches nowhere.
  match.matching = -1;
  match.target.clear();
  match.correct = false;
  float bestFrequency = 0.0f;
  for (int q : orthography.links(entry)) {
    const std::string& pronunciation = phonology.spelling(q);
    const int k = matchingCharacters(output, pronunciation);
    if (pronunciation.size() == output.size() && k == longer(output, pronunciation)) {
      match.target = pronunciation;
      match.correct = true;
      match.matching = k;
      match.mismatching = 0;
      return;
    }
    const float frequency = phonology.frequency(q);
    // Matches outrank frequency: candidates with 2 matches at frequency 10, 3 at 1 and 3 at 5
    // leave the third. The strict comparison keeps the earlier on a full tie.
    if (k > match.matching || (k == match.matching && frequency > bestFrequency)) {
      match.target = pronunciation;
      match.matching = k;
      bestFrequency = frequency;
      match.mismatching = longer(output, pronunciation) - k;
    }
  }
}

}  // namespace

void readPronunciation(const PositionalLayer& phonemes, const Language& language, float minimum,
                       std::string& out) {
  out.clear();
  bool strong = true;
  for (int p = 0; p < phonemes.positions(); ++p) {
    const int w = phonemes.winner(p);
    out.push_back(language.phoneme(w));
    if (phonemes.activation(p, w) < minimum) strong = false;
    // Once a winner has been weak, later blanks no longer stop the reading and stay inside the
    // text.
    if (strong && w == 0) break;
  }
  while (!out.empty() && out.back() == kBlank) out.pop_back();
}

bool meetsNamingCriterion(const PositionalLayer& phonemes, float minimum) {
  for (int p = 0; p < phonemes.positions(); ++p) {
    const int w = phonemes.winner(p);
    // Tested before the blank, so a weak blank does not complete the naming.
    if (phonemes.activation(p, w) < minimum) return false;
    if (w == 0) return true;
  }
  // Strong winners everywhere but no blank: not named.
  return false;
}

void compareWithTarget(std::string_view output, int stimulusEntry, const Lexicon& orthography,
                       const Lexicon& phonology, const std::string& rulePronunciation,
                       TargetMatch& match) {
  if (stimulusEntry < 0)
    compareWithRulePronunciation(output, rulePronunciation, match);
  else
    compareWithPronunciations(output, stimulusEntry, orthography, phonology, match);
}

}  // namespace velm
