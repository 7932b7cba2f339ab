/*
 * Turns an activation-level file into CSV rows of file, stimulus, cycle, layer, position, unit and
 * value. writeActivationRows pulls one data line at a time, activationRow splits and checks it,
 * and addPresented collects the stimulus from the visual-feature lines on the way. The stimulus is
 * carried from line to line, so a value row gets the one spelled by the visual-feature lines read
 * before it, and the order of the input matters.
 */
#include "velmcsv/activation_table.h"

#include <string>
#include <vector>

#include "analysis/excerpt.h"
#include "velmcsv/text_fields.h"

namespace velmcsv {
namespace {

bool isTotalTag(const std::string& tag) {
  for (const char* total : {"TL", "TO", "TSEM", "TP", "TGPC", "TGPCR", "TPh"}) {
    if (tag == total) return true;
  }
  return false;
}

// "L3" gives layer "L" and position "3"; GPCR is tested before GPC.
bool positionalTag(const std::string& tag, std::string& layer, std::string& position) {
  for (const char* prefix : {"GPCR", "GPC", "L", "P"}) {
    position = digitsAfter(tag, prefix);
    if (!position.empty()) {
      layer = prefix;
      return true;
    }
  }
  return false;
}

// Expects at least two fields and an empty `row`, both of which activationRow ensures. True with
// `row` still empty means a valid line that carries no value, as for the rule route's trace and
// the visual features.
bool cycleLineRow(const std::string& cycle, const std::vector<std::string>& fields,
                  std::vector<std::string>& row) {
  const std::string& tag = fields[1];
  if (tag == "GPCRoute") return true;
  if (!digitsAfter(tag, "VF").empty()) {
    return fields.size() == 4 && fields[2].find_first_not_of("01") == std::string::npos;
  }
  if (fields.size() < 4 || !isRealNumber(fields[2])) return false;
  if (tag == "Orth" || tag == "SEM" || tag == "Phon") {
    // Units with blanks in them were split apart, so they are joined again with one blank: "Cycle3
    // SEM 0.5 a b" gives 3, SEM, no position, "a b", 0.5.
    std::string text = fields[3];
    for (size_t i = 4; i < fields.size(); ++i) text += ' ' + fields[i];
    row = {cycle, tag, "", text, fields[2]};
    return true;
  }
  std::string layer, position;
  if (fields.size() != 4 || fields[3].size() != 1 || !positionalTag(tag, layer, position)) {
    return false;
  }
  row = {cycle, layer, position, fields[3], fields[2]};
  return true;
}

// Adds what a visual-feature line presents to `presented`, which position 0
// starts anew; false for any other line.
bool addPresented(const std::string& line, std::string& presented) {
  std::vector<std::string> fields = splitAtSpaces(line);
  if (fields.size() != 4 || digitsAfter(fields[0], "Cycle").empty()) return false;
  std::string position = digitsAfter(fields[1], "VF");
  if (position.empty()) return false;
  if (position == "0") presented.clear();
  presented += fields[3];
  return true;
}

}  // namespace

bool activationRow(const std::string& line, std::vector<std::string>& row) {
  row.clear();
  std::vector<std::string> fields = splitAtSpaces(line);
  if (std::string cycle = digitsAfter(fields[0], "Cycle"); !cycle.empty() && fields.size() >= 2) {
    return cycleLineRow(cycle, fields, row);
  }
  // Totals name the tag first and the cycle second, the reverse of the other lines: "TL Cycle12
  // 0.5" gives 12, TL, two empty cells and 0.5.
  if (fields.size() != 3 || !isTotalTag(fields[0]) || !isRealNumber(fields[2])) return false;
  std::string cycle = digitsAfter(fields[1], "Cycle");
  if (cycle.empty()) return false;
  row = {cycle, fields[0], "", "", fields[2]};
  return true;
}

const std::vector<std::string>& activationColumns() {
  // The order must match the rows: file and stimulus from writeActivationRows, then the five cells
  // that activationRow fills.
  static const std::vector<std::string> columns = {"file", "stimulus", "cycle",     "layer",
                                                    "position", "unit",  "activation"};
  return columns;
}

void writeActivationRows(analysis::LineInput& input, const std::string& file,
                         analysis::CsvWriter& out) {
  // The stimulus as the visual-feature lines of the current cycle spell it,
  // one character per position, without the blanks that pad it.
  std::string presented, stimulus;
  std::vector<std::string> row;
  for (std::string line; input.nextData(line);) {
    if (!activationRow(line, row)) {
      input.fail("not a line of an activation-level file: " + analysis::excerpt(line));
    }
    if (addPresented(line, presented)) {
      // Only trailing blanks go: in "cat+++" the last other character is at 2, so three are kept.
      // If all are "+", npos + 1 wraps to 0 and the stimulus is empty.
      stimulus = presented.substr(0, presented.find_last_not_of('+') + 1);
    }
    // Visual-feature lines end here, after they have updated the stimulus.
    if (row.empty()) continue;
    row.insert(row.begin(), {file, stimulus});
    out.writeRow(row);
  }
}

}  // namespace velmcsv
