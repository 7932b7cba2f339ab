// velmcsv as a program: the kind of file told by its first line, standard
// input and output, output files that are never lost, and its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace velmcsv {
namespace {

using velm::testing::readFile;
using velm::testing::ProgramOutcome;
using velm::testing::runProgram;
using velm::testing::TempDirectory;

std::string fixturePath(const std::string& name) {
  return std::string(TEST_DATA_DIR) + "/csv/" + name;
}

// Runs velmcsv in the test's own directory and with its HOME; without `input`, standard input is
// at end of file.
ProgramOutcome csv(const std::vector<std::string>& arguments, const std::string& input = "") {
  velm::testing::ProgramSettings settings;
  settings.input = input;
  return runProgram(VELMCSV_BINARY, arguments, settings);
}

// A text without a line feed comes back whole, since find then gives npos.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The fixtures cover the three kinds, and the header printed shows which kind was recognised.
TEST(VelmcsvProgram, TellsTheKindOfFileByItsFirstLine) {
  struct Case {
    std::string file, header;
  } cases[] = {
      {"separate.acts", "file,stimulus,cycle,layer,position,unit,activation"},
      {"extended.RT",
       "file,line,seed,stimulus,stimulus_class,pronunciation,pronunciation_class,cycles,naming,"
       "correctness,target,matching,target_length,mismatching,milliseconds,label1"},
      {"batch.stats", "file,summary,table,group,statistic,value"},
  };
  for (const Case& c : cases) {
    ProgramOutcome outcome = csv({fixturePath(c.file)});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(firstLine(outcome.out), c.header) << c.file;
  }
}

// The table with every row's file column `from` named `to` instead.
std::string renamed(std::string table, const std::string& from, const std::string& to) {
  // The line feed and the comma around `from` tie the match to a whole first column, and the
  // header, with no line feed before it, is never touched. With `from` "a" and `to` "-",
  // "file,x\na,1\n" becomes "file,x\n-,1\n".
  for (size_t at = table.find("\n" + from + ","); at != std::string::npos;
       at = table.find("\n" + from + ",", at + 1)) {
    table.replace(at + 1, from.size(), to);
  }
  return table;
}

TEST(VelmcsvProgram, StandardInputGivesTheSameTableAsTheFile) {
  ProgramOutcome fromFile = csv({fixturePath("plain.RT")});
  ProgramOutcome fromInput = csv({"-"}, readFile(fixturePath("plain.RT")));
  EXPECT_EQ(fromInput.status, 0) << fromInput.err;
  // The two tables differ in the file column alone: a path for the file, "-" for standard input.
  EXPECT_EQ(fromInput.out, renamed(fromFile.out, fixturePath("plain.RT"), "-"));
  // A header and 5 rows; without this count, two empty tables would pass as equal.
  EXPECT_EQ(std::count(fromFile.out.begin(), fromFile.out.end(), '\n'), 6);
}

// A line feed at the end of the text adds no empty last element.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

TEST(VelmcsvProgram, StacksSeveralFilesOfOneKindUnderOneHeader) {
  std::string plain = fixturePath("plain.RT"), extended = fixturePath("extended.RT");
  std::string acts = fixturePath("separate.acts"), batch = fixturePath("batch.stats");
  std::string stepping = fixturePath("stepping.stats");
  // `rows` leaves out the header: 5 + 4 is 9 rows, 2 * 19 is 38, and the sum for the statistics
  // files is 164. The headers hold the columns of both files: extended.RT alone ends at label1, so
  // label2 and the two parameter columns after it come from plain.RT.
  struct Case {
    std::vector<std::string> files;
    std::string header;
    size_t rows;
  } cases[] = {
      {{plain, extended},
       "file,line,seed,stimulus,stimulus_class,pronunciation,pronunciation_class,cycles,naming,"
       "correctness,target,matching,target_length,mismatching,milliseconds,label1,label2,"
       "ActivationRate,OrthlexLateralInhibition",
       5 + 4},
      {{acts, acts}, "file,stimulus,cycle,layer,position,unit,activation", 2 * 19},
      {{batch, stepping},
       "file,summary,ActivationRate,OrthlexLateralInhibition,table,group,statistic,value",
       21 + (20 + 30 + 21) + (30 + 21) + 21},
  };
  for (const Case& c : cases) {
    ProgramOutcome outcome = csv(c.files);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::vector<std::string> table = lines(outcome.out);
    // Stops here on a wrong size, because the code below indexes the table and starts iterating
    // after its header.
    ASSERT_EQ(table.size(), 1 + c.rows) << c.files[0];
    EXPECT_EQ(table[0], c.header);
    // The rows of each file, in the order named, each naming its file.
    size_t firstRows = std::count_if(table.begin() + 1, table.end(), [&](const std::string& row) {
      return row.rfind(c.files[0] + ",", 0) == 0;
    });
    // Row 0 is the header, so plain.RT fills rows 1 to 5 and extended.RT starts at 6. When the
    // same file is named twice, firstRows covers the whole table and each row is checked against
    // that one name.
    for (size_t row = 1; row < table.size(); ++row) {
      EXPECT_EQ(table[row].rfind((row <= firstRows ? c.files[0] : c.files[1]) + ",", 0), 0u)
          << table[row];
    }
  }
  // A file that lacks a column of the stack leaves it empty.
  std::vector<std::string> rt = lines(csv({plain, extended}).out);
  // The last three empty fields are the columns that only plain.RT has; milliseconds and label1
  // before them are extended.RT's own and blank in this row.
  EXPECT_EQ(rt[6], extended + ",,8,bass,HETEROPHONIC,bEs,PWORD,28,NAMED,CORRECT,bEs,3,3,0,,,,,");
}

// The message names the file that departs from the first one's kind, and "-" appears in it as
// standard input.
TEST(VelmcsvProgram, RefusesFilesOfDifferentKindsNamingTheFile) {
  TempDirectory directory;
  std::string out = directory.file("table.csv");
  std::string plain = fixturePath("plain.RT"), acts = fixturePath("separate.acts");
  struct Case {
    std::vector<std::string> arguments;
    std::string input, err;
  } cases[] = {
      {{"-o", out, plain, acts}, "",
       "velmcsv: " + acts + " is an activation-level file, but " + plain +
           " is a reaction-time file: a table stacks files of one kind only\n"},
      {{"-o", out, plain, "-"}, readFile(acts),
       "velmcsv: standard input is an activation-level file, but " + plain +
           " is a reaction-time file: a table stacks files of one kind only\n"},
  };
  for (const Case& c : cases) {
    ProgramOutcome outcome = csv(c.arguments, c.input);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.err);
    // With -A, ls lists hidden names too, so a leftover temporary file would also fail this.
    EXPECT_EQ(runProgram("/bin/ls", {"-A", directory.path()}).out, "") << "no table written";
  }
}

