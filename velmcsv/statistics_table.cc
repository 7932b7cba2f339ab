/*
 * Flattens the tables of a statistics file into rows of one cell each. read() tells from the first
 * line of a block what follows, and the handler it calls consumes the rest of that block, so the
 * loop next meets the start of another. The handlers share the current summary's number and
 * stepped values, whether its results table has closed it, and whether the overall table is being
 * read; add() labels the rows from this state. table() must come after read(), because parameters
 * first named late in the file add columns to the earlier rows too.
 */
#include "velmcsv/statistics_table.h"

#include <string>
#include <vector>

#include "analysis/excerpt.h"
#include "velmcsv/stepping_columns.h"
#include "velmcsv/text_fields.h"

namespace velmcsv {
namespace {

// Serves both as the heading that identifies a class table and as the groups of its cells, so the
// order must be that of the file.
const std::vector<std::string> kClassColumns = {"words",   "heterophonic", "not-hetphonic",
                                                "nonwords", "pwords",       "pnonwords"};
// Cells are matched to these names by position, left to right under a heading that reads Named
// Lowac Total twice.
const std::vector<std::string> kResultColumns = {"CORRECT Named", "CORRECT Lowac",
                                                 "CORRECT Total", "WRONG Named",
                                                 "WRONG Lowac",   "WRONG Total"};

// The rows of the category and class tables: the text that begins the line
// and the statistic it gives.
struct RowLabel {
  const char* prefix;
  const char* statistic;
};
// The order counts: lines are read in sequence, and each must begin with the prefix at its place.
// A class table gives 5 x 6 = 30 rows.
constexpr RowLabel kGroupRows[] = {{"Correct:", "Correct"},
                                   {"C-Lowacs:", "C-Lowacs"},
                                   {"Errors:", "Errors"},
                                   {"Mean (C):", "Mean (C)"},
                                   {"StdDev (C):", "StdDev (C)"}};
constexpr RowLabel kResultRows[] = {{"Count:", "Count"}, {"Mean:", "Mean"}, {"StdDev:", "StdDev"}};

// Keeps the stepped values as a map and not as finished cells, since the full set of columns is
// known only once the file has been read.
struct Row {
  std::string summary;
  SteppingValues stepping;
  std::string table, group, statistic, value;
};

class StatisticsReader {
 public:
  explicit StatisticsReader(analysis::LineInput& input) : input_(input) {}

  void read() {
    for (std::string line; input_.nextData(line);) {
      std::vector<std::string> words = splitWords(line);
      if (words == std::vector<std::string>{"Overall:"}) {
        overall_ = true;
      } else if (words.front() == "Category:") {
        // A heading without labels gives no groups: its five lines must then hold no cells, and no
        // row is added.
        readGroupTable("category", {words.begin() + 1, words.end()});
      } else if (words == kClassColumns) {
        readGroupTable("class", kClassColumns);
      } else if (words == std::vector<std::string>{"CORRECT", "WRONG"}) {
        readResultTable();
      } else {
        readSteppingLabel(line);
      }
    }
  }

  Table table() const {
    Table table;
    table.columns = {"summary"};
    table.columns.insert(table.columns.end(), stepping_.names().begin(), stepping_.names().end());
    table.columns.insert(table.columns.end(), {"table", "group", "statistic", "value"});
    for (const Row& row : rows_) {
      std::vector<std::string> cells = {row.summary};
      std::vector<std::string> stepped = stepping_.cells(row.stepping);
      cells.insert(cells.end(), stepped.begin(), stepped.end());
      cells.insert(cells.end(), {row.table, row.group, row.statistic, row.value});
      table.rows.push_back(std::move(cells));
    }
    return table;
  }

 private:
  std::string nextLine(const char* what) {
    std::string line;
    if (!input_.nextData(line)) input_.fail(std::string("the file ends before ") + what);
    return line;
  }

