#include "language/semantics_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "common/data_line.h"
#include "common/error.h"
#include "common/fields.h"
#include "common/format.h"
#include "language/real_field.h"

namespace velm {

namespace {

// The units each field can name, kept beside the unit list so that a link is
// resolved in logarithmic time with the answers of a scan of the list: two
// sorted tables of (key, unit), one keyed by full name, one by spelling.
class UnitIndex {
 public:
  explicit UnitIndex(const std::vector<std::string>& unitNames) {
    for (int unit = 0; unit < static_cast<int>(unitNames.size()); ++unit) {
      std::string_view name = unitNames[unit];
      byName_.emplace_back(name, unit);
      bySpelling_.emplace_back(name.substr(0, name.find('-')), unit);
    }
    std::sort(byName_.begin(), byName_.end());
    std::sort(bySpelling_.begin(), bySpelling_.end());
  }

  // The units `field` matches, ascending.
  std::vector<int> matches(std::string_view field) const {
    const Table& table = field.find('-') == std::string_view::npos ? bySpelling_ : byName_;
    auto first = std::lower_bound(table.begin(), table.end(), Key(field, -1));
    std::vector<int> units;
    for (auto at = first; at != table.end() && at->first == field; ++at) units.push_back(at->second);
    return units;
  }

 private:
  using Key = std::pair<std::string_view, int>;
  using Table = std::vector<Key>;
  Table byName_;
  Table bySpelling_;
};

// The word part of a field (before its first "-") in lower case; the
// pronunciation after it keeps its case.
std::string normaliseField(std::string field) {
  size_t end = std::min(field.find('-'), field.size());
  for (size_t i = 0; i < end; ++i)
    field[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(field[i])));
  return field;
}

// The unit a scan in unit order leaves for a field matching `units`, when
// the scan stops at unit `stop`: the last match not after `stop`, or -1.
int lastMatchUpTo(const std::vector<int>& units, int stop) {
  auto after = std::upper_bound(units.begin(), units.end(), stop);
  return after == units.begin() ? -1 : *(after - 1);
}

// Resolves both fields as the scan would: it stops at the first unit where
// both have matched, which is the later of their first matches.
std::pair<int, int> resolve(const std::vector<int>& fromUnits, const std::vector<int>& toUnits) {
  int stop = !fromUnits.empty() && !toUnits.empty()
                 ? std::max(fromUnits.front(), toUnits.front())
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
  UnitIndex index(unitNames);
  std::vector<SemanticLink> links;
  std::set<std::pair<int, int>> linked;
  std::string line;
  while (readDataLine(in, line, "#")) {
    std::vector<std::string> fields = splitFields(line, kFieldSeparators);
    if (fields.size() != 3) lineError("Incorrect number of fields for semantics file entry: %s", line);
    float strength = 0.0f;
    if (!readRealField(fields[2], strength))
      lineError("Error parsing the strength field in semantics file entry: %s", line);
    if (strength < -1.0f || strength > 1.0f)
      lineError("illegal semantics lateral excitation strength in entry: %s", line);

    std::string from = normaliseField(fields[0]);
    std::string to = normaliseField(fields[1]);
    auto [fromUnit, toUnit] = resolve(index.matches(from), index.matches(to));
    if (fromUnit < 0) lineError("No match for the 'from' field in semantics file entry: %s", line);
    if (toUnit < 0) lineError("No match for the 'to' field in semantics file entry: %s", line);
    if (fromUnit == toUnit)
      throw Error(formatMessage("%s cannot have a lateral link to itself in the Semantics layer",
                                from.c_str()));
    if (!linked.emplace(fromUnit, toUnit).second)
      throw Error(formatMessage(
          "cannot have more than one semantics lateral link between %s and %s", from.c_str(),
          to.c_str()));
    links.push_back({fromUnit, toUnit, strength});
  }
  return links;
}

}  // namespace velm
