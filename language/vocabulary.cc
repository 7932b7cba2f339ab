// The vocabulary file: fills the orthographic and phonological lexicons and
// the semantic units, then reads the semantic links.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "common/data_line.h"
#include "common/error.h"
#include "common/fields.h"
#include "common/format.h"
#include "common/text.h"
#include "language/language.h"
#include "language/real_field.h"
#include "language/semantics_file.h"
#include "network/lexicon_entries.h"

namespace velm {

namespace {

// One checked vocabulary line.
struct VocabularyLine {
  std::string spelling;       // adapted
  std::string pronunciation;  // as written
  bool orthographic = false;
  bool phonological = false;
  bool semantic = false;
  float writtenFrequency = 0.0f;
  float spokenFrequency = 0.0f;
  float imageability = -1.0f;  // -1: not rated
};

// std::string_view's order (bytes compared as unsigned char, then length),
// compared inline: keys mostly differ in their first bytes, and the sort of a
// lexicon makes hundreds of thousands of comparisons.
bool keyBefore(std::string_view a, std::string_view b) {
  size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  }
  return a.size() < b.size();
}

// The entries of one lexicon while the vocabulary is read, found by key in
// constant time. An entry is named by the number it was created with; its
// place in the lexicon, ascending key order, is known once reading ends.
class EntryTable {
 public:
  explicit EntryTable(std::pmr::memory_resource* arena) : numbers_(arena) {}

  // The entry under `key`, created from `text` when absent. A line that
  // repeats an earlier key adds to that entry, in SEPARATE mode too, so each
  // key yields one lexicon entry.
  int findOrCreate(const std::string& key, const std::string& text, EntryKind kind,
                   const Language& language) {
    auto [found, created] = numbers_.try_emplace(key, static_cast<int>(entries_.size()));
    if (created) entries_.emplace_back(text, kind, language);
    return found->second;
  }

  // Adds `frequency` to entry `number` and keeps the most frequent entry:
  // the one with the strictly greatest sum so far.
  void addFrequency(int number, float frequency) {
    entries_[number].addFrequency(frequency);
    if (mostFrequent_ < 0 || entries_[number].frequency() > entries_[mostFrequent_].frequency())
      mostFrequent_ = number;
  }

  const LexicalEntry* mostFrequent() const {
    return mostFrequent_ < 0 ? nullptr : &entries_[mostFrequent_];
  }
  std::vector<LexicalEntry>& entries() { return entries_; }

  // Fixes the lexicon order: ascending key.
  void numberEntries() {
    std::vector<std::pair<std::string_view, int>> byKey;
    byKey.reserve(numbers_.size());
    for (const auto& [key, number] : numbers_) byKey.emplace_back(key, number);
    std::sort(byKey.begin(), byKey.end(), [](const auto& a, const auto& b) {
      return keyBefore(a.first, b.first);
    });
    order_.clear();
    index_.assign(entries_.size(), -1);
    for (const auto& [key, number] : byKey) {
      index_[number] = static_cast<int>(order_.size());
      order_.push_back(number);
    }
  }
  // The lexicon index of entry `number`, once numbered.
  int index(int number) const { return index_[number]; }

  std::unique_ptr<LexiconEntries> buildLexicon(int maxLength) const {
    auto lexicon = std::make_unique<LexiconEntries>(static_cast<int>(order_.size()), maxLength);
    for (int number : order_) lexicon->add(entries_[number]);
    return lexicon;
  }

