#include "language/semantics_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "common/data_line.h"
#include "common/error.h"
#include "common/fields.h"
#include "common/format.h"
#include "language/real_field.h"

namespace velm {

namespace {

// Units in ascending order from `first` (-1: none); `nextOf`, when given,
// holds each unit's successor, -1 at the end.
struct UnitChain {
  int first;
  const std::vector<int>* nextOf;
  int next(int unit) const { return nextOf == nullptr ? -1 : (*nextOf)[unit]; }
};

// A from or to field: its word part (before its first "-") in lower case,
// with the pronunciation after it, which keeps its case. A field with no
// capital in its word part is its own normal form; another is written into
// `buffer`.
struct NormalisedField {
  std::string_view text;
  bool namesUnit;  // it holds a "-": a full unit name, not a spelling
};

NormalisedField normalised(std::string_view field, std::string& buffer) {
  auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
  size_t wordEnd = 0;
  bool capitals = false;
  for (; wordEnd < field.size() && field[wordEnd] != '-'; ++wordEnd)
    capitals = capitals || isCapital(field[wordEnd]);
  const bool namesUnit = wordEnd < field.size();
  if (!capitals) return {field, namesUnit};
  buffer.assign(field);
  for (size_t i = 0; i < wordEnd; ++i) {
    if (isCapital(buffer[i])) buffer[i] = static_cast<char>(buffer[i] - 'A' + 'a');
  }
  return {buffer, namesUnit};
}

// The units each field can name, kept beside the unit names so that a link
// is resolved in constant time with the answers of a scan of the list. A
// full name names one unit; a spelling names a chain of units, ascending,
// each holding the next of the same spelling.
class UnitIndex {
 public:
  explicit UnitIndex(const StringIndex& unitNames)
      : names_(unitNames),
        spellings_(unitNames.size()),
        nextOfSpelling_(unitNames.size(), -1) {
    std::vector<int> lastOfSpelling;
    for (int unit = 0; unit < unitNames.size(); ++unit) {
      std::string_view name = unitNames.key(unit);
      auto [spelling, created] = spellings_.add(name.substr(0, name.find('-')));
      if (created) {
        firstOfSpelling_.push_back(unit);
        lastOfSpelling.push_back(unit);
      } else {
        nextOfSpelling_[lastOfSpelling[spelling]] = unit;
        lastOfSpelling[spelling] = unit;
      }
    }
  }

  // The units `field` matches, ascending.
  UnitChain matches(NormalisedField field) const {
    if (field.namesUnit) return {names_.find(field.text), nullptr};
    int spelling = spellings_.find(field.text);
    return {spelling < 0 ? -1 : firstOfSpelling_[spelling], &nextOfSpelling_};
  }

 private:
  const StringIndex& names_;
  StringIndex spellings_;
  std::vector<int> firstOfSpelling_;  // by spelling number
  std::vector<int> nextOfSpelling_;   // by unit; -1 ends a chain
};

// The (from, to) pairs already linked. While every unit's links come on
// consecutive lines (as in a file sorted by its from field), one mark per
// unit decides: the to unit's mark names the from unit whose run of links
// reached it last, and within a run the from unit is the same on every
// line. Once a unit's links resume after other units' links, every pair so
// far goes into a hash set, which decides for the rest of the file.
class LinkedPairs {
 public:
  explicit LinkedPairs(int units) : markOf_(units, -1), begun_(units, 0) {}

  // False when (from, to) is one of `earlier`, the links so far.
  bool insert(int from, int to, const std::vector<SemanticLink>& earlier) {
    if (!hashed_ && from != current_ && begun_[from]) {
      hashed_ = true;
      pairs_.reserve(2 * earlier.size());
      for (const SemanticLink& link : earlier) pairs_.insert(pairOf(link.from, link.to));
    }
    if (hashed_) return pairs_.insert(pairOf(from, to)).second;
    begun_[from] = 1;
    current_ = from;
    if (markOf_[to] == from) return false;
    markOf_[to] = from;
    return true;
  }

