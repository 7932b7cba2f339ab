// The vocabulary file: fills the orthographic and phonological lexicons and
// the semantic units, then reads the semantic links.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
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

// An entry while the vocabulary is read; `index` is its place in the lexicon
// once the map is complete.
struct PendingEntry {
  LexicalEntry entry;
  int index = -1;
};

using EntryMap = std::map<std::string, PendingEntry>;

[[noreturn]] void lineError(const char* format, const std::string& text) {
  throw Error(formatMessage(format, text.c_str()));
}

bool validFlags(const std::string& flags) {
  return !flags.empty() && flags.size() <= 3 &&
         flags.find_first_not_of("OSP-") == std::string::npos;
}

VocabularyLine readVocabularyLine(const std::string& line, const Language& language) {
  std::vector<std::string> fields = splitFields(line, kFieldSeparators);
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
    if (!isInteger(fields[5]) || std::strtol(fields[5].c_str(), nullptr, 10) < 0)
      lineError("Error parsing the imageability field in vocabulary entry: %s", line);
    long rating = std::strtol(fields[5].c_str(), nullptr, 10);
    if (rating != 0) result.imageability = static_cast<float>(rating);
  }

  result.spelling = language.adapt(fields[0]);
  bool dotAllowed = language.property("id") == "English1.0";
  for (char c : result.spelling) {
    if (language.letterIndex(c) < 0 && !(c == '.' && dotAllowed))
      lineError("Invalid word in vocabulary file: %s", result.spelling);
  }
  result.pronunciation = fields[1];
  for (char c : result.pronunciation) {
    if (language.phonemeIndex(c) < 0)
      lineError("Invalid pronunciation in vocabulary file: %s", result.pronunciation);
  }
  const std::string& flags = fields[2];
  if (!validFlags(flags)) lineError("Invalid lexical inclusion flags in vocabulary file: %s", flags);
  result.orthographic = flags.find('O') != std::string::npos;
  result.phonological = flags.find('P') != std::string::npos;
  result.semantic = flags.find('S') != std::string::npos;
  return result;
}

// The entry under `key`, created from `text` when absent. A line that
// repeats an earlier key adds to that entry, in SEPARATE mode too, so each
// key yields one lexicon entry.
PendingEntry& findOrCreate(EntryMap& map, const std::string& key, const std::string& text,
                           EntryKind kind, const Language& language) {
  auto found = map.find(key);
  if (found == map.end())
    found = map.emplace(key, PendingEntry{LexicalEntry(text, kind, language)}).first;
  return found->second;
}

// Adds `frequency` to `pending` and keeps `mostFrequent` on the entry with
// the strictly greatest sum so far.
void addFrequency(PendingEntry& pending, float frequency, PendingEntry*& mostFrequent) {
  pending.entry.addFrequency(frequency);
  if (mostFrequent == nullptr ||
      pending.entry.frequency() > mostFrequent->entry.frequency())
    mostFrequent = &pending;
}

// log10(f + 1) / log10(F + 1) - 1 for every entry, F being the frequency of
// the most frequent one; refuses a lexicon where that divides by zero.
void scaleFrequencies(EntryMap& map, const PendingEntry* mostFrequent, const char* lexiconName,
                      char flag, const std::string& path) {
  if (mostFrequent == nullptr)
    throw Error(formatMessage(
        "Lexical data file '%s' gives no word for the %s lexicon (no entry flagged '%c')",
        path.c_str(), lexiconName, flag));
  double maximum = mostFrequent->entry.frequency();
  if (!(maximum > 0.0))
    throw Error(formatMessage(
        "Lexical data file '%s': the most frequent word of the %s lexicon has frequency %g; "
        "frequencies cannot be scaled unless it is above 0",
        path.c_str(), lexiconName, maximum));
  double divisor = std::log10(maximum + 1.0);
  for (auto& [key, pending] : map) {
    double f = pending.entry.frequency();
    pending.entry.setFrequency(static_cast<float>(std::log10(f + 1.0) / divisor - 1.0));
  }
}

// Numbers the entries in ascending key order, the order of the lexicon.
void numberEntries(EntryMap& map) {
  int index = 0;
  for (auto& [key, pending] : map) pending.index = index++;
}