 private:
  std::vector<LexicalEntry> entries_;
  std::pmr::unordered_map<std::string, int> numbers_;
  int mostFrequent_ = -1;
  std::vector<int> order_;  // entry numbers in lexicon order
  std::vector<int> index_;  // lexicon index by entry number
};

[[noreturn]] void lineError(const char* format, const std::string& text) {
  throw Error(formatMessage(format, text.c_str()));
}

bool validFlags(const std::string& flags) {
  return !flags.empty() && flags.size() <= 3 &&
         flags.find_first_not_of("OSP-") == std::string::npos;
}

// `dotAllowed`: the language lets spellings hold ".".
VocabularyLine readVocabularyLine(const std::string& line, const Language& language,
                                  bool dotAllowed, std::vector<std::string_view>& fields) {
  splitFieldViews(line, fields);
  if (fields.size() < 4 || fields.size() > 6)
    lineError("Incorrect number of fields for vocabulary file entry: %s", line);
  VocabularyLine result;
  if (!readRealField(fields[3], result.writtenFrequency))
    lineError("Error parsing the written frequency field in vocabulary entry: %s", line);
  result.spokenFrequency = result.writtenFrequency;
  if (fields.size() >= 5 && !readRealField(fields[4], result.spokenFrequency))
    lineError("Error parsing the spoken frequency field in vocabulary entry: %s", line);
  // A negative frequency would make its word's bias push it down for ever.
  if (result.writtenFrequency < 0 || result.spokenFrequency < 0)
    lineError("A frequency cannot be below 0 in vocabulary entry: %s", line);
  if (fields.size() == 6) {
    std::string field(fields[5]);
    if (!isInteger(field) || std::strtol(field.c_str(), nullptr, 10) < 0)
      lineError("Error parsing the imageability field in vocabulary entry: %s", line);
    long rating = std::strtol(field.c_str(), nullptr, 10);
    if (rating != 0) result.imageability = static_cast<float>(rating);
  }

  result.spelling = language.adapt(fields[0]);
  for (char c : result.spelling) {
    if (language.letterIndex(c) < 0 && !(c == '.' && dotAllowed))
      lineError("Invalid word in vocabulary file: %s", result.spelling);
  }
  result.pronunciation = fields[1];
  for (char c : result.pronunciation) {
    if (language.phonemeIndex(c) < 0)
      lineError("Invalid pronunciation in vocabulary file: %s", result.pronunciation);
  }
  std::string flags(fields[2]);
  if (!validFlags(flags)) lineError("Invalid lexical inclusion flags in vocabulary file: %s", flags);
  result.orthographic = flags.find('O') != std::string::npos;
  result.phonological = flags.find('P') != std::string::npos;
  result.semantic = flags.find('S') != std::string::npos;
  return result;
}

// log10(f + 1) / log10(F + 1) - 1 for every entry, F being the frequency of
// the most frequent one; refuses a lexicon where that divides by zero.
void scaleFrequencies(EntryTable& table, const char* lexiconName, char flag,
                      const std::string& path) {
  const LexicalEntry* mostFrequent = table.mostFrequent();
  if (mostFrequent == nullptr)
    throw Error(formatMessage(
        "Lexical data file '%s' gives no word for the %s lexicon (no entry flagged '%c')",
        path.c_str(), lexiconName, flag));
  double maximum = mostFrequent->frequency();
  if (!(maximum > 0.0))
    throw Error(formatMessage(
        "Lexical data file '%s': the most frequent word of the %s lexicon has frequency %g; "
        "frequencies cannot be scaled unless it is above 0",
        path.c_str(), lexiconName, maximum));
  double divisor = std::log10(maximum + 1.0);
  for (LexicalEntry& entry : table.entries()) {
    double f = entry.frequency();
    entry.setFrequency(static_cast<float>(std::log10(f + 1.0) / divisor - 1.0));
  }
}

}  // namespace

