// velmcsv's tables, field by field: activation-level, reaction-time and
// statistics files into CSV rows, RFC 4180 quoting, and the faults a reader
// must name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/csv_writer.h"
#include "analysis/line_input.h"
#include "velmcsv/activation_table.h"
#include "velmcsv/error.h"
#include "velmcsv/rt_table.h"
#include "velmcsv/statistics_table.h"
#include "velmcsv/table_stack.h"

namespace velmcsv {
namespace {

using analysis::CsvWriter;

using Table = std::vector<std::vector<std::string>>;

// Reads CSV as RFC 4180 defines it: quoted fields may hold commas, quotes
// (doubled) and line breaks.
Table parseCsv(const std::string& text) {
  // One open, empty row is there from the start, and each line end opens the next. For "a,b\n" the
  // loop leaves {a, b} and an empty row, which pop_back removes at the end.
  Table rows(1);
  std::string field;
  bool quoted = false, wasQuoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      // This test has to come before the one for a closing quote: a quote directly followed by
      // another is one literal quote. The extra ++i skips the second of the pair, so "a""b" in
      // quotes reads as a"b.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        // Inside quotes a comma or line break is data, which is why the quoted state is handled
        // before the separators are looked at.
        field += c;
      }
    } else if (c == '"') {
      // A quote may open a field only before any other character of it, so a"b is reported. EXPECT
      // lets the parse go on, and the test still fails.
      EXPECT_TRUE(field.empty() && !wasQuoted) << "a quote inside an unquoted field";
      quoted = wasQuoted = true;
    } else if (c == ',' || c == '\n') {
      // A separator ends a field even when nothing was collected. "a,\n" therefore gives two
      // fields, the second empty, and the empty columns of a row are kept.
      rows.back().push_back(field);
      field.clear();
      wasQuoted = false;
      if (c == '\n') rows.emplace_back();
    } else {
      field += c;
    }
  }
  EXPECT_FALSE(quoted) << "an unterminated quoted field";
  // After a final line end both the open row and the open field are empty. Text such as "a,b"
  // without one leaves a in the row and b in the field, and the check fails.
  EXPECT_TRUE(rows.back().empty() && field.empty()) << "the last record has no line end";
  rows.pop_back();
  return rows;
}

using Converter = void (*)(analysis::LineInput&, CsvWriter&);

// The activation rows of the file "test", under the header.
void writeActivationTable(analysis::LineInput& input, CsvWriter& writer) {
  // The header takes nothing from the input, so it can be written before the first line is read.
  // The rows then go straight to the writer.
  writer.writeRow(activationColumns());
  writeActivationRows(input, "test", writer);
}

// Unlike the activation rows, the file is read into a table before anything is written, because
// its label and parameter columns depend on the contents. The stack writes the header itself, and
// "test" becomes the file column.
void writeRTTable(analysis::LineInput& input, CsvWriter& writer) {
  TableStack stack;
  stack.add("test", readRTTable(input));
  stack.write(writer);
}

// The same route as for reaction times: read the table whole, add it under the name "test", then
// let the stack write header and rows. A fault in the file is thrown before any output.
void writeStatisticsTable(analysis::LineInput& input, CsvWriter& writer) {
  TableStack stack;
  stack.add("test", readStatisticsTable(input));
  stack.write(writer);
}

// Converts `text` after its first (header) line.
Table convert(Converter converter, const std::string& text) {
  std::istringstream in(text);
  analysis::LineInput input(in, "test");
  std::string header;
  input.next(header);
  std::ostringstream out;
  CsvWriter writer(out);
  converter(input, writer);
  for (const auto& row : parseCsv(out.str())) EXPECT_FALSE(row.empty());
  Table table = parseCsv(out.str());
  // Every row must be as wide as the header row. Each test that converts a file gets this check
  // for nothing, including those that look at only a few cells.
  for (const auto& row : table) EXPECT_EQ(row.size(), table.front().size()) << "ragged table";
  return table;
}

