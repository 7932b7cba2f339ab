// The default English language as the real loaders read it: alphabets,
// defaults, both lexicons and the semantic network, and the rules its
// builder promises (limits, phoneme set, homograph lines, no proper names,
// at most ten links per unit, one accent, suffixes voiced like the sound
// before them, citation forms).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "language/language.h"
#include "network/lexicon_entries.h"
#include "parameters/parameters.h"

namespace velm {
namespace {

const std::string kDirectory = std::string(SOURCE_DIR) + "/Languages/english-sem-1.1.7.1";

struct VocabularyLine {
  std::string spelling, pronunciation, flags;
  double frequency;
};

// The data lines of the vocabulary file, read independently of the loader.
std::vector<VocabularyLine> readVocabulary() {
  std::ifstream in(kDirectory + "/vocabulary");
  std::vector<VocabularyLine> lines;
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    VocabularyLine line;
    fields >> line.spelling >> line.pronunciation >> line.flags >> line.frequency;
    lines.push_back(line);
  }
  return lines;
}

class EnglishLanguageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    language_ = new Language(kDirectory);
    skipped_ = language_->loadLexicons(orthographic_, phonological_, false, 8, 8);
  }
  static void TearDownTestSuite() {
    orthographic_.reset();
    phonological_.reset();
    delete language_;
  }
  static Language* language_;
  static std::unique_ptr<LexiconEntries> orthographic_, phonological_;
  static unsigned skipped_;
};
Language* EnglishLanguageTest::language_ = nullptr;
std::unique_ptr<LexiconEntries> EnglishLanguageTest::orthographic_;
std::unique_ptr<LexiconEntries> EnglishLanguageTest::phonological_;
unsigned EnglishLanguageTest::skipped_ = 0;

TEST_F(EnglishLanguageTest, PropertiesAndPositions) {
  EXPECT_EQ(language_->property("name"), "english-sem");
  EXPECT_EQ(language_->property("version"), "1.1.7.1");
  EXPECT_NE(language_->property("releasedate"), "Unknown");
  EXPECT_NE(language_->property("creator"), "Unknown");
  EXPECT_NE(language_->property("status"), "Unknown");
  EXPECT_EQ(language_->defaultOrthographicAnalysisUnits(), 8);
  EXPECT_EQ(language_->defaultPhonemeUnits(), 8);
}

