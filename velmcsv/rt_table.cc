#include "velmcsv/rt_table.h"

#include <optional>
#include <string>
#include <vector>

#include "analysis/excerpt.h"
#include "velmcsv/stepping_columns.h"
#include "velmcsv/text_fields.h"

namespace velmcsv {
namespace {

// The columns before the stepped parameters, in order.
enum Column {
  kStimulus, kStimulusClass, kPronunciation, kPronunciationClass, kCycles, kNaming,
  kCorrectness, kTarget, kMatching, kTargetLength, kMismatching, kMilliseconds, kLabels,
  kColumnCount
};

const std::vector<std::string> kColumnNames = {
    "stimulus", "stimulus_class", "pronunciation", "pronunciation_class", "cycles",
    "naming", "correctness", "target", "matching", "target_length", "mismatching",
    "milliseconds", "labels"};

bool isOneOf(const std::string& word, const char* first, const char* second,
             const char* third = nullptr) {
  return word == first || word == second || (third != nullptr && word == third);
}

bool isPlain(const std::vector<std::string>& f) {
  return f.size() >= 5 && isWholeNumber(f[2]) && isOneOf(f[3], "NAMED", "LOWAC") &&
         isOneOf(f[4], "CORRECT", "WRONG");
}

bool isExtended(const std::vector<std::string>& f) {
  return f.size() >= 11 && isOneOf(f[1], "HETEROPHONIC", "WORD", "NONWORD") &&
         isOneOf(f[3], "PWORD", "PNONWORD") && isWholeNumber(f[4]) &&
         isOneOf(f[5], "NAMED", "LOWAC") && isOneOf(f[6], "CORRECT", "WRONG") &&
         isWholeNumber(f[8]) && isWholeNumber(f[9]) && isWholeNumber(f[10]);
}

// After the fixed fields: an optional "(~Nms)", then the labels.
void readTail(const std::vector<std::string>& f, size_t first, std::vector<std::string>& row) {
  if (first < f.size() && f[first].size() > 4 && f[first].rfind("(~", 0) == 0 &&
      f[first].compare(f[first].size() - 3, 3, "ms)") == 0) {
    std::string number = f[first].substr(2, f[first].size() - 5);
    if (isWholeNumber(number)) {
      row[kMilliseconds] = number;
      ++first;
    }
  }
  for (size_t i = first; i < f.size(); ++i) {
    if (!row[kLabels].empty()) row[kLabels] += ' ';
    row[kLabels] += f[i];
  }
}

std::optional<std::vector<std::string>> resultRow(const std::string& line) {
  std::vector<std::string> f = splitAtSpaces(line);
  std::vector<std::string> row(kColumnCount);
  if (isPlain(f)) {
    row[kStimulus] = f[0];
    row[kPronunciation] = f[1];
    row[kCycles] = f[2];
    row[kNaming] = f[3];
    row[kCorrectness] = f[4];
    readTail(f, 5, row);
  } else if (isExtended(f)) {
    for (int column = kStimulus; column <= kMismatching; ++column) row[column] = f[column];
    readTail(f, 11, row);
  } else {
    return std::nullopt;
  }
  return row;
}

std::string commentText(const std::string& line) {
  return line.rfind("; ", 0) == 0 ? line.substr(2) : line.substr(1);
}

}  // namespace

void writeRTTable(analysis::LineInput& input, CsvWriter& out) {
  SteppingColumns stepping;
  SteppingValues current;
  std::vector<std::pair<std::vector<std::string>, SteppingValues>> results;
  std::string previousComment;
  for (std::string line; input.next(line);) {
    if (analysis::isComment(line)) {
      std::string text = commentText(line);
      if (auto values = readSteppingLabel(previousComment, text)) {
        stepping.add(previousComment);
        current = *values;
      }
      previousComment = text;
      continue;
    }
    previousComment.clear();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::optional<std::vector<std::string>> row = resultRow(line);
    if (!row) input.fail("not a result line of a reaction-time file: " + analysis::excerpt(line));
    results.emplace_back(std::move(*row), current);
  }
  std::vector<std::string> header = kColumnNames;
  header.insert(header.end(), stepping.names().begin(), stepping.names().end());
  out.writeRow(header);
  for (auto& [row, values] : results) {
    std::vector<std::string> cells = stepping.cells(values);
    row.insert(row.end(), cells.begin(), cells.end());
    out.writeRow(row);
  }
}

}  // namespace velmcsv