std::string fixture(const std::string& name) {
  // Binary mode hands the bytes over as they are, with no translation of line ends. A file that
  // cannot be opened gives an empty string here, so the failure shows up in the test that uses it.
  std::ifstream file(std::string(TEST_DATA_DIR) + "/csv/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Returns the message so that a test can compare it whole, file name and line number included.
// Input that converts without a fault gives "no error", which then appears in the failed
// comparison. Exceptions other than Error pass through and fail the test.
std::string errorOf(Converter converter, const std::string& text) {
  try {
    convert(converter, text);
  } catch (const Error& error) {
    return error.what();
  }
  return "no error";
}

TEST(VelmcsvWriter, QuotesExactlyTheFieldsThatNeedIt) {
  std::ostringstream out;
  CsvWriter writer(out);
  // The comma, the quote, the line feed and the carriage return each force quoting. The plain
  // word, the empty field and the field with outer spaces must stay bare.
  writer.writeRow({"plain", "", "a,b", "say \"hi\"", "two\nlines", "cr\r", " spaced "});
  EXPECT_EQ(out.str(), "plain,,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\", spaced \n");
  // Reading the row back shows that quoting loses nothing: the doubled quotes become single again,
  // and the line break inside a field does not start a new row.
  EXPECT_EQ(parseCsv(out.str()).at(0),
            (std::vector<std::string>{"plain", "", "a,b", "say \"hi\"", "two\nlines", "cr\r",
                                      " spaced "}));
}

// Units of a positional layer fill the position column: L0 becomes layer L, position 0. Lexical
// units such as Orth leave it empty, and totals such as TL leave both position and unit empty.
// Activations stay the text of the file, so 0.090000 keeps its zeros.
TEST(VelmcsvActivations, OneRowPerReportedValueWithTotalsAsLayersAndTheStimulus) {
  Table table = convert(writeActivationTable, fixture("separate.acts"));
  Table expected = {
      {"file", "stimulus", "cycle", "layer", "position", "unit", "activation"},
      {"test", "sea", "1", "L", "0", "s", "0.100000"},
      {"test", "sea", "1", "L", "1", "e", "0.100000"},
      {"test", "sea", "1", "L", "2", "a", "0.090000"},
      {"test", "sea", "1", "TL", "", "", "0.290000"},
      {"test", "sea", "2", "L", "0", "s", "0.200000"},
      {"test", "sea", "2", "Orth", "", "sea", "0.050000"},
      {"test", "sea", "2", "SEM", "", "sea-si", "0.030000"},
      {"test", "sea", "2", "Phon", "", "si(sea)", "0.040000"},
      {"test", "sea", "2", "Phon", "", "si(see)", "0.021000"},
      {"test", "sea", "2", "GPC", "0", "s", "0.300000"},
      {"test", "sea", "2", "GPCR", "1", "i", "0.250000"},
      {"test", "sea", "2", "P", "0", "s", "0.120000"},
      {"test", "sea", "2", "TL", "", "", "0.200000"},
      {"test", "sea", "2", "TO", "", "", "0.050000"},
      {"test", "sea", "2", "TSEM", "", "", "0.030000"},
      {"test", "sea", "2", "TP", "", "", "0.061000"},
      {"test", "sea", "2", "TGPC", "", "", "0.300000"},
      {"test", "sea", "2", "TGPCR", "", "", "0.250000"},
      {"test", "sea", "2", "TPh", "", "", "0.120000"},
  };
  // Comparing the whole table also catches a surplus row or a changed order, which lookups of
  // single rows would miss.
  EXPECT_EQ(table, expected);
}

TEST(VelmcsvActivations, CarriageReturnsAndUnitsWithCommasSurvive) {
  // The first unit is itself a comma, so it must be quoted on the way out. The carriage return
  // must not become part of the unit, and since the text names no stimulus, that column is empty.
  Table table = convert(writeActivationTable,
                        "; head\r\nCycle1 L0 0.500000 ,\r\nCycle1 Orth 0.250000 a,b\r\n");
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1], (std::vector<std::string>{"test", "", "1", "L", "0", ",", "0.500000"}));
  EXPECT_EQ(table[2], (std::vector<std::string>{"test", "", "1", "Orth", "", "a,b", "0.250000"}));
}