TEST_F(EnglishLanguageTest, LettersAreAToZWithDistinctSegmentFeatures) {
  EXPECT_EQ(language_->letters(), "+abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(language_->layerLetterCount(), 27);
  EXPECT_EQ(language_->vowelLetters(), "aeiou");
  EXPECT_EQ(language_->featureCount(), 14);
  std::set<std::string> vectors;
  for (int i = 0; i < language_->letterCount(); ++i) {
    std::string vector(language_->featureCount(), '0');
    for (int f = 0; f < language_->featureCount(); ++f)
      if (language_->featureValue(i, f)) vector[f] = '1';
    EXPECT_EQ(i == 0, vector == std::string(14, '0')) << language_->letter(i);
    vectors.insert(vector);
  }
  EXPECT_EQ(vectors.size(), 27u);
  EXPECT_EQ(language_->adapt("CAT"), "cat");
}

TEST_F(EnglishLanguageTest, FortyPhonemesSixteenVowels) {
  EXPECT_EQ(language_->phonemeCount(), 41);
  EXPECT_EQ(language_->vowelPhonemes(), "iIeE@acoUu^xRYWO");
}

TEST_F(EnglishLanguageTest, EveryParameterHasAValidDefault) {
  for (int number = 0; number < 63; ++number) {
    const char* name = Parameters::name(number);
    EXPECT_EQ(Parameters::check(number, language_->defaultParameterValue(name)), ParameterCheck::Valid)
        << name;
  }
  EXPECT_FLOAT_EQ(language_->defaultParameterValue("ActivationRate"), 0.2f);
  EXPECT_FLOAT_EQ(language_->defaultParameterValue("GPCOnset"), 27.0f);
}

TEST_F(EnglishLanguageTest, LexiconCountsAndNothingSkipped) {
  EXPECT_EQ(skipped_, 0u);  // no word over 8 letters or 7 phonemes
  EXPECT_EQ(orthographic_->count(), 6732);
  EXPECT_EQ(phonological_->count(), 6050);
  EXPECT_EQ(language_->semanticUnitCount(), 6353);
  EXPECT_EQ(language_->semanticLinkCount(), 17660u);
}

TEST_F(EnglishLanguageTest, SeparateHomophonesGiveOnePhonologicalEntryPerLine) {
  Language language(kDirectory);
  std::unique_ptr<LexiconEntries> orthographic, phonological;
  language.loadLexicons(orthographic, phonological, true, 8, 8);
  EXPECT_EQ(phonological->count(), static_cast<int>(readVocabulary().size()));
}

TEST_F(EnglishLanguageTest, PronunciationsUseTheLanguagesPhonemesWithOneVowel) {
  for (const VocabularyLine& line : readVocabulary()) {
    int vowels = 0;
    for (char c : line.pronunciation) {
      EXPECT_GT(language_->phonemeIndex(c), 0) << line.spelling;
      vowels += language_->isVowelPhoneme(c);
    }
    EXPECT_EQ(vowels, 1) << line.spelling;
    EXPECT_LE(line.spelling.size(), 8u);
    EXPECT_LE(line.pronunciation.size(), 7u);
  }
}

// The pronunciations of the vocabulary as `spelling -> pronunciations`.
std::map<std::string, std::vector<std::string>> pronunciationsBySpelling() {
  std::map<std::string, std::vector<std::string>> result;
  for (const VocabularyLine& line : readVocabulary()) result[line.spelling].push_back(line.pronunciation);
  return result;
}

struct PronunciationCase {
  const char* spelling;
  const char* pronunciation;
};

// Each rule of the builder with words it decides: suffix voicing (the
// dictionary voices popes, tramps, yelped wrongly), one sequence for each
// vowel before r, citation forms of function words, the cot-caught merger
// (but /ɔ/ before r).
TEST(EnglishPronunciations, FollowTheBuildersRules) {
  const std::vector<PronunciationCase> cases = {
      {"popes", "pops"}, {"tramps", "tr@mps"}, {"yelped", "yElpt"}, {"cads", "k@dz"},
      {"coos", "kuz"},   {"cats", "k@ts"},     {"dogs", "dagz"},    {"hoped", "hopt"},
      {"hear", "hIr"},   {"here", "hIr"},      {"ear", "Ir"},       {"clear", "klIr"},
      {"poor", "pUr"},   {"tour", "tUr"},      {"a", "e"},          {"the", "Di"},
      {"and", "@nd"},    {"dog", "dag"},       {"fog", "fag"},      {"caught", "kat"},
      {"cot", "kat"},    {"saw", "sa"},        {"war", "wcr"},      {"more", "mcr"},
  };
  std::map<std::string, std::vector<std::string>> vocabulary = pronunciationsBySpelling();
  for (const PronunciationCase& c : cases) {
    ASSERT_EQ(vocabulary.count(c.spelling), 1u) << c.spelling;
    EXPECT_EQ(vocabulary[c.spelling], std::vector<std::string>{c.pronunciation}) << c.spelling;
  }
}

// The bases a spelling may be an inflection of: -s, -es, -ies; -d, -ed,
// -ied, a doubled consonant before -ed. The second of each pair is the
// suffix: 's' or 'd'.
std::vector<std::pair<std::string, char>> inflectionBases(const std::string& word) {
  std::vector<std::pair<std::string, char>> bases;
  auto endsWith = [&](const std::string& end) {
    return word.size() > end.size() && word.compare(word.size() - end.size(), end.size(), end) == 0;
  };
  auto cut = [&](size_t n, const std::string& add = "") { return word.substr(0, word.size() - n) + add; };
  if (endsWith("s") && !endsWith("ss")) {
    bases.push_back({cut(1), 's'});
    if (endsWith("es")) bases.push_back({cut(2), 's'});
    if (endsWith("ies")) bases.push_back({cut(3, "y"), 's'});
  }
  if (endsWith("ed")) {
    bases.push_back({cut(1), 'd'});
    bases.push_back({cut(2), 'd'});
    if (endsWith("ied")) bases.push_back({cut(3, "y"), 'd'});
    if (word.size() > 4 && word[word.size() - 3] == word[word.size() - 4]) bases.push_back({cut(3), 'd'});
  }
  return bases;
}

// Over every line: an inflected form (another line's spelling with an
// ending, and its pronunciation with one phoneme more) voices its suffix
// like the sound before it; no other sequence for a vowel before r; no
// reduced vowel; /ɔ/ only before r.
TEST(EnglishPronunciations, EveryLineKeepsTheRules) {
  const std::string voiceless = "ptkfTsSC";
  std::map<std::string, std::vector<std::string>> vocabulary = pronunciationsBySpelling();
  int inflected = 0;
  for (const auto& [spelling, pronunciations] : vocabulary) {
    for (const std::string& p : pronunciations) {
      for (const char* sequence : {"ir", "ur", "Rr", "x"})
        EXPECT_EQ(p.find(sequence), std::string::npos) << spelling << " " << p;
      for (size_t c = p.find('c'); c != std::string::npos; c = p.find('c', c + 1))
        EXPECT_TRUE(c + 1 < p.size() && p[c + 1] == 'r') << spelling << " " << p;
      for (const auto& [base, suffix] : inflectionBases(spelling)) {
        auto found = vocabulary.find(base);
        if (found == vocabulary.end()) continue;
        for (const std::string& stem : found->second) {
          if (p.size() != stem.size() + 1 || p.compare(0, stem.size(), stem) != 0) continue;
          std::string pair = suffix == 's' ? "sz" : "td";
          if (pair.find(p.back()) == std::string::npos) continue;
          ++inflected;
          bool afterVoiceless = voiceless.find(stem.back()) != std::string::npos;
          EXPECT_EQ(p.back(), pair[afterVoiceless ? 0 : 1]) << spelling << " " << p << " after " << base;
        }
      }
    }
  }
  EXPECT_GT(inflected, 1500);
}

struct FrequencyCase {
  const char* spelling;
  double subtitlesPerMillion;  // the word's subtitle count per million
  bool countedWithAName;
};

// A word whose subtitle count is mostly that of a first name (the
// subtitles capitalise it, the name lists hold it) keeps a quarter of it;
// other words, names of the lists among them, keep the whole count; rare
// entries without a meaning are gone, and no entry without one is rarer
// than 0.1 per million.
TEST(EnglishFrequencies, FirstNamesKeepAQuarterAndRareNonWordsAreGone) {
  const std::vector<FrequencyCase> cases = {
      {"jack", 251.59, true},   {"frank", 159.39, true}, {"tom", 109.57, true},
      {"ray", 97.37, true},     {"bob", 91.49, true},    {"nick", 60.04, true},
      {"matt", 31.45, true},    {"will", 2123.65, false}, {"hope", 320.63, false},
      {"hi", 558.12, false},    {"cat", 66.33, false},
  };
  std::map<std::string, double> frequency;
  std::vector<VocabularyLine> lines = readVocabulary();
  for (const VocabularyLine& line : lines) frequency[line.spelling] += line.frequency;
  for (const FrequencyCase& c : cases) {
    ASSERT_EQ(frequency.count(c.spelling), 1u) << c.spelling;
    double expected = c.subtitlesPerMillion * (c.countedWithAName ? 0.25 : 1.0);
    EXPECT_NEAR(frequency[c.spelling], expected, 0.01) << c.spelling;
  }
  for (const char* rare : {"baile", "beal", "bere", "bove", "dase", "haen", "seis"})
    EXPECT_EQ(frequency.count(rare), 0u) << rare;
  for (const VocabularyLine& line : lines) {
    if (line.flags == "OP") {
      EXPECT_GE(line.frequency, 0.1) << line.spelling;
    }
  }
}

TEST_F(EnglishLanguageTest, HomographLinesSplitTheWordsFrequencyEvenly) {
  std::map<std::string, std::vector<VocabularyLine>> bySpelling;
  for (const VocabularyLine& line : readVocabulary()) bySpelling[line.spelling].push_back(line);
  int homographs = 0;
  for (const auto& [spelling, lines] : bySpelling) {
    if (lines.size() < 2) continue;
    ++homographs;
    ASSERT_EQ(lines.size(), 2u) << spelling;
    EXPECT_NE(lines[0].pronunciation, lines[1].pronunciation) << spelling;
    EXPECT_NEAR(lines[0].frequency, lines[1].frequency, 0.011) << spelling;
  }
  EXPECT_EQ(homographs, 17);
  // One orthographic entry for "read", two semantic units.
  EXPECT_GE(orthographic_->find("read"), 0);
  int readUnits = 0;
  for (int u = 0; u < language_->semanticUnitCount(); ++u)
    readUnits += language_->semanticUnitName(u).rfind("read-", 0) == 0;
  EXPECT_EQ(readUnits, 2);
}

TEST_F(EnglishLanguageTest, NoProperNamesLetterNamesOrAbbreviations) {
  for (const char* word : {"john", "mary", "paul", "george", "james", "steve", "jake", "london",
                           "texas", "france", "york", "b", "x", "mr", "st", "don"})
    EXPECT_EQ(orthographic_->find(word), -1) << word;
  for (const char* word : {"a", "i", "cat", "the", "read", "yeah", "bill", "rose"})
    EXPECT_GE(orthographic_->find(word), 0) << word;
}

TEST_F(EnglishLanguageTest, LinksAreBoundedAndWellFormed) {
  std::vector<int> out(language_->semanticUnitCount()), in(language_->semanticUnitCount());
  for (const SemanticLink& link : language_->semanticLinks()) {
    EXPECT_NE(link.from, link.to);
    EXPECT_GE(link.strength, -1.0f);
    EXPECT_LE(link.strength, 1.0f);
    ++out[link.from];
    ++in[link.to];
  }
  for (int u = 0; u < language_->semanticUnitCount(); ++u) {
    EXPECT_LE(out[u], 10) << language_->semanticUnitName(u);
    EXPECT_LE(in[u], 10) << language_->semanticUnitName(u);
    EXPECT_GE(language_->semanticOrthographicEntry(u), 0) << language_->semanticUnitName(u);
  }
}

struct LinkCase {
  const char* from;
  const char* to;
  float strength;  // 0 where the words must not be linked
};

// The spelling of a semantic unit ("cat-k@t").
std::string spellingOf(const std::string& unit) { return unit.substr(0, unit.find('-')); }

// Links come from the senses a word is used in: an inflection keeps to the
// parts of speech of its ending (aced is a verb, not the ace of cards), and
// rare senses (tour: a spell of work; climbs: waxes; knife: a tongue of
// flame, an arm) give none. Each unit has at most one link to and one from
// a form of its own stem.
TEST_F(EnglishLanguageTest, LinksKeepToEverydaySensesAndOneFormOfTheStem) {
  const std::vector<LinkCase> cases = {
      {"aced", "star", 0},    {"aced", "ones", 0},    {"tour", "shift", 0},  {"tour", "spell", 0},
      {"climbs", "wax", 0},   {"knife", "tongue", 0}, {"knife", "arm", 0},   {"cat", "cats", 0.3f},
      {"dog", "mutt", 0.2f},  {"arm", "limb", 0.2f},  {"soup", "broth", 0.2f}, {"hot", "cold", -0.2f},
  };
  std::map<std::pair<std::string, std::string>, float> links;
  std::map<int, int> sameStemFrom, sameStemTo;
  for (const SemanticLink& link : language_->semanticLinks()) {
    std::string from = spellingOf(language_->semanticUnitName(link.from));
    std::string to = spellingOf(language_->semanticUnitName(link.to));
    links[{from, to}] = link.strength;
    std::set<std::string> stems = {from};
    for (const auto& base : inflectionBases(from)) stems.insert(base.first);
    bool sameStem = stems.count(to) > 0;
    for (const auto& base : inflectionBases(to)) sameStem = sameStem || stems.count(base.first) > 0;
    sameStemFrom[link.from] += sameStem;
    sameStemTo[link.to] += sameStem;
  }
  for (const LinkCase& c : cases) {
    auto found = links.find({c.from, c.to});
    EXPECT_EQ(found == links.end() ? 0.0f : found->second, c.strength) << c.from << " " << c.to;
  }
  for (const auto& [unit, n] : sameStemFrom) EXPECT_LE(n, 1) << language_->semanticUnitName(unit);
  for (const auto& [unit, n] : sameStemTo) EXPECT_LE(n, 1) << language_->semanticUnitName(unit);
}

}  // namespace
}  // namespace velm
