#include "language/semantics_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory_resource>
#include <string_view>
#include <unordered_map>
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

// The units each field can name, kept beside the unit list so that a link is
// resolved in constant time with the answers of a scan of the list. A full
// name names one unit; a spelling names a chain of units, ascending, each
// holding the next of the same spelling.
class UnitIndex {
 public:
  UnitIndex(const std::vector<std::string>& unitNames, std::pmr::memory_resource* arena)
      : byName_(arena), firstOfSpelling_(arena), nextOfSpelling_(unitNames.size(), -1) {
    byName_.reserve(unitNames.size());
    firstOfSpelling_.reserve(unitNames.size());
    for (int unit = static_cast<int>(unitNames.size()) - 1; unit >= 0; --unit) {
      std::string_view name = unitNames[unit];
      byName_.emplace(name, unit);
      auto [first, created] = firstOfSpelling_.try_emplace(name.substr(0, name.find('-')), unit);
      if (!created) {
        nextOfSpelling_[unit] = first->second;
        first->second = unit;
      }
    }
  }

  // The units `field` matches, ascending.
  UnitChain matches(std::string_view field) const {
    if (field.find('-') != std::string_view::npos) {
      auto found = byName_.find(field);
      return {found == byName_.end() ? -1 : found->second, nullptr};
    }
    auto found = firstOfSpelling_.find(field);
    return {found == firstOfSpelling_.end() ? -1 : found->second, &nextOfSpelling_};
  }

 private:
  std::pmr::unordered_map<std::string_view, int> byName_;
  std::pmr::unordered_map<std::string_view, int> firstOfSpelling_;
  std::vector<int> nextOfSpelling_;  // -1 ends a chain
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

[[noreturn]] void lineError(const char* format, const std::string& line) {
  throw Error(formatMessage(format, line.c_str()));
}

}  // namespace

std::vector<SemanticLink> readSemanticsFile(const std::string& path,
                                            const std::vector<std::string>& unitNames) {
  std::ifstream in(path);
  if (!in)
    throw Error(formatMessage("Cannot read lexical data file '%s': %s", path.c_str(),
                              std::strerror(errno)));
  // The tables live as long as the read and are dropped whole, so their
  // nodes come from one arena.
  std::pmr::monotonic_buffer_resource arena;
  UnitIndex index(unitNames, &arena);
  std::vector<SemanticLink> links;
  std::pmr::unordered_set<uint64_t> linked(&arena);  // from unit in the high half, to unit in the low
  std::string line;
  std::vector<std::string_view> fields;
  std::string from;
  std::string to;
  while (readDataLine(in, line, "#")) {
    splitFieldViews(line, fields);
    if (fields.size() != 3) lineError("Incorrect number of fields for semantics file entry: %s", line);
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
    uint64_t pair = static_cast<uint64_t>(fromUnit) << 32 | static_cast<uint32_t>(toUnit);
    if (!linked.insert(pair).second)
      throw Error(formatMessage(
          "cannot have more than one semantics lateral link between %s and %s", from.c_str(),
          to.c_str()));
    links.push_back({fromUnit, toUnit, strength});
  }
  return links;
}

}  // namespace velm