TEST(VelmcsvActivations, NamesTheLineThatIsNotOfTheFormat) {
  // In order: a missing unit, an activation that is no number, a position that is no number, a
  // letter among the features, a misspelt cycle word and an unknown total.
  struct Case {
    std::string line, message;
  } cases[] = {
      {"Cycle1 L0 0.5", "not a line of an activation-level file: Cycle1 L0 0.5"},
      {"Cycle1 L0 high c", "not a line of an activation-level file: Cycle1 L0 high c"},
      {"Cycle1 Lx 0.5 c", "not a line of an activation-level file: Cycle1 Lx 0.5 c"},
      {"Cycle1 VF0 0a1 c", "not a line of an activation-level file: Cycle1 VF0 0a1 c"},
      {"TO Cyc1 0.5", "not a line of an activation-level file: TO Cyc1 0.5"},
      {"TQ Cycle1 0.5", "not a line of an activation-level file: TQ Cycle1 0.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorOf(writeActivationTable, "; head\n; other\nCycle1 L0 0.1 a\n" + c.line + "\n"),
              "test:4: " + c.message);
  }
}

TEST(VelmcsvReactionTimes, PlainLinesWithLabelsTimesAndSteppedParameters) {
  Table table = convert(writeRTTable, fixture("plain.RT"));
  ASSERT_EQ(table.size(), 6u);
  // Fifteen fixed columns come first, then the labels, then the stepped parameters: 15 + 2 + 2 =
  // 19. The first result carries two labels and so sets the number of label columns; rows with
  // fewer are padded with empty fields.
  EXPECT_EQ(table[0], (std::vector<std::string>{
                          "file", "line", "seed", "stimulus", "stimulus_class", "pronunciation",
                          "pronunciation_class", "cycles", "naming", "correctness", "target",
                          "matching", "target_length", "mismatching", "milliseconds", "label1",
                          "label2", "ActivationRate", "OrthlexLateralInhibition"}));
  // A plain line has no classes, target or matching counts, so those columns are empty but
  // present. Plain and extended results thus share the same fixed columns.
  EXPECT_EQ(table[1], (std::vector<std::string>{"test", "", "7", "cat", "", "kat", "", "20",
                                                "NAMED", "CORRECT", "", "", "", "", "", "B", "A",
                                                "0.1", "0.06"}));
  // A batch message between results leaves the stepping values in force.
  EXPECT_EQ(table[2], (std::vector<std::string>{"test", "", "7", "sea", "", "si", "", "30", "NAMED",
                                                "CORRECT", "", "", "", "", "3", "highfrequency",
                                                "", "0.1", "0.06"}));
  // An empty pronunciation keeps its place.
  EXPECT_EQ(table[3], (std::vector<std::string>{"test", "", "7", "zzz", "", "", "", "1000", "LOWAC",
                                                "WRONG", "", "", "", "", "", "", "", "0.1",
                                                "0.06"}));
  // From here ActivationRate is 0.2 while the other parameter stays at 0.06: a step replaces only
  // the value it names, and it applies to the results after it.
  EXPECT_EQ(table[4], (std::vector<std::string>{"test", "", "7", "cat", "", "kat", "", "22",
                                                "NAMED", "CORRECT", "", "", "", "", "12", "", "",
                                                "0.2", "0.06"}));
  // The quote in the stimulus and the quote and comma in the label must come back as parts of
  // single fields.
  EXPECT_EQ(table[5], (std::vector<std::string>{"test", "", "7", "say\"s", "", "sEz", "", "31",
                                                "NAMED", "WRONG", "", "", "", "", "",
                                                "q\"uote,comma", "", "0.2", "0.06"}));
}

