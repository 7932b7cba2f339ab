// The vocabulary file: fills the orthographic and phonological lexicons and
// the semantic units, then reads the semantic links.
//
// The file is read in one call and parsed in place; the entries of each
// lexicon are kept in flat tables (a StringIndex of their keys, arrays of
// their frequencies and links) until the lexicon is built from them.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <span>
#include <string_view>
#include <utility>

#include "common/data_line.h"
#include "common/error.h"
#include "common/fields.h"
#include "common/format.h"
#include "common/text.h"
#include "language/language.h"
#include "language/real_field.h"
#include "language/semantics_file.h"
#include "language/string_index.h"
#include "network/lexical_entry.h"
#include "network/lexicon_entries.h"

namespace velm {

namespace {

// One checked vocabulary line. The spelling lies in the reader's buffer,
// the pronunciation in the file's text.
struct VocabularyLine {
  std::string_view spelling;       // adapted
  std::string_view pronunciation;  // as written
  bool orthographic = false;
  bool phonological = false;
  bool semantic = false;
  float writtenFrequency = 0.0f;
  float spokenFrequency = 0.0f;
  float imageability = -1.0f;  // -1: not rated
};

// The entries of one lexicon named on one line each, by entry number.
struct WordLink {
  int orthographic;
  int phonological;
};

// The links of every entry of one lexicon, by entry number.
struct LinkLists {
  std::vector<uint32_t> starts;  // entry n's links: targets[starts[n], starts[n + 1])
  std::vector<int> targets;
  std::span<const int> of(int number) const {
    return {targets.data() + starts[number], targets.data() + starts[number + 1]};
  }
};

// The first eight bytes of `key` as a number (zeros past its end) whose
// order is the order of the keys wherever two of them differ: the sort
// compares these, and the whole keys only when they are equal.
uint64_t prefixOf(std::string_view key) {
  uint64_t prefix = 0;
  for (size_t i = 0; i < 8; ++i)
    prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  return prefix;
}

// The entries of one lexicon while the vocabulary is read, found by key in
// constant time. An entry is named by the number it was created with; its
// place in the lexicon, ascending key order (std::string_view's: bytes
// compared as unsigned char, then length), is known once reading ends.
class EntryTable {
 public:
  // Room for `expected` entries whose keys hold `expectedBytes` in all.
  EntryTable(size_t expected, size_t expectedBytes) : keys_(expected, expectedBytes) {
    textLengths_.reserve(expected);
    frequencies_.reserve(expected);
  }

  // The entry under `key`, created when absent; its text is the last
  // `textLength` characters of the key. A line that repeats an earlier key
  // adds to that entry, in SEPARATE mode too, so each key yields one lexicon
  // entry.
  int findOrCreate(std::string_view key, size_t textLength) {
    auto [number, created] = keys_.add(key);
    if (created) {
      textLengths_.push_back(static_cast<uint32_t>(textLength));
      frequencies_.push_back(0.0f);
    }
    return number;
  }

  // Adds `frequency` to entry `number` and keeps the most frequent entry:
  // the one with the strictly greatest sum so far.
  void addFrequency(int number, float frequency) {
    frequencies_[number] += frequency;
    if (mostFrequent_ < 0 || frequencies_[number] > frequencies_[mostFrequent_])
      mostFrequent_ = number;
  }

  int count() const { return keys_.size(); }
  // -1 while the table is empty.
  int mostFrequent() const { return mostFrequent_; }
  std::vector<float>& frequencies() { return frequencies_; }
  std::string_view text(int number) const {
    std::string_view key = keys_.key(number);
    return key.substr(key.size() - textLengths_[number]);
  }

  // Fixes the lexicon order: ascending key. A vocabulary sorted by spelling
  // created the orthographic entries in that order already, which one pass
  // finds.
  void numberEntries() {
    const int entries = count();
    order_.resize(entries);
    std::iota(order_.begin(), order_.end(), 0);
    bool ascending = true;
    for (int n = 1; n < entries && ascending; ++n) ascending = keys_.key(n - 1) < keys_.key(n);
    if (!ascending) sortByKey();
    index_.resize(entries);
    for (int i = 0; i < entries; ++i) index_[order_[i]] = i;
  }
  // The lexicon index of entry `number`, once numbered.
  int index(int number) const { return index_[number]; }

