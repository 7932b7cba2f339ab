#include "language/semantics_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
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
  UnitChain matches(std::string_view field) const {
    if (field.find('-') != std::string_view::npos) return {names_.find(field), nullptr};
    int spelling = spellings_.find(field);
    return {spelling < 0 ? -1 : firstOfSpelling_[spelling], &nextOfSpelling_};
  }

 private:
  const StringIndex& names_;
  StringIndex spellings_;
  std::vector<int> firstOfSpelling_;  // by spelling number
  std::vector<int> nextOfSpelling_;   // by unit; -1 ends a chain
};

// The (from, to) pairs already linked, in an open-addressing table of
// from << 32 | to that never holds more than half its slots.
class LinkedPairs {
 public:
  explicit LinkedPairs(size_t expected)
      : slots_(std::bit_ceil(std::max<size_t>(2 * expected, 16)), kEmpty) {}

  // False when the pair was there already.
  bool insert(int from, int to) {
    const uint64_t pair = static_cast<uint64_t>(from) << 32 | static_cast<uint32_t>(to);
    if (2 * (count_ + 1) > slots_.size()) grow();
    if (!place(slots_, pair)) return false;
    ++count_;
    return true;
  }

 private:
  // Unit numbers are not negative, so no pair has every bit set.
  static constexpr uint64_t kEmpty = ~uint64_t{0};

  static bool place(std::vector<uint64_t>& slots, uint64_t pair) {
    const size_t mask = slots.size() - 1;
    for (size_t slot = (pair * 0x9e3779b97f4a7c15u) >> 32 & mask;; slot = (slot + 1) & mask) {
      if (slots[slot] == pair) return false;
      if (slots[slot] == kEmpty) {
        slots[slot] = pair;
        return true;
      }
    }
  }

  void grow() {
    std::vector<uint64_t> larger(2 * slots_.size(), kEmpty);
    for (uint64_t pair : slots_) {
      if (pair != kEmpty) place(larger, pair);
    }
    slots_ = std::move(larger);
  }

  std::vector<uint64_t> slots_;
  size_t count_ = 0;
};

// Writes `field` into `normalised` with its word part (before its first
// "-") in lower case; the pronunciation after it keeps its case.
void normaliseField(std::string_view field, std::string& normalised) {
  normalised.assign(field);
  for (char& c : normalised) {
    if (c == '-') break;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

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
  LinkedPairs linked(expected);
  DataLines lines(text, "#");
  std::string_view line;
  std::string from;
  std::string to;
  while (lines.next(line)) {
    std::string_view fields[3];
    if (splitFieldsInto(line, fields, 3) != 3)
      lineError("Incorrect number of fields for semantics file entry: %s", line);
    float strength = 0.0f;
    if (!readRealField(fields[2], strength))
      lineError("Error parsing the strength field in semantics file entry: %s", line);
    if (strength < -1.0f || strength > 1.0f)
      lineError("illegal semantics lateral excitation strength in entry: %s", line);

    normaliseField(fields[0], from);
    normaliseField(fields[1], to);
    auto [fromUnit, toUnit] = resolve(index.matches(from), index.matches(to));
    if (fromUnit < 0) lineError("No match for the 'from' field in semantics file entry: %s", line);
    if (toUnit < 0) lineError("No match for the 'to' field in semantics file entry: %s", line);
    if (fromUnit == toUnit)
      throw Error(formatMessage("%s cannot have a lateral link to itself in the Semantics layer",
                                from.c_str()));
    if (!linked.insert(fromUnit, toUnit))
      throw Error(formatMessage(
          "cannot have more than one semantics lateral link between %s and %s", from.c_str(),
          to.c_str()));
    links.push_back({fromUnit, toUnit, strength});
  }
  return links;
}

}  // namespace velm