TEST(VelmcsvReactionTimes, ExtendedLinesFillEveryColumn) {
  Table table = convert(writeRTTable, fixture("extended.RT"));
  ASSERT_EQ(table.size(), 5u);
  // The label "B,A" of the last row is one label, not two, so the width is 15 fixed columns + 1
  // label = 16.
  EXPECT_EQ(table[0].size(), 16u) << "one label column, no stepped parameters";
  EXPECT_EQ(table[1], (std::vector<std::string>{"test", "", "8", "bass", "HETEROPHONIC", "bEs",
                                                "PWORD", "28", "NAMED", "CORRECT", "bEs", "3", "3",
                                                "0", "", ""}));
  EXPECT_EQ(table[2], (std::vector<std::string>{"test", "", "8", "cat", "WORD", "kat", "PWORD",
                                                "20", "NAMED", "CORRECT", "kat", "3", "3", "0", "4",
                                                "hf"}));
  EXPECT_EQ(table[3][4], "NONWORD");
  EXPECT_EQ(table[3][6], "PNONWORD");
  // Empty pronunciation and target, matching -1.
  EXPECT_EQ(table[4], (std::vector<std::string>{"test", "", "8", "east", "WORD", "", "PNONWORD",
                                                "1000", "LOWAC", "WRONG", "", "-1", "0", "3", "",
                                                "B,A"}));
}

TEST(VelmcsvReactionTimes, BatchLinesAndTheSeedFromTheComments) {
  // The seed comment precedes all results. The first and third results have a batch line comment
  // directly before them, the second only a parameter message.
  Table table = convert(writeRTTable,
                        "; head\n; Random seed: 42 (a stream per unit of work)\n; Batch line 3\n"
                        "cat kat 20 NAMED CORRECT\n; Parameter X set to 1\n"
                        "sea si 30 NAMED CORRECT\n"
                        "; Batch line 12\nzzz zz 40 NAMED WRONG hf\n");
  ASSERT_EQ(table.size(), 4u);
  for (size_t row = 1; row < table.size(); ++row) {
    // The seed is the whole rest of the comment after the colon, not just its number, and it is
    // repeated on every row.
    EXPECT_EQ(table[row][2], "42 (a stream per unit of work)");
  }
  EXPECT_EQ(table[1][1], "3");
  // A batch line number is used up by the result that follows it. If it stayed in force like a
  // stepped parameter, this row would wrongly say 3.
  EXPECT_EQ(table[2][1], "") << "a result without its own batch line comment";
  EXPECT_EQ(table[3][1], "12");
  // The label is in the last column, so "Parameter X set to 1" added no parameter column after it.
  EXPECT_EQ(table[3].back(), "hf");
}

TEST(VelmcsvReactionTimes, NamesTheLineThatIsNoResult) {
  for (const std::string line : {"cat kat twenty NAMED CORRECT", "cat kat 20 NAMED RIGHT",
                                 "cat WORD kat PWORD 20 NAMED CORRECT kat 3 3", "cat"}) {
    EXPECT_EQ(errorOf(writeRTTable, "; head\ncat kat 20 NAMED CORRECT\n" + line + "\n"),
              "test:3: not a result line of a reaction-time file: " + line);
  }
}

TEST(VelmcsvStatistics, EveryNumberOfEveryTableWithItsSummaryAndStepping) {
  Table table = convert(writeStatisticsTable, fixture("stepping.stats"));
  EXPECT_EQ(table[0], (std::vector<std::string>{"file", "summary", "ActivationRate",
                                                "OrthlexLateralInhibition", "table", "group",
                                                "statistic", "value"}));
  // Repetition 1: 4 categories x 5, 6 classes x 5, 6 x 3 + 3 results;
  // repetition 2: classes and results; then the overall results.
  EXPECT_EQ(table.size(), 1u + (20 + 30 + 21) + (30 + 21) + 21);
  // Compares the key with the columns after the file name and returns the first row that begins
  // with it. A short key therefore matches a whole group of rows. It may have at most seven
  // entries, one fewer than the row has columns; an empty result means no match.
  auto find = [&](const std::vector<std::string>& key) -> std::vector<std::string> {
    for (const auto& row : table) {
      if (std::equal(key.begin(), key.end(), row.begin() + 1)) return row;
    }
    return {};
  };
  using Row = std::vector<std::string>;
  EXPECT_EQ(find({"1", "0.1", "0.06", "category", "B,A", "Mean (C)"}),
            (Row{"test", "1", "0.1", "0.06", "category", "B,A", "Mean (C)", "20.000"}));
  EXPECT_EQ(find({"1", "0.1", "0.06", "category", "highfrequency", "Errors"}).back(), "1");
  EXPECT_EQ(find({"1", "0.1", "0.06", "class", "heterophonic", "Errors"}).back(), "1");
  // A statistic without a value keeps its row and has an empty value field, so the row count does
  // not depend on which numbers exist.
  EXPECT_EQ(find({"1", "0.1", "0.06", "class", "heterophonic", "Mean (C)"}).back(), "");
  EXPECT_EQ(find({"1", "0.1", "0.06", "results", "all", "StdDev"}).back(), "8.165");
  EXPECT_EQ(find({"2", "0.2", "0.06", "class", "pnonwords", "Errors"}).back(), "1");
  EXPECT_EQ(find({"2", "0.2", "0.06", "results", "WRONG Lowac", "Mean"}).back(), "1000.000");
  EXPECT_EQ(find({"2", "0.2", "0.06", "results", "WRONG Named", "Mean"}).back(), "");
  // The overall results belong to no single repetition, so their summary and parameter columns are
  // empty.
  EXPECT_EQ(find({"", "", "", "overall", "WRONG Total", "StdDev"}).back(), "480.000");
  EXPECT_EQ(find({"", "", "", "overall", "all", "Count"}).back(), "6");
  EXPECT_TRUE(find({"2", "0.2", "0.06", "category"}).empty()) << "repetition 2 has no categories";
}