std::unique_ptr<LexiconEntries> buildLexicon(const EntryMap& map, int maxLength) {
  auto lexicon = std::make_unique<LexiconEntries>(static_cast<int>(map.size()), maxLength);
  for (const auto& [key, pending] : map) lexicon->add(pending.entry);
  return lexicon;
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

  EntryMap orthographicMap;
  EntryMap phonologicalMap;
  PendingEntry* mostFrequentOrthographic = nullptr;
  PendingEntry* mostFrequentPhonological = nullptr;
  std::vector<std::pair<PendingEntry*, PendingEntry*>> wordLinks;  // in line order
  std::vector<std::string> unitNames;
  std::unordered_set<std::string> unitNameSet;  // the duplicate test, beside the list
  std::vector<float> ratings;
  std::vector<PendingEntry*> unitOrthographic;
  std::vector<PendingEntry*> unitPhonological;
  float maximumImageability = 0.0f;
  unsigned skipped = 0;

  std::string line;
  while (readDataLine(in, line, "#")) {
    VocabularyLine word = readVocabularyLine(line, *this);
    if (word.semantic) {
      std::string name = word.spelling + "-" + word.pronunciation;
      if (!unitNameSet.insert(name).second)
        lineError("there cannot be more than one '%s' in the Semantics layer.", name);
      unitNames.push_back(name);
      ratings.push_back(word.imageability);
      maximumImageability = std::max(maximumImageability, word.imageability);
      unitOrthographic.push_back(nullptr);
      unitPhonological.push_back(nullptr);
    }
    if (static_cast<int>(word.spelling.size()) > letterPositions ||
        static_cast<int>(word.pronunciation.size()) > phonemePositions - 1) {
      ++skipped;
      continue;
    }
    PendingEntry* orthographicEntry = nullptr;
    PendingEntry* phonologicalEntry = nullptr;
    if (word.orthographic) {
      orthographicEntry = &findOrCreate(orthographicMap, word.spelling, word.spelling,
                                        EntryKind::Orthographic, *this);
      addFrequency(*orthographicEntry, word.writtenFrequency, mostFrequentOrthographic);
      if (word.semantic) unitOrthographic.back() = orthographicEntry;
    }
    if (word.phonological) {
      std::string key = separateHomophones ? word.spelling + word.pronunciation
                                           : word.pronunciation;
      phonologicalEntry = &findOrCreate(phonologicalMap, key, word.pronunciation,
                                        EntryKind::Phonological, *this);
      addFrequency(*phonologicalEntry, word.spokenFrequency, mostFrequentPhonological);
      if (word.semantic) unitPhonological.back() = phonologicalEntry;
    }
    if (orthographicEntry != nullptr && phonologicalEntry != nullptr)
      wordLinks.emplace_back(orthographicEntry, phonologicalEntry);
  }
  in.close();

  if (maximumImageability == 1.0f)
    throw Error(formatMessage(
        "Lexical data file '%s': the largest imageability is 1, so imageability cannot be "
        "scaled",
        path.c_str()));
  scaleFrequencies(orthographicMap, mostFrequentOrthographic, "orthographic", 'O', path);
  scaleFrequencies(phonologicalMap, mostFrequentPhonological, "phonological", 'P', path);

  numberEntries(orthographicMap);
  numberEntries(phonologicalMap);
  for (auto [orthographicEntry, phonologicalEntry] : wordLinks) {
    orthographicEntry->entry.link(phonologicalEntry->index);
    phonologicalEntry->entry.link(orthographicEntry->index);
  }

  std::vector<float> imageability;
  std::vector<int> orthographicEntries;
  std::vector<int> phonologicalEntries;
  double imageabilityDivisor = std::log10(static_cast<double>(maximumImageability));
  for (size_t unit = 0; unit < unitNames.size(); ++unit) {
    orthographicEntries.push_back(unitOrthographic[unit] ? unitOrthographic[unit]->index : -1);
    phonologicalEntries.push_back(unitPhonological[unit] ? unitPhonological[unit]->index : -1);
    float rating = ratings[unit];
    imageability.push_back(
        rating < 0.0f ? 1.0f
                      : static_cast<float>(std::log10(static_cast<double>(rating)) /
                                               imageabilityDivisor -
                                           1.0));
  }

  std::unique_ptr<LexiconEntries> orthographicLexicon =
      buildLexicon(orthographicMap, letterPositions + 1);
  std::unique_ptr<LexiconEntries> phonologicalLexicon =
      buildLexicon(phonologicalMap, phonemePositions);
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