  // The lexicon, in lexicon order: each entry's text, its codes (the
  // letter or phoneme index of each character, -1 for none, then the
  // blank), frequency and links.
  std::unique_ptr<LexiconEntries> buildLexicon(int maxLength, EntryKind kind,
                                               const Language& language,
                                               const LinkLists& links) const {
    auto lexicon = std::make_unique<LexiconEntries>(count(), maxLength);
    std::vector<int> codes;
    for (int number : order_) {
      std::string_view text = this->text(number);
      codes.clear();
      for (char c : text)
        codes.push_back(kind == EntryKind::Orthographic ? language.letterIndex(c)
                                                        : language.phonemeIndex(c));
      codes.push_back(0);
      lexicon->add(text, codes, frequencies_[number], links.of(number));
    }
    return lexicon;
  }

 private:
  void sortByKey() {
    std::vector<std::pair<uint64_t, int>> byKey(count());
    for (int n = 0; n < count(); ++n) byKey[n] = {prefixOf(keys_.key(n)), n};
    std::sort(byKey.begin(), byKey.end(), [this](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return keys_.key(a.second) < keys_.key(b.second);
    });
    for (int i = 0; i < count(); ++i) order_[i] = byKey[i].second;
  }

  StringIndex keys_;
  std::vector<uint32_t> textLengths_;
  std::vector<float> frequencies_;
  int mostFrequent_ = -1;
  std::vector<int> order_;  // entry numbers in lexicon order
  std::vector<int> index_;  // lexicon index by entry number
};

// The links of the `count` entries of one lexicon from the words that name
// an entry of both: entry `entryOf(word)` is linked to `targetOf(word)`, in
// line order, each target once.
template <typename EntryOf, typename TargetOf>
LinkLists gatherLinks(const std::vector<WordLink>& words, int count, EntryOf entryOf,
                      TargetOf targetOf) {
  LinkLists links;
  links.starts.assign(count + 1, 0);
  for (const WordLink& word : words) ++links.starts[entryOf(word) + 1];
  for (int n = 0; n < count; ++n) links.starts[n + 1] += links.starts[n];
  links.targets.resize(words.size());
  std::vector<uint32_t> ends(links.starts.begin(), links.starts.end() - 1);
  for (const WordLink& word : words) {
    const int n = entryOf(word);
    const int target = targetOf(word);
    auto begin = links.targets.begin() + links.starts[n];
    auto end = links.targets.begin() + ends[n];
    if (std::find(begin, end, target) == end) links.targets[ends[n]++] = target;
  }
  // Close the gaps the repeats left.
  uint32_t written = 0;
  for (int n = 0; n < count; ++n) {
    const uint32_t begin = links.starts[n];
    links.starts[n] = written;
    for (uint32_t k = begin; k < ends[n]; ++k) links.targets[written++] = links.targets[k];
  }
  links.starts[count] = written;
  links.targets.resize(written);
  return links;
}

[[noreturn]] void lineError(const char* format, std::string_view text) {
  throw Error(formatMessage(format, std::string(text).c_str()));
}

bool validFlags(std::string_view flags) {
  auto isFlag = [](char c) { return c == 'O' || c == 'S' || c == 'P' || c == '-'; };
  return !flags.empty() && flags.size() <= 3 && std::all_of(flags.begin(), flags.end(), isFlag);
}

bool holds(std::string_view flags, char flag) {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// `dotAllowed`: the language lets spellings hold ".". The adapted spelling
// goes into `spelling`.
VocabularyLine readVocabularyLine(std::string_view line, const Language& language,
                                  bool dotAllowed, std::string& spelling) {
  std::string_view fields[6];
  const size_t count = splitFieldsInto(line, fields, 6);
  if (count < 4 || count > 6)
    lineError("Incorrect number of fields for vocabulary file entry: %s", line);
  VocabularyLine result;
  if (!readRealField(fields[3], result.writtenFrequency))
    lineError("Error parsing the written frequency field in vocabulary entry: %s", line);
  result.spokenFrequency = result.writtenFrequency;
  if (count >= 5 && !readRealField(fields[4], result.spokenFrequency))
    lineError("Error parsing the spoken frequency field in vocabulary entry: %s", line);
  // A negative frequency would make its word's bias push it down for ever.
  if (result.writtenFrequency < 0 || result.spokenFrequency < 0)
    lineError("A frequency cannot be below 0 in vocabulary entry: %s", line);
  if (count == 6) {
    std::string field(fields[5]);
    if (!isInteger(field) || std::strtol(field.c_str(), nullptr, 10) < 0)
      lineError("Error parsing the imageability field in vocabulary entry: %s", line);
    long rating = std::strtol(field.c_str(), nullptr, 10);
    if (rating != 0) result.imageability = static_cast<float>(rating);
  }

  language.adaptInto(fields[0], spelling);
  result.spelling = spelling;
  for (char c : result.spelling) {
    if (language.letterIndex(c) < 0 && !(c == '.' && dotAllowed))
      lineError("Invalid word in vocabulary file: %s", result.spelling);
  }
  result.pronunciation = fields[1];
  for (char c : result.pronunciation) {
    if (language.phonemeIndex(c) < 0)
      lineError("Invalid pronunciation in vocabulary file: %s", result.pronunciation);
  }
  std::string_view flags = fields[2];
  if (!validFlags(flags)) lineError("Invalid lexical inclusion flags in vocabulary file: %s", flags);
  result.orthographic = holds(flags, 'O');
  result.phonological = holds(flags, 'P');
  result.semantic = holds(flags, 'S');
  return result;
}

// log10(f + 1) / log10(F + 1) - 1 for every entry, F being the frequency of
// the most frequent one; refuses a lexicon where that divides by zero.
void scaleFrequencies(EntryTable& table, const char* lexiconName, char flag,
                      const std::string& path) {
  if (table.mostFrequent() < 0)
    throw Error(formatMessage(
        "Lexical data file '%s' gives no word for the %s lexicon (no entry flagged '%c')",
        path.c_str(), lexiconName, flag));
  double maximum = table.frequencies()[table.mostFrequent()];
  if (!(maximum > 0.0))
    throw Error(formatMessage(
        "Lexical data file '%s': the most frequent word of the %s lexicon has frequency %g; "
        "frequencies cannot be scaled unless it is above 0",
        path.c_str(), lexiconName, maximum));
  double divisor = std::log10(maximum + 1.0);
  // Many entries share a frequency (the files round them), so the last
  // scaling of each value is kept by its bits; a value scales to the same
  // bits each time.
  // Slots hold the bits + 1, so that 0 marks an empty one.
  constexpr size_t kRemembered = 4096;
  std::vector<std::pair<uint64_t, float>> scaled(kRemembered, {0, 0.0f});
  for (float& frequency : table.frequencies()) {
    const uint32_t bits = std::bit_cast<uint32_t>(frequency);
    auto& [key, value] = scaled[(bits * 0x9e3779b9u) >> 20];
    if (key != uint64_t{bits} + 1) {
      double f = frequency;
      key = uint64_t{bits} + 1;
      value = static_cast<float>(std::log10(f + 1.0) / divisor - 1.0);
    }
    frequency = value;
  }
}

// What the vocabulary gives: both lexicons and the semantic units.
struct Vocabulary {
  std::unique_ptr<LexiconEntries> orthographic;
  std::unique_ptr<LexiconEntries> phonological;
  StringIndex unitNames;
  std::vector<float> imageability;
  std::vector<int> orthographicEntries;  // lexicon indices by unit, -1 for none
  std::vector<int> phonologicalEntries;
  unsigned skipped = 0;
};

// Reads the vocabulary file at `path`. The file's text and the entry tables
// are gone once it returns, before the semantics file is read.
Vocabulary readVocabulary(const std::string& path, const Language& language,
                          bool separateHomophones, int letterPositions, int phonemePositions) {
  std::string text;
  if (!readWholeFile(path, text))
    throw Error(formatMessage("Cannot read lexical data file '%s': %s", path.c_str(),
                              std::strerror(errno)));

  // Each line names at most one entry of each lexicon and one unit, with
  // keys and names no longer than the line.
  const size_t expected = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  Vocabulary vocabulary;
  vocabulary.unitNames = StringIndex(expected, text.size());
  EntryTable orthographicTable(expected, text.size());
  EntryTable phonologicalTable(expected, text.size());
  std::vector<WordLink> wordLinks;  // in line order
  wordLinks.reserve(expected);
  std::vector<float> ratings;
  std::vector<int> unitOrthographic;  // entry numbers, -1 for none
  std::vector<int> unitPhonological;
  float maximumImageability = 0.0f;
  bool dotAllowed = language.property("id") == "English1.0";

  DataLines lines(text, "#");
  std::string_view line;
  std::string spelling;
  std::string name;
  std::string key;
  while (lines.next(line)) {
    VocabularyLine word = readVocabularyLine(line, language, dotAllowed, spelling);
    if (word.semantic) {
      name.assign(word.spelling).append("-").append(word.pronunciation);
      if (!vocabulary.unitNames.add(name).second)
        lineError("there cannot be more than one '%s' in the Semantics layer.", name);
      ratings.push_back(word.imageability);
      maximumImageability = std::max(maximumImageability, word.imageability);
      unitOrthographic.push_back(-1);
      unitPhonological.push_back(-1);
    }
    if (static_cast<int>(word.spelling.size()) > letterPositions ||
        static_cast<int>(word.pronunciation.size()) > phonemePositions - 1) {
      ++vocabulary.skipped;
      continue;
    }
    int orthographicEntry = -1;
    int phonologicalEntry = -1;
    if (word.orthographic) {
      orthographicEntry = orthographicTable.findOrCreate(word.spelling, word.spelling.size());
      orthographicTable.addFrequency(orthographicEntry, word.writtenFrequency);
      if (word.semantic) unitOrthographic.back() = orthographicEntry;
    }
    if (word.phonological) {
      key.clear();
      if (separateHomophones) key.append(word.spelling);
      key.append(word.pronunciation);
      phonologicalEntry = phonologicalTable.findOrCreate(key, word.pronunciation.size());
      phonologicalTable.addFrequency(phonologicalEntry, word.spokenFrequency);
      if (word.semantic) unitPhonological.back() = phonologicalEntry;
    }
    if (orthographicEntry >= 0 && phonologicalEntry >= 0)
      wordLinks.push_back({orthographicEntry, phonologicalEntry});
  }

  if (maximumImageability == 1.0f)
    throw Error(formatMessage(
        "Lexical data file '%s': the largest imageability is 1, so imageability cannot be "
        "scaled",
        path.c_str()));
  scaleFrequencies(orthographicTable, "orthographic", 'O', path);
  scaleFrequencies(phonologicalTable, "phonological", 'P', path);

  orthographicTable.numberEntries();
  phonologicalTable.numberEntries();
  LinkLists orthographicLinks = gatherLinks(
      wordLinks, orthographicTable.count(), [](const WordLink& w) { return w.orthographic; },
      [&](const WordLink& w) { return phonologicalTable.index(w.phonological); });
  LinkLists phonologicalLinks = gatherLinks(
      wordLinks, phonologicalTable.count(), [](const WordLink& w) { return w.phonological; },
      [&](const WordLink& w) { return orthographicTable.index(w.orthographic); });

  const size_t units = ratings.size();
  vocabulary.imageability.resize(units);
  vocabulary.orthographicEntries.resize(units);
  vocabulary.phonologicalEntries.resize(units);
  double imageabilityDivisor = std::log10(static_cast<double>(maximumImageability));
  for (size_t unit = 0; unit < units; ++unit) {
    int orthographicEntry = unitOrthographic[unit];
    int phonologicalEntry = unitPhonological[unit];
    vocabulary.orthographicEntries[unit] =
        orthographicEntry < 0 ? -1 : orthographicTable.index(orthographicEntry);
    vocabulary.phonologicalEntries[unit] =
        phonologicalEntry < 0 ? -1 : phonologicalTable.index(phonologicalEntry);
    float rating = ratings[unit];
    vocabulary.imageability[unit] =
        rating < 0.0f ? 1.0f
                      : static_cast<float>(std::log10(static_cast<double>(rating)) /
                                               imageabilityDivisor -
                                           1.0);
  }

  vocabulary.orthographic = orthographicTable.buildLexicon(
      letterPositions + 1, EntryKind::Orthographic, language, orthographicLinks);
  vocabulary.phonological = phonologicalTable.buildLexicon(
      phonemePositions, EntryKind::Phonological, language, phonologicalLinks);
  return vocabulary;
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

  Vocabulary vocabulary = readVocabulary(directory_ + "/vocabulary", *this, separateHomophones,
                                         letterPositions, phonemePositions);
  std::vector<SemanticLink> links =
      readSemanticsFile(directory_ + "/semantics", vocabulary.unitNames);
  std::vector<std::string> names(vocabulary.unitNames.size());
  for (size_t unit = 0; unit < names.size(); ++unit)
    names[unit] = vocabulary.unitNames.key(static_cast<int>(unit));

  // Nothing above changed this object; commit everything at once.
  semanticUnitNames_ = std::move(names);
  imageability_ = std::move(vocabulary.imageability);
  semanticOrthographicEntries_ = std::move(vocabulary.orthographicEntries);
  semanticPhonologicalEntries_ = std::move(vocabulary.phonologicalEntries);
  links_ = std::move(links);
  orthographic = std::move(vocabulary.orthographic);
  phonological = std::move(vocabulary.phonological);
  return vocabulary.skipped;
}

}  // namespace velm