 private:
  static uint64_t pairOf(int from, int to) {
    return static_cast<uint64_t>(from) << 32 | static_cast<uint32_t>(to);
  }

  std::vector<int> markOf_;     // by to unit
  std::vector<uint8_t> begun_;  // by from unit: its run of links has begun
  int current_ = -1;            // the from unit of the current run
  bool hashed_ = false;
  std::unordered_set<uint64_t> pairs_;
};

// The unit a scan in unit order leaves for a field matching `units`, when
// the scan stops at unit `stop`: the last match not after `stop`, or -1.
int lastMatchUpTo(UnitChain units, int stop) {
  int last = -1;
  for (int unit = units.first; unit >= 0 && unit <= stop; unit = units.next(unit)) last = unit;
  return last;
}

// Resolves both fields as the scan would: it stops at the first unit where
// both have matched, which is the later of their first matches.
std::pair<int, int> resolve(UnitChain fromUnits, UnitChain toUnits) {
  int stop = fromUnits.first >= 0 && toUnits.first >= 0 ? std::max(fromUnits.first, toUnits.first)
                                                        : std::numeric_limits<int>::max();
  return {lastMatchUpTo(fromUnits, stop), lastMatchUpTo(toUnits, stop)};
}

[[noreturn]] void lineError(const char* format, std::string_view line) {
  throw Error(formatMessage(format, std::string(line).c_str()));
}

}  // namespace

std::vector<SemanticLink> readSemanticsFile(const std::string& path,
                                            const StringIndex& unitNames) {
  std::string text;
  if (!readWholeFile(path, text))
    throw Error(formatMessage("Cannot read lexical data file '%s': %s", path.c_str(),
                              std::strerror(errno)));
  UnitIndex index(unitNames);
  const size_t expected = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  std::vector<SemanticLink> links;
  links.reserve(expected);
  LinkedPairs linked(unitNames.size());
  DataLines lines(text, "#");
  std::string_view line;
  std::string fromBuffer;
  std::string toBuffer;
  // Consecutive lines mostly share their from field.
  std::string previousFrom;
  UnitChain previousFromUnits{-1, nullptr};
  while (lines.next(line)) {
    std::string_view fields[3];
    if (splitFieldsInto(line, fields, 3) != 3)
      lineError("Incorrect number of fields for semantics file entry: %s", line);
    float strength = 0.0f;
    if (!readRealField(fields[2], strength))
      lineError("Error parsing the strength field in semantics file entry: %s", line);
    if (strength < -1.0f || strength > 1.0f)
      lineError("illegal semantics lateral excitation strength in entry: %s", line);

    NormalisedField fromField = normalised(fields[0], fromBuffer);
    NormalisedField toField = normalised(fields[1], toBuffer);
    std::string_view from = fromField.text;
    std::string_view to = toField.text;
    if (from != previousFrom) {  // "" before the first line, and no field is empty
      previousFrom.assign(from);
      previousFromUnits = index.matches(fromField);
    }
    auto [fromUnit, toUnit] = resolve(previousFromUnits, index.matches(toField));
    if (fromUnit < 0) lineError("No match for the 'from' field in semantics file entry: %s", line);
    if (toUnit < 0) lineError("No match for the 'to' field in semantics file entry: %s", line);
    if (fromUnit == toUnit)
      throw Error(formatMessage("%s cannot have a lateral link to itself in the Semantics layer",
                                std::string(from).c_str()));
    if (!linked.insert(fromUnit, toUnit, links))
      throw Error(formatMessage(
          "cannot have more than one semantics lateral link between %s and %s",
          std::string(from).c_str(), std::string(to).c_str()));
    links.push_back({fromUnit, toUnit, strength});
  }
  return links;
}

}  // namespace velm