unsigned Language::loadLexicons(std::unique_ptr<LexiconEntries>& orthographic,
                                std::unique_ptr<LexiconEntries>& phonological,
                                bool separateHomophones, int letterPositions,
                                int phonemePositions) {
  semanticUnitNames_.clear();
  imageability_.clear();
  semanticOrthographicEntries_.clear();
  semanticPhonologicalEntries_.clear();
  links_.clear();
  if (letterPositions < 1 || phonemePositions < 1)
    throw Error(
        "the number of units in the orthographic analysis and phoneme layers must be at least 1");

  std::string path = directory_ + "/vocabulary";
  std::ifstream in(path);
  if (!in)
    throw Error(formatMessage("Cannot read lexical data file '%s': %s", path.c_str(),
                              std::strerror(errno)));

  // The tables live as long as the read and are dropped whole, so their
  // nodes come from one arena.
  std::pmr::monotonic_buffer_resource arena;
  EntryTable orthographicTable(&arena);
  EntryTable phonologicalTable(&arena);
  std::vector<std::pair<int, int>> wordLinks;  // entry numbers, in line order
  std::vector<std::string> unitNames;
  std::pmr::unordered_set<std::string> unitNameSet(&arena);  // the duplicate test, beside the list
  std::vector<float> ratings;
  std::vector<int> unitOrthographic;  // entry numbers, -1 for none
  std::vector<int> unitPhonological;
  float maximumImageability = 0.0f;
  unsigned skipped = 0;
  bool dotAllowed = property("id") == "English1.0";

  std::string line;
  std::vector<std::string_view> fields;
  while (readDataLine(in, line, "#")) {
    VocabularyLine word = readVocabularyLine(line, *this, dotAllowed, fields);
    if (word.semantic) {
      std::string name = word.spelling + "-" + word.pronunciation;
      if (!unitNameSet.insert(name).second)
        lineError("there cannot be more than one '%s' in the Semantics layer.", name);
      unitNames.push_back(name);
      ratings.push_back(word.imageability);
      maximumImageability = std::max(maximumImageability, word.imageability);
      unitOrthographic.push_back(-1);
      unitPhonological.push_back(-1);
    }
    if (static_cast<int>(word.spelling.size()) > letterPositions ||
        static_cast<int>(word.pronunciation.size()) > phonemePositions - 1) {
      ++skipped;
      continue;
    }
    int orthographicEntry = -1;
    int phonologicalEntry = -1;
    if (word.orthographic) {
      orthographicEntry = orthographicTable.findOrCreate(word.spelling, word.spelling,
                                                         EntryKind::Orthographic, *this);
      orthographicTable.addFrequency(orthographicEntry, word.writtenFrequency);
      if (word.semantic) unitOrthographic.back() = orthographicEntry;
    }
    if (word.phonological) {
      std::string key = separateHomophones ? word.spelling + word.pronunciation
                                           : word.pronunciation;
      phonologicalEntry = phonologicalTable.findOrCreate(key, word.pronunciation,
                                                         EntryKind::Phonological, *this);
      phonologicalTable.addFrequency(phonologicalEntry, word.spokenFrequency);
      if (word.semantic) unitPhonological.back() = phonologicalEntry;
    }
    if (orthographicEntry >= 0 && phonologicalEntry >= 0)
      wordLinks.emplace_back(orthographicEntry, phonologicalEntry);
  }
  in.close();

  if (maximumImageability == 1.0f)
    throw Error(formatMessage(
        "Lexical data file '%s': the largest imageability is 1, so imageability cannot be "
        "scaled",
        path.c_str()));
  scaleFrequencies(orthographicTable, "orthographic", 'O', path);
  scaleFrequencies(phonologicalTable, "phonological", 'P', path);

  orthographicTable.numberEntries();
  phonologicalTable.numberEntries();
  for (auto [orthographicEntry, phonologicalEntry] : wordLinks) {
    orthographicTable.entries()[orthographicEntry].link(phonologicalTable.index(phonologicalEntry));
    phonologicalTable.entries()[phonologicalEntry].link(orthographicTable.index(orthographicEntry));
  }

  std::vector<float> imageability;
  std::vector<int> orthographicEntries;
  std::vector<int> phonologicalEntries;
  double imageabilityDivisor = std::log10(static_cast<double>(maximumImageability));
  for (size_t unit = 0; unit < unitNames.size(); ++unit) {
    int orthographicEntry = unitOrthographic[unit];
    int phonologicalEntry = unitPhonological[unit];
    orthographicEntries.push_back(
        orthographicEntry < 0 ? -1 : orthographicTable.index(orthographicEntry));
    phonologicalEntries.push_back(
        phonologicalEntry < 0 ? -1 : phonologicalTable.index(phonologicalEntry));
    float rating = ratings[unit];
    imageability.push_back(
        rating < 0.0f ? 1.0f
                      : static_cast<float>(std::log10(static_cast<double>(rating)) /
                                               imageabilityDivisor -
                                           1.0));
  }

  std::unique_ptr<LexiconEntries> orthographicLexicon =
      orthographicTable.buildLexicon(letterPositions + 1);
  std::unique_ptr<LexiconEntries> phonologicalLexicon =
      phonologicalTable.buildLexicon(phonemePositions);
  std::vector<SemanticLink> links = readSemanticsFile(directory_ + "/semantics", unitNames);

  // Nothing above changed this object; commit everything at once.
  semanticUnitNames_ = std::move(unitNames);
  imageability_ = std::move(imageability);
  semanticOrthographicEntries_ = std::move(orthographicEntries);
  semanticPhonologicalEntries_ = std::move(phonologicalEntries);
  links_ = std::move(links);
  orthographic = std::move(orthographicLexicon);
  phonological = std::move(phonologicalLexicon);
  return skipped;
}

}  // namespace velm
