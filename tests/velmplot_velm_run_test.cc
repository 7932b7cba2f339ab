// Both analysis tools on the files that velm itself writes for the tiny test
// language: a batch of a labelled word, a homophone and a nonword, stepped
// over two activation rates, with -e, -s and -a. The plots and tables are
// checked against the RT file read independently here: the naming mark of
// each plot against the result's cycles, each CSV field against the result
// line, the statistics against the number of results.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/language_copy.h"
#include "tests/support/program_run.h"

namespace {

using velm::testing::readFile;
using velm::testing::LanguageCopy;
using velm::testing::ProgramOutcome;
using velm::testing::ProgramSettings;
using velm::testing::runProgram;
using Table = std::vector<std::vector<std::string>>;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

// RFC 4180 reading, enough for these tables: quoted fields with doubled quotes.
Table parseCsv(const std::string& text) {
  Table rows;
  for (const std::string& line : linesOf(text)) {
    std::vector<std::string> row(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      if (quoted && line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        row.back() += '"';
        ++i;
      } else if (line[i] == '"') {
        quoted = !quoted;
      } else if (line[i] == ',' && !quoted) {
        row.emplace_back();
      } else {
        row.back() += line[i];
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// One result line of the RT file, with the repetition's stepping value.
struct Result {
  std::vector<std::string> fields;
  std::string activationRate;
};

class VelmFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // velm finds the language and writes its output directory "out" in
    // the working directory: the one holding the copy of the language.
    language_ = new LanguageCopy();
    root_ = language_->path() + "/..";
    std::ofstream(root_ + "/words") << "cat hf B A\nsea\ntas\n";
    ProgramSettings settings;
    settings.directory = root_;
    run_ = runProgram(VELM_BINARY, {"-q", "-l", "tiny", "-e", "-s", "-a", "--seed", "7", "-S",
                                    "ActivationRate", "0.1", "0.2", "2", "--rdir", "out", "-b",
                                    "words", "300"},
                      settings);
    if (run_.status == 0) readResults();
  }

  static void TearDownTestSuite() { delete language_; }

  // A failed run fails every test (a failure in SetUpTestSuite would only
  // mark them skipped).
  void SetUp() override { ASSERT_EQ(run_.status, 0) << run_.err; }

  // The RT file as a person would read it: comment lines skipped, the two
  // stepping comment lines before each repetition.
  static void readResults() {
    std::vector<std::string> lines = linesOf(readFile(file("words.RT")));
    std::string rate;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == "; ActivationRate ") rate = lines[++i].substr(2);
      if (lines[i][0] == ';') continue;
      results_.push_back(Result{split(lines[i], ' '), rate});
    }
  }

  static std::string file(const std::string& name) { return root_ + "/out/" + name; }

  static LanguageCopy* language_;
  static std::string root_;
  static ProgramOutcome run_;
  static std::vector<Result> results_;
};

LanguageCopy* VelmFiles::language_ = nullptr;
std::string VelmFiles::root_;
ProgramOutcome VelmFiles::run_;
std::vector<Result> VelmFiles::results_;

TEST_F(VelmFiles, TheRunGaveSixExtendedResults) {
  ASSERT_EQ(results_.size(), 6u);
  for (const Result& result : results_) EXPECT_GE(result.fields.size(), 11u);
  EXPECT_EQ(results_[0].activationRate, "0.1");
  EXPECT_EQ(results_[5].activationRate, "0.2");
}

// Each stimulus of repetition r was written to STIM-r.acts.
TEST_F(VelmFiles, EachPlotHasItsPanelsAndMarksTheCycleTheRTFileReports) {
  const std::string structure = std::string(TEST_DATA_DIR) + "/plot/svg_structure.py";
  for (size_t i = 0; i < results_.size(); ++i) {
    const std::vector<std::string>& result = results_[i].fields;
    std::string stem = result[0] + "-" + std::to_string(i / 3 + 1);
    ProgramOutcome plot = runProgram(VELMPLOT_BINARY, {file(stem + ".acts")});
    ASSERT_EQ(plot.status, 0) << plot.err;
    ProgramOutcome parsed = runProgram("/usr/bin/env", {"python3", structure, file(stem + ".svg")});
    ASSERT_EQ(parsed.status, 0) << parsed.err;

    std::map<std::string, std::string> legends, marks;
    for (const std::string& line : linesOf(parsed.out)) {
      std::vector<std::string> words = split(line, ' ');
      if (words[0] != "panel") continue;
      legends[words[1]] = words[4].substr(7);
      marks[words[1]] = line.substr(line.find(" named=") + 7);
    }
    SCOPED_TRACE(stem);
    for (const char* panel : {"panel-letters", "panel-gpc", "panel-phonemes"}) {
      ASSERT_TRUE(legends.count(panel)) << panel;
    }
    bool word = result[1] != "NONWORD";
    EXPECT_EQ(legends.count("panel-orth") == 1, word);
    // The winning letters spell the stimulus, the winning phonemes the
    // pronunciation and then the blank.
    std::string spelt, spoken;
    for (size_t p = 0; p < result[0].size(); ++p) spelt += std::to_string(p) + ":" + result[0][p] + "|";
    for (size_t p = 0; p < result[2].size(); ++p) spoken += std::to_string(p) + ":" + result[2][p] + "|";
    spoken += std::to_string(result[2].size()) + ":+";
    EXPECT_EQ(legends["panel-letters"].rfind(spelt, 0), 0u) << legends["panel-letters"];
    EXPECT_EQ(legends["panel-phonemes"].rfind(spoken, 0), 0u) << legends["panel-phonemes"];
    std::string mark = result[5] == "NAMED" ? "named at cycle " + result[4] : "-";
    for (const auto& [panel, text] : marks) EXPECT_EQ(text, mark) << panel;
  }
}

TEST_F(VelmFiles, TheRTTableHoldsEveryFieldOfEveryResultLine) {
  ProgramOutcome table = runProgram(VELMCSV_BINARY, {file("words.RT")});
  ASSERT_EQ(table.status, 0) << table.err;
  Table rows = parseCsv(table.out);
  ASSERT_EQ(rows.size(), results_.size() + 1);
  EXPECT_EQ(rows[0].back(), "ActivationRate");
  for (size_t i = 0; i < results_.size(); ++i) {
    const std::vector<std::string>& f = results_[i].fields;
    // The file, the result's line in the batch file and the run's seed.
    std::vector<std::string> expected = {file("words.RT"), std::to_string(i % 3 + 1), "7"};
    expected.insert(expected.end(), f.begin(), f.begin() + 11);
    expected.push_back("");  // no -t
    for (const char* label : {"hf", "B", "A"}) expected.push_back(i % 3 == 0 ? label : "");
    expected.push_back(results_[i].activationRate);
    EXPECT_EQ(rows[i + 1], expected) << "result " << i;
  }
}

TEST_F(VelmFiles, TheActivationTableHasOneRowPerReportedValue) {
  std::string acts = file("sea-1.acts");
  ProgramOutcome table = runProgram(VELMCSV_BINARY, {acts});
  ASSERT_EQ(table.status, 0) << table.err;
  Table rows = parseCsv(table.out);
  std::vector<std::string> valueLines;
  for (const std::string& line : linesOf(readFile(acts))) {
    if (line[0] == ';' || line.find(" VF") != std::string::npos ||
        line.find(" GPCRoute ") != std::string::npos) {
      continue;
    }
    valueLines.push_back(line);
  }
  ASSERT_EQ(rows.size(), valueLines.size() + 1);
  for (size_t i = 0; i < valueLines.size(); ++i) {
    const std::vector<std::string>& row = rows[i + 1];
    std::vector<std::string> words = split(valueLines[i], ' ');
    SCOPED_TRACE(valueLines[i]);
    EXPECT_EQ(row[0], acts);
    EXPECT_EQ(row[1], "sea");
    if (words[0].rfind("Cycle", 0) == 0) {
      EXPECT_EQ(row[2], words[0].substr(5));
      EXPECT_EQ(row[3] + row[4], words[1]);
      EXPECT_EQ(row[6], words[2]);
      EXPECT_EQ(row[5], words[3]);
    } else {
      EXPECT_EQ(row, (std::vector<std::string>{acts, "sea", words[1].substr(5), words[0], "", "",
                                               words[2]}));
    }
  }
  // The cycles run from 1 to the cycle the RT file reports for sea.
  EXPECT_EQ(rows.back()[2], results_[1].fields[4]);
}

TEST_F(VelmFiles, TheStatisticsTableCountsWhatTheRTFileHolds) {
  ProgramOutcome table = runProgram(VELMCSV_BINARY, {file("words.stats")});
  ASSERT_EQ(table.status, 0) << table.err;
  Table rows = parseCsv(table.out);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"file", "summary", "ActivationRate", "table",
                                               "group", "statistic", "value"}));
  std::map<std::string, std::string> value;
  for (const auto& row : rows) {
    value[row[1] + "/" + row[2] + "/" + row[3] + "/" + row[4] + "/" + row[5]] = row[6];
  }
  EXPECT_EQ(value["//overall/all/Count"], "6");
  for (int repetition = 0; repetition < 2; ++repetition) {
    std::string key = std::to_string(repetition + 1) + "/" + (repetition == 0 ? "0.1" : "0.2");
    int correctNamed = 0;
    for (int i = 0; i < 3; ++i) {
      const std::vector<std::string>& f = results_[repetition * 3 + i].fields;
      correctNamed += f[5] == "NAMED" && f[6] == "CORRECT";
    }
    EXPECT_EQ(value[key + "/results/all/Count"], "3");
    EXPECT_EQ(value[key + "/results/CORRECT Named/Count"], std::to_string(correctNamed));
    // The labelled word counts under each label and their combination.
    const std::vector<std::string>& cat = results_[repetition * 3].fields;
    for (const char* label : {"hf", "B", "A", "hf,B,A"}) {
      EXPECT_EQ(value[key + "/category/" + label + "/Mean (C)"], cat[4] + ".000") << label;
    }
    EXPECT_EQ(value[key + "/class/nonwords/Correct"],
              results_[repetition * 3 + 2].fields[5] == "NAMED" ? "1" : "0");
  }
}

}  // namespace