TEST(VelmcsvStatistics, ABatchWithoutSteppingHasOneSummary) {
  Table table = convert(writeStatisticsTable, fixture("batch.stats"));
  // One header and the 21 rows of a single results table. Without stepping there are no parameter
  // columns, which leaves six.
  ASSERT_EQ(table.size(), 22u);
  EXPECT_EQ(table[0],
            (std::vector<std::string>{"file", "summary", "table", "group", "statistic", "value"}));
  EXPECT_EQ(table[1],
            (std::vector<std::string>{"test", "1", "results", "CORRECT Named", "Count", "3"}));
  EXPECT_EQ(table[21],
            (std::vector<std::string>{"test", "1", "results", "all", "StdDev", "8.165"}));
}

TEST(VelmcsvStatistics, SummariesWithoutLabelsAreCountedByTheirTables) {
  std::string batch = fixture("batch.stats");
  // Everything from the first blank line on is appended again, so the second set of tables comes
  // without the lines that open the file. The expected size is 1 + 21 + 21 = 43, and row 22 is the
  // first of the second summary.
  std::string tables = batch.substr(batch.find("\n\n"));
  Table table = convert(writeStatisticsTable, batch + tables);
  EXPECT_EQ(table.size(), 43u);
  EXPECT_EQ(table[22][1], "2");
}

TEST(VelmcsvStatistics, NamesTheLineOfABrokenTable) {
  std::string batch = fixture("batch.stats");
  // Each case changes only the first occurrence of the text, in a fresh copy of the fixture. The
  // text must occur there: otherwise find gives npos and replace throws std::out_of_range.
  auto broken = [&](const std::string& from, const std::string& to) {
    std::string text = batch;
    text.replace(text.find(from), from.size(), to);
    return errorOf(writeStatisticsTable, text);
  };
  EXPECT_EQ(broken("Mean:     30.000", "Mean:     30.0x0"), "test:9: not a number: 30.0x0");
  // Dropping one number leaves five of the six columns. The row must be refused, since the
  // remaining numbers could no longer be matched to their groups.
  EXPECT_EQ(broken("Count:         3        0", "Count:         3"),
            "test:8: expected 6 numbers after \"Count:\"");
  EXPECT_EQ(broken("StdDev:", "Sigma:"), "test:10: expected a line beginning \"StdDev:\"");
  EXPECT_EQ(broken("Total Count: 3", "Total: 3"),
            "test:11: expected \"Total Count: N Mean: M StdDev: S\"");
  EXPECT_EQ(errorOf(writeStatisticsTable, "; head\nsomething else\n1 x\n"),
            "test:2: not a line of a statistics table: something else");
  EXPECT_EQ(errorOf(writeStatisticsTable, batch.substr(0, batch.find("StdDev:"))),
            "test:9: the file ends before the end of a table");
}

}  // namespace
}  // namespace velmcsv
