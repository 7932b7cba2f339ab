// Language: one loaded language directory (properties, letters with their
// visual features, phonemes, default parameter values, input adaptations) and,
// once a Model has loaded them, the semantic units and their lateral links.
//
// The blank "+" is letter 0 and phoneme 0. The layer letters (inclusion flag
// "L") occupy letter indices 0 to layerLetterCount() - 1; the other letters
// follow. Every constructor fault raises velm::Error with the message of the
// file reader that found it; nothing of a partly read language survives.
//
// A Language must outlive every Model, GPCRoute and rule built from it.
#ifndef VELM_LANGUAGE_LANGUAGE_H_
#define VELM_LANGUAGE_LANGUAGE_H_

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velm {

class LexiconEntries;

// The blank: letter 0 and phoneme 0 of every language.
constexpr char kBlank = '+';
// A rule output of this character means "no phoneme".
constexpr char kNoPhoneme = '*';

// One lateral link between two semantic units.
struct SemanticLink {
  int from = 0;
  int to = 0;
  float strength = 0.0f;
};

class Language {
 public:
  // Reads, in this order: properties, default.parameters, letters, phonemes
  // and, when it can be opened, adaptations, all from `directory`.
  explicit Language(const std::string& directory);

  Language(const Language&) = delete;
  Language& operator=(const Language&) = delete;
  ~Language();

  // Readers the constructor calls; each may run once per object and raises
  // "Language::...() called multiple times" when called again.
  void readDefaultParameterValues(const std::string& directory);
  void readLettersFile(const std::string& directory);

  // --- Alphabets ---
  int featureCount() const { return featureCount_; }
  int letterCount() const { return static_cast<int>(letters_.size()); }
  int layerLetterCount() const { return layerLetterCount_; }
  int phonemeCount() const { return static_cast<int>(phonemes_.size()); }
  // Letter `index` (0 to letterCount() - 1); index 0 is the blank.
  char letter(int index) const { return letters_[index]; }
  // Phoneme `index` (0 to phonemeCount() - 1); index 0 is the blank.
  char phoneme(int index) const { return phonemes_[index]; }
  // The whole tables, index order; character i is letter (phoneme) i.
  const std::string& letters() const { return letters_; }
  const std::string& phonemes() const { return phonemes_; }
  const std::string& vowelLetters() const { return vowelLetters_; }
  const std::string& vowelPhonemes() const { return vowelPhonemes_; }
  // 1 when letter `index` has feature `feature`, else 0.
  int featureValue(int index, int feature) const {
    return features_[static_cast<size_t>(index) * featureCount_ + feature];
  }
  // The featureCount() bytes (0 or 1) of letter `index`.
  const uint8_t* featureVector(int index) const {
    return features_.data() + static_cast<size_t>(index) * featureCount_;
  }

  // The first index holding `c`, or -1, from a table by character:
  // letterIndex covers layer letters and the other letters alike, and is
  // asked for every letter the vocabulary holds; phonemeIndex is asked by
  // the cycle for every phoneme of the GPC route's output.
  int letterIndex(char c) const { return letterIndexOf_[static_cast<unsigned char>(c)]; }
  int phonemeIndex(char c) const { return phonemeIndexOf_[static_cast<unsigned char>(c)]; }
  // The blank is never a vowel.
  bool isVowelLetter(char c) const;
  bool isVowelPhoneme(char c) const;

  // --- Properties and settings ---
  const std::string& directory() const { return directory_; }
  // Looks up the lower-cased key; "name" falls back to "id"; "Unknown" when
  // absent.
  std::string property(std::string_view key) const;
  int defaultOrthographicAnalysisUnits() const { return defaultOrthographicAnalysisUnits_; }
  int defaultPhonemeUnits() const { return defaultPhonemeUnits_; }
  bool allowDeletingGPCOutputRules() const { return allowDeletingGPCOutputRules_; }

  // The default.parameters value stored under the lower-cased `name`, or 0
  // when the file gave none. Raises "%s: no such parameter" (with `name` as
  // written) when `name` is no parameter name or alias.
  float defaultParameterValue(std::string_view name) const;

  // --- Input adaptation ---
  // Rewrites `text` with the adaptations (first match in file order wins at
  // each position); an unmatched character becomes normaliseLetter of it.
  // Never rejects a character.
  std::string adapt(std::string_view text) const;
  // The same, written over `result`: the vocabulary reader reuses one
  // string for every word.
  void adaptInto(std::string_view text, std::string& result) const;
  // `c` when it is a letter; else its other-case form when that is a letter;
  // else `c` unchanged.
  char normaliseLetter(char c) const;

  // --- Lexicons and semantics ---
  // Reads the vocabulary into the entries of two new lexicons handed back
  // through `orthographic` and `phonological`, fills the semantic units,
  // then reads the semantics file. `separateHomophones` selects one
  // phonological entry per spelling-pronunciation pair instead of one per
  // pronunciation. Both position counts must be at least 1. Returns the number of vocabulary
  // lines skipped for being longer than the layers. Call once per Language.
  // On error nothing is handed back and the semantic data stay empty.
  unsigned loadLexicons(std::unique_ptr<LexiconEntries>& orthographic,
                        std::unique_ptr<LexiconEntries>& phonological,
                        bool separateHomophones, int letterPositions, int phonemePositions);

  int semanticUnitCount() const { return static_cast<int>(semanticUnitNames_.size()); }
  unsigned semanticLinkCount() const { return static_cast<unsigned>(links_.size()); }
  // "spelling-pronunciation" of unit `unit`, in vocabulary order.
  const std::string& semanticUnitName(int unit) const { return semanticUnitNames_[unit]; }
  // The scaled imageability of `unit`: log10(v) / log10(max) - 1 (at most 0)
  // for a rated unit, 1.0 for an unrated one.
  float imageability(int unit) const { return imageability_[unit]; }
  // Index of the unit's entry in the orthographic (phonological) lexicon
  // handed out by loadLexicons, or -1 when the word entered none.
  int semanticOrthographicEntry(int unit) const { return semanticOrthographicEntries_[unit]; }
  int semanticPhonologicalEntry(int unit) const { return semanticPhonologicalEntries_[unit]; }
  // Link `number`, in semantics file order. Raises "link number out-of-bounds
  // for Semantics lateral link" unless 0 <= number < semanticLinkCount().
  SemanticLink semanticLink(int number) const;
  const std::vector<SemanticLink>& semanticLinks() const { return links_; }

 private:
  void readPropertiesFile(const std::string& directory);
  void storeProperty(const std::string& key, const std::string& value);
  void readPhonemesFile(const std::string& directory);
  void readAdaptationsFile(const std::string& directory);

  int featureCount_ = 0;
  int layerLetterCount_ = 0;
  std::string letters_;
  std::string vowelLetters_;
  std::string phonemes_;
  std::string vowelPhonemes_;
  std::array<int, 256> letterIndexOf_;   // by character; -1 for none
  std::array<int, 256> phonemeIndexOf_;  // by character; -1 for none
  std::vector<uint8_t> features_;  // letterCount() rows of featureCount_ bytes

  std::string directory_;
  std::map<std::string, std::string> properties_;
  std::map<std::string, float> defaultParameterValues_;
  int defaultOrthographicAnalysisUnits_ = 8;
  int defaultPhonemeUnits_ = 8;
  bool allowDeletingGPCOutputRules_ = false;
  std::vector<std::pair<std::string, char>> adaptations_;

  std::vector<std::string> semanticUnitNames_;
  std::vector<float> imageability_;
  std::vector<int> semanticOrthographicEntries_;
  std::vector<int> semanticPhonologicalEntries_;
  std::vector<SemanticLink> links_;
};

}  // namespace velm

#endif  // VELM_LANGUAGE_LANGUAGE_H_
