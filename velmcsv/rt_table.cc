/*
 * Reads a reaction-time file into a Table with one row per result line. Comments supply the
 * context: readRTTable remembers the seed, the batch line and the stepped values, and attaches
 * them to the results that follow or, for the seed, to all rows. Rows are held back until the end
 * of the input, because the number of label and stepping columns is known only then.
 */
#include "velmcsv/rt_table.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/excerpt.h"
#include "velmcsv/stepping_columns.h"
#include "velmcsv/text_fields.h"

namespace velmcsv {
namespace {

// The columns of the result line, in order; the labels follow them.
enum Column {
  // The values index Result::cells and, up to kMismatching, the fields of an extended line.
  // kColumnNames must keep the same order.
  kStimulus, kStimulusClass, kPronunciation, kPronunciationClass, kCycles, kNaming,
  kCorrectness, kTarget, kMatching, kTargetLength, kMismatching, kMilliseconds, kColumnCount
};

const std::vector<std::string> kColumnNames = {
    "stimulus", "stimulus_class", "pronunciation", "pronunciation_class", "cycles",
    "naming", "correctness", "target", "matching", "target_length", "mismatching",
    "milliseconds"};

// One result line: its cells and its category labels.
struct Result {
  // Starts as twelve empty cells; those that a plain line does not report stay empty.
  std::vector<std::string> cells = std::vector<std::string>(kColumnCount);
  std::vector<std::string> labels;
};

bool isOneOf(const std::string& word, const char* first, const char* second,
             const char* third = nullptr) {
  return word == first || word == second || (third != nullptr && word == third);
}

// No line fits both forms: the fourth field is NAMED or LOWAC here, but PWORD or PNONWORD in the
// extended form.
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
void readTail(const std::vector<std::string>& f, size_t first, Result& result) {
  // The size test keeps the subtractions below from wrapping. "(~350ms)" has 8 characters, so 3
  // are taken from index 2: "350". Without a whole number inside, the word stays and becomes a
  // label.
  if (first < f.size() && f[first].size() > 4 && f[first].rfind("(~", 0) == 0 &&
      f[first].compare(f[first].size() - 3, 3, "ms)") == 0) {
    std::string number = f[first].substr(2, f[first].size() - 5);
    if (isWholeNumber(number)) {
      result.cells[kMilliseconds] = number;
      ++first;
    }
  }
  for (size_t i = first; i < f.size(); ++i) {
    if (!f[i].empty()) result.labels.push_back(f[i]);
  }
}

std::optional<Result> resultOf(const std::string& line) {
  std::vector<std::string> f = splitAtSpaces(line);
  Result result;
  std::vector<std::string>& row = result.cells;
  if (isPlain(f)) {
    row[kStimulus] = f[0];
    row[kPronunciation] = f[1];
    row[kCycles] = f[2];
    row[kNaming] = f[3];
    row[kCorrectness] = f[4];
    readTail(f, 5, result);
  } else if (isExtended(f)) {
    // The first eleven fields stand in the order of Column and are copied by index; milliseconds
    // are left to readTail.
    for (int column = kStimulus; column <= kMismatching; ++column) row[column] = f[column];
    readTail(f, 11, result);
  } else {
    return std::nullopt;
  }
  return result;
}

// The number of "Batch line N" or the seed of "Random seed: S"; empty when
// the comment is neither.
std::string batchLineOf(const std::string& comment) {
  return digitsAfter(comment, "Batch line ");
}

std::string seedOf(const std::string& comment) {
  const std::string prefix = "Random seed: ";
  return comment.rfind(prefix, 0) == 0 ? comment.substr(prefix.size()) : std::string();
}

std::string commentText(const std::string& line) {
  return line.rfind("; ", 0) == 0 ? line.substr(2) : line.substr(1);
}

}  // namespace

Table readRTTable(analysis::LineInput& input) {
  SteppingColumns stepping;
  SteppingValues current;
  struct Row {
    std::string batchLine;
    Result result;
    SteppingValues stepping;
  };
  std::vector<Row> rows;
  std::string seed, batchLine, previousComment;
  size_t labelColumns = 0;
  for (std::string line; input.next(line);) {
    if (analysis::isComment(line)) {
      std::string text = commentText(line);
      // A stepping label takes two comments in direct succession, the first naming the parameters
      // and the second giving the values. The values hold for all results up to the next such
      // pair.
      if (auto values = readSteppingLabel(previousComment, text)) {
        stepping.add(previousComment);
        current = *values;
      }
      // The first seed found wins and is used for every row, even for results that stand before
      // it.
      if (seed.empty()) seed = seedOf(text);
      if (std::string number = batchLineOf(text); !number.empty()) batchLine = number;
      previousComment = text;
      continue;
    }
    // Any line that is no comment, even a blank one, breaks the pair of a stepping label.
    previousComment.clear();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::optional<Result> result = resultOf(line);
    if (!result) {
      input.fail("not a result line of a reaction-time file: " + analysis::excerpt(line));
    }
    labelColumns = std::max(labelColumns, result->labels.size());
    rows.push_back(Row{batchLine, std::move(*result), current});
    // A batch line number belongs to one result only; the next has an empty cell unless a comment
    // gives it its own.
    batchLine.clear();
  }
  Table table;
  table.columns = {"line", "seed"};
  table.columns.insert(table.columns.end(), kColumnNames.begin(), kColumnNames.end());
  for (size_t i = 1; i <= labelColumns; ++i) table.columns.push_back("label" + std::to_string(i));
  table.columns.insert(table.columns.end(), stepping.names().begin(), stepping.names().end());
  for (Row& row : rows) {
    std::vector<std::string> cells = {row.batchLine, seed};
    cells.insert(cells.end(), row.result.cells.begin(), row.result.cells.end());
    // Pads with empty cells to the common width: one label "a" with three label columns becomes
    // "a", "", "".
    row.result.labels.resize(labelColumns);
    cells.insert(cells.end(), row.result.labels.begin(), row.result.labels.end());
    // Converted only now, when all stepping columns of the file have been added.
    std::vector<std::string> stepped = stepping.cells(row.stepping);
    cells.insert(cells.end(), stepped.begin(), stepped.end());
    table.rows.push_back(std::move(cells));
  }
  return table;
}

}  // namespace velmcsv