// Three runs on one path: a new file is written, an existing one is refused, and -f replaces it.
TEST(VelmcsvProgram, WritesAnOutputFileOnlyWhenItIsNewOrForced) {
  TempDirectory directory;
  std::string out = directory.file("rt.csv");
  ASSERT_EQ(csv({"-o", out, fixturePath("plain.RT")}).status, 0);
  std::string table = readFile(out);
  EXPECT_EQ(table, csv({fixturePath("plain.RT")}).out);

  // Names a different input than the first run, so that a wrongly replaced file would show in its
  // content.
  ProgramOutcome again = csv({"--output=" + out, fixturePath("extended.RT")});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "velmcsv: Output " + out + " exists already (use --force to replace it)\n");
  EXPECT_EQ(readFile(out), table);

  ASSERT_EQ(csv({"-f", "-o", out, fixturePath("extended.RT")}).status, 0);
  EXPECT_EQ(readFile(out), csv({fixturePath("extended.RT")}).out);
}

TEST(VelmcsvProgram, AFaultyInputKeepsTheEarlierOutputFile) {
  TempDirectory directory;
  // With -f the existing file may be replaced, so it is the fault in the input that must protect
  // it.
  std::string out = directory.write("rt.csv", "earlier table\n");
  // The first line passes as a reaction-time file and the second does not parse, so the run fails
  // after the kind is known, with 2 as the line in the message.
  std::string input = directory.write("bad.RT", "; VELM-SEM 1.2.1.3 Reaction Times File\nnonsense\n");
  ProgramOutcome outcome = csv({"-f", "-o", out, input});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "velmcsv: " + input + ":2: not a result line of a reaction-time file: nonsense\n");
  EXPECT_EQ(readFile(out), "earlier table\n");
  // The exact listing also shows that the failed run left no partial output behind.
  EXPECT_EQ(runProgram("/bin/ls", {"-A", directory.path()}).out, "bad.RT\nrt.csv\n");
}

TEST(VelmcsvProgram, ReportsErrorsClearly) {
  TempDirectory directory;
  std::string other = directory.write("notes.txt", "my notes\n");
  // A copy, because one case names it as both input and output with -f; the comparison after the
  // loop checks that it stayed intact.
  std::string input = directory.write("in.RT", readFile(fixturePath("plain.RT")));
  // Mistakes in the arguments end with the hint to try --help; errors about a file do not. Both
  // kinds exit with 1.
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{other},
       "velmcsv: " + other + ":1: not a result file of velm (its first line must name an "
       "activation-level, reaction-time or statistics file)\n"},
      {{"/nonexistent.RT"}, "velmcsv: Cannot open /nonexistent.RT: No such file or directory\n"},
      {{"-f", "-o", input, input}, "velmcsv: Output " + input + " is the input file\n"},
      {{}, "velmcsv: no result file named\nTry 'velmcsv --help'.\n"},
      {{"-", "-"}, "velmcsv: standard input (-) named more than once\nTry 'velmcsv --help'.\n"},
      {{"-o"}, "velmcsv: option -o needs a path\nTry 'velmcsv --help'.\n"},
      {{"-x", "a"}, "velmcsv: unknown option -x\nTry 'velmcsv --help'.\n"},
  };
  for (const Case& c : cases) {
    ProgramOutcome outcome = csv(c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.err);
  }
  EXPECT_EQ(readFile(input), readFile(fixturePath("plain.RT")));
  // Help that was asked for is no error: it goes to standard output with status 0.
  ProgramOutcome help = csv({"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(firstLine(help.out), "Usage: velmcsv [OPTION]... FILE...");
}

}  // namespace
}  // namespace velmcsv
