// Naming: reading the pronunciation off the phoneme layer, the naming
// criterion, and the comparison of the output pronunciation with the target.
#ifndef VELM_NETWORK_NAMING_H_
#define VELM_NETWORK_NAMING_H_

#include <string>
#include <string_view>

namespace velm {

class Language;
class Lexicon;
class PositionalLayer;

// The winning phoneme of every position in order into `out`. The first blank
// winner ends the text while it and every position before it reached
// `minimum`; otherwise all positions are read. Trailing blanks are removed.
void readPronunciation(const PositionalLayer& phonemes, const Language& language, float minimum,
                       std::string& out);

// From the first position on, every winner reaches `minimum` up to and
// including a position where the blank wins.
bool meetsNamingCriterion(const PositionalLayer& phonemes, float minimum);

// The result of comparing an output pronunciation with its target.
struct TargetMatch {
  std::string target;
  bool correct = false;
  int matching = 0;  // -1 for a word none of whose pronunciations was tried
  int mismatching = 0;
};

// Compares `output` with the target of the stimulus: for a nonword
// (`stimulusEntry` -1) the rule pronunciation; for orthographic entry
// `stimulusEntry` its linked pronunciations in link order, the first exact
// one, else the one with most matching phonemes, ties to the more frequent
// and then the earlier. Writes into `match` (reusing its storage); a word
// without links leaves `match.mismatching` as it was.
void compareWithTarget(std::string_view output, int stimulusEntry, const Lexicon& orthography,
                       const Lexicon& phonology, const std::string& rulePronunciation,
                       TargetMatch& match);

}  // namespace velm

#endif  // VELM_NETWORK_NAMING_H_
