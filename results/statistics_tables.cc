/*
 * Lays out tallies as fixed-width text tables. The category and class tables share one row
 * builder, which takes a list of columns, while the CORRECT/WRONG table has its own layout and a
 * closing line over all results. Alignment rests on each heading and the cells below it using the
 * same width, with one space before each cell.
 */
#include "results/statistics_tables.h"

#include <vector>

#include "common/format.h"

namespace velm {

namespace {

// Every row label is 11 characters, so the cells line up under the headings.
constexpr const char* kCorrectRow = "Correct:   ";
// The newline in front ends the row before, since the cells themselves add none.
constexpr const char* kLowacRow = "\nC-Lowacs:  ";
constexpr const char* kErrorsRow = "\nErrors:    ";
constexpr const char* kMeanRow = "\nMean (C):  ";
constexpr const char* kDeviationRow = "\nStdDev (C):";

// The space stands outside the width, so a number too long for its column still stays apart from
// its neighbour. Width 8 and count 42 give nine characters.
std::string countCell(int width, int64_t count) {
  return formatMessage(" %*lld", width, static_cast<long long>(count));
}

std::string meanCell(int width, const CycleSummary& summary) {
  // An empty summary has no mean, so a dash fills the cell at the same width.
  if (summary.count == 0) return formatMessage(" %*s", width, "-");
  return formatMessage(" %*.3f", width, summary.mean());
}

std::string deviationCell(int width, const CycleSummary& summary) {
  if (summary.count == 0) return formatMessage(" %*s", width, "-");
  return formatMessage(" %*.3f", width, static_cast<double>(summary.deviation()));
}

// A column of the category or class table: its width and its tally.
struct Column {
  int width;
  // Not owned: the tally must outlive the column list.
  const ResultTally* tally;
};

// The five rows shared by the category and the class table, then the blank
// line that ends the table.
std::string correctNamedRows(const std::vector<Column>& columns) {
  std::string text = kCorrectRow;
  for (const Column& c : columns) text += countCell(c.width, c.tally->correctNamed.count);
  text += kLowacRow;
  for (const Column& c : columns) text += countCell(c.width, c.tally->correctLowac.count);
  text += kErrorsRow;
  for (const Column& c : columns) text += countCell(c.width, c.tally->wrong.count);
  text += kMeanRow;
  // Mean and deviation cover correct named results only; lowacs and errors are just counted.
  for (const Column& c : columns) text += meanCell(c.width, c.tally->correctNamed);
  text += kDeviationRow;
  for (const Column& c : columns) text += deviationCell(c.width, c.tally->correctNamed);
  text += "\n\n";
  return text;
}

int categoryWidth(const std::string& label) {
  // Short labels get width 8 to leave room for numbers; a label of 10 characters gets 10, so the
  // heading is never wider than its cells.
  return label.size() <= 7 ? 8 : static_cast<int>(label.size());
}

}  // namespace

std::string correctWrongTable(const ResultTally& t) {
  std::string text =
      "                   CORRECT                        WRONG\n"
      "           Named    Lowac    Total       Named    Lowac    Total\n";
  // Each `*` takes its width from the argument before the value, hence the pairs of 8 and a count.
  text += formatMessage("Count:  %*lld %*lld %*lld    %*lld %*lld %*lld\n",
                        8, static_cast<long long>(t.correctNamed.count),
                        8, static_cast<long long>(t.correctLowac.count),
                        8, static_cast<long long>(t.correct.count),
                        8, static_cast<long long>(t.wrongNamed.count),
                        8, static_cast<long long>(t.wrongLowac.count),
                        8, static_cast<long long>(t.wrong.count));
  // Seven characters, because the cell brings its own space; together they match the eight of
  // "Count:  ". The three spaces between the halves work the same way against the four in the
  // count row.
  text += "Mean:  ";
  text += meanCell(8, t.correctNamed) + meanCell(8, t.correctLowac) + meanCell(8, t.correct);
  text += "   ";
  text += meanCell(8, t.wrongNamed) + meanCell(8, t.wrongLowac) + meanCell(8, t.wrong);
  text += "\nStdDev:";
  text += deviationCell(8, t.correctNamed) + deviationCell(8, t.correctLowac) +
          deviationCell(8, t.correct);
  text += "   ";
  text += deviationCell(8, t.wrongNamed) + deviationCell(8, t.wrongLowac) +
          deviationCell(8, t.wrong);

  // The totals are added and the mean is taken afterwards, because averaging the two means would
  // ignore how many results each has. One correct result with sum 10 and three wrong with sum 90
  // give 100 / 4 = 25, not the 20 between 10 and 30.
  int64_t count = t.correct.count + t.wrong.count;
  int64_t sum = t.correct.sum + t.wrong.sum;
  int64_t squares = t.correct.squares + t.wrong.squares;
  // With no result at all the mean is shown as 0 rather than 0/0.
  float mean = count == 0 ? 0.0f : static_cast<float>(sum) / static_cast<float>(count);
  text += formatMessage("\nTotal Count: %lld Mean: %.3f StdDev: %.3f\n",
                        static_cast<long long>(count), static_cast<double>(mean),
                        static_cast<double>(standardDeviation(count, sum, squares)));
  return text;
}

std::string categoryTable(const std::map<std::string, ResultTally>& categories) {
  // Without categories not even the heading is printed.
  if (categories.empty()) return std::string();
  std::vector<Column> columns;
  std::string text = "Category:  ";
  // The map yields labels in sorted order, and headings and columns are built in the same pass, so
  // they agree.
  for (const auto& [label, tally] : categories) {
    int width = categoryWidth(label);
    text += formatMessage(" %*s", width, label.c_str());
    // Points at the tally inside the map, which stays unchanged while the rows are built.
    columns.push_back({width, &tally});
  }
  text += "\n";
  return text + correctNamedRows(columns);
}

std::string classTable(const ClassTallies& classes) {
  std::string text =
      "               words heterophonic not-hetphonic nonwords   pwords pnonwords\n";
  // The widths follow the heading above: 12 and 13 are the lengths of "heterophonic" and
  // "not-hetphonic", and 9 that of "pnonwords". Renaming a heading means changing its width here
  // too.
  return text + correctNamedRows({{8, &classes.words},
                                  {12, &classes.heterophonicWords},
                                  {13, &classes.otherWords},
                                  {8, &classes.nonwords},
                                  {8, &classes.pwords},
                                  {9, &classes.pnonwords}});
}

}  // namespace velm