  // The cells after `prefix`; "-" stands for no value.
  std::vector<std::string> cellsAfter(const std::string& line, const std::string& prefix,
                                      size_t count) {
    // rfind from position 0 tests just the start of the line. The raw text is compared, not its
    // words, because prefixes such as "Mean (C):" contain a space.
    if (line.rfind(prefix, 0) != 0) input_.fail("expected a line beginning \"" + prefix + "\"");
    std::vector<std::string> cells = splitWords(std::string_view(line).substr(prefix.size()));
    if (cells.size() != count) {
      input_.fail("expected " + std::to_string(count) + " numbers after \"" + prefix + "\"");
    }
    for (std::string& cell : cells) {
      // Tested before isRealNumber, which refuses a lone "-".
      if (cell == "-") {
        cell.clear();
      } else if (!isRealNumber(cell)) {
        input_.fail("not a number: " + analysis::excerpt(cell));
      }
    }
    return cells;
  }

  // A table that starts after the results table of a summary starts the
  // next summary (one without a stepping label).
  void startTable() {
    if (overall_) return;
    // With category, results, category, the first table opens summary 1, the results table closes
    // it and the second category table opens summary 2. The empty values drop those of an earlier
    // label.
    if (summaryClosed_ || summary_ == 0) startSummary({});
  }

  void startSummary(const SteppingValues& values) {
    ++summary_;
    summaryClosed_ = false;
    current_ = values;
  }

  void add(const std::string& table, const std::string& group, const std::string& statistic,
           const std::string& value) {
    if (overall_) {
      rows_.push_back(Row{"", {}, table, group, statistic, value});
    } else {
      rows_.push_back(Row{std::to_string(summary_), current_, table, group, statistic, value});
    }
  }

  void readGroupTable(const std::string& table, const std::vector<std::string>& groups) {
    startTable();
    for (const RowLabel& label : kGroupRows) {
      std::vector<std::string> cells =
          cellsAfter(nextLine("the end of a table"), label.prefix, groups.size());
      for (size_t i = 0; i < groups.size(); ++i) add(table, groups[i], label.statistic, cells[i]);
    }
  }

  // Adds 3 x 6 cells and the three numbers of the total line, 21 rows.
  void readResultTable() {
    startTable();
    std::string table = overall_ ? "overall" : "results";
    std::vector<std::string> heading = splitWords(nextLine("the end of a table"));
    if (heading != std::vector<std::string>{"Named", "Lowac", "Total", "Named", "Lowac", "Total"}) {
      input_.fail("expected the column headings Named Lowac Total");
    }
    for (const RowLabel& label : kResultRows) {
      std::vector<std::string> cells =
          cellsAfter(nextLine("the end of a table"), label.prefix, kResultColumns.size());
      for (size_t i = 0; i < cells.size(); ++i) {
        add(table, kResultColumns[i], label.statistic, cells[i]);
      }
    }
    std::vector<std::string> total = splitWords(nextLine("the Total Count line"));
    // The line splits into seven words with the numbers at 2, 4 and 6; the size test comes first
    // to keep these indexes in range.
    if (total.size() != 7 || total[0] != "Total" || total[1] != "Count:" || total[3] != "Mean:" ||
        total[5] != "StdDev:" || !isRealNumber(total[2]) || !isRealNumber(total[4]) ||
        !isRealNumber(total[6])) {
      input_.fail("expected \"Total Count: N Mean: M StdDev: S\"");
    }
    add(table, "all", "Count", total[2]);
    add(table, "all", "Mean", total[4]);
    add(table, "all", "StdDev", total[6]);
    summaryClosed_ = true;
    // Cleared after the last add(), which still reads it; tables that follow belong to summaries
    // again.
    overall_ = false;
  }

  // Any other line must be the first of a stepping label.
  void readSteppingLabel(const std::string& names) {
    // Taken before nextLine moves the input on, so that a failure names the first of the two
    // lines.
    int namesLine = input_.lineNumber();
    std::string values = nextLine("the values of the stepped parameters");
    std::optional<SteppingValues> label = velmcsv::readSteppingLabel(names, values);
    if (!label) {
      input_.failAt(namesLine, "not a line of a statistics table: " + analysis::excerpt(names));
    }
    stepping_.add(names);
    // Opens the summary at once; the tables after the label join it, as it is not yet closed.
    startSummary(*label);
  }

  analysis::LineInput& input_;
  SteppingColumns stepping_;
  SteppingValues current_;
  std::vector<Row> rows_;
  int summary_ = 0;
  bool summaryClosed_ = false;
  bool overall_ = false;
};

}  // namespace

Table readStatisticsTable(analysis::LineInput& input) {
  StatisticsReader reader(input);
  reader.read();
  return reader.table();
}

}  // namespace velmcsv
