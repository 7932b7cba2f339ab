// velmplot as a program: the SVG it writes is well-formed XML with the
// panels, lines, legend entries and naming mark asked for; the options; and
// output files that are never lost or half-written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"
#include "velmplot/xml_text.h"

namespace velmplot {
namespace {

using velm::testing::readFile;
using velm::testing::ProgramOutcome;
using velm::testing::runProgram;
using velm::testing::TempDirectory;

const std::string kFixture = std::string(TEST_DATA_DIR) + "/plot/cat.acts";
const std::string kStructure = std::string(TEST_DATA_DIR) + "/plot/svg_structure.py";

// The structure lines of svg_structure.py; a parse failure fails the test.
std::vector<std::string> structureOf(const std::string& svgPath) {
  // env finds python3 through PATH, so these tests need it installed. EXPECT is used because
  // ASSERT cannot appear in a function that returns a value; after a failed parse the lines are
  // still returned and the caller's comparison runs.
  ProgramOutcome outcome = runProgram("/usr/bin/env", {"python3", kStructure, svgPath});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  std::vector<std::string> lines;
  std::istringstream in(outcome.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the built program as a separate process, with `input` as its standard input. The exit
// status is left to the caller, so the same helper serves runs that should fail.
ProgramOutcome plot(const std::vector<std::string>& arguments, const std::string& input = "") {
  velm::testing::ProgramSettings settings;
  settings.input = input;
  return runProgram(VELMPLOT_BINARY, arguments, settings);
}

TEST(VelmplotProgram, DrawsEveryLayerOfTheFileWithLegendAndNamingMark) {
  TempDirectory directory;
  std::string svg = directory.file("cat.svg");
  ProgramOutcome outcome = plot({"-o", svg, kFixture});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  // A series is one unit and a polyline one unbroken stretch of it, so a gap adds a polyline but
  // no series: three orthographic units with one gap make four. The threshold line belongs to the
  // phoneme panel alone, while the naming mark appears in all six.
  EXPECT_EQ(structureOf(svg),
            (std::vector<std::string>{
                "panel panel-letters series=6 polylines=6 legend=0:c|1:a|2:t|3:+|4:+|5:+ "
                "named=named at cycle 10",
                // bat drops below the minimum in cycles 5 and 6: two pieces.
                "panel panel-orth series=3 polylines=4 legend=cat|bat|tab named=named at cycle 10",
                "panel panel-sem series=1 polylines=1 legend=cat-kat named=named at cycle 10",
                "panel panel-phon series=1 polylines=1 legend=kat named=named at cycle 10",
                "panel panel-gpc series=3 polylines=3 legend=0:k|1:a|2:t named=named at cycle 10",
                "panel panel-phonemes series=4 polylines=4 legend=0:k|1:a|2:t|3:+ "
                "named=named at cycle 10",
                "threshold panel-phonemes",
            }));
  std::string text = readFile(svg);
  EXPECT_EQ(text.find("href"), std::string::npos) << "the image must not refer to other files";
  // The title takes the stimulus from the file's contents.
  EXPECT_NE(text.find("<title>Activation levels of cat</title>"), std::string::npos);
}

TEST(VelmplotProgram, LayersEntriesAndShownUnitsChooseTheLines) {
  TempDirectory directory;
  std::string svg = directory.file("out.svg");
  // The options come in joined, short and long form on purpose. Panels must follow the order given
  // to --layers, so phonemes come before orth.
  ProgramOutcome outcome =
      plot({"--layers=phonemes,orth", "-n", "1", "--show", "tab", "-s", "3:+", "-o", svg, kFixture});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // With one entry per panel, the units asked for are added on top of the limit: k plus 3:+, and
  // cat plus tab. The two options --show and -s add up, and a unit need only exist in one of the
  // panels drawn.
  EXPECT_EQ(structureOf(svg),
            (std::vector<std::string>{
                "panel panel-phonemes series=2 polylines=2 legend=0:k|3:+ named=named at cycle 10",
                "threshold panel-phonemes",
                "panel panel-orth series=2 polylines=2 legend=cat|tab named=named at cycle 10",
            }));
}

TEST(VelmplotProgram, ReadsStandardInputAndWritesStandardOutput) {
  // With "-" as the file and no -o, the data comes from standard input and the image goes to
  // standard output.
  ProgramOutcome outcome = plot({"-l", "sem", "-"}, readFile(kFixture));
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  TempDirectory directory;
  // The structure script takes a path, so the captured image is saved to a file first.
  std::string svg = directory.write("stdin.svg", outcome.out);
  EXPECT_EQ(structureOf(svg),
            (std::vector<std::string>{
                "panel panel-sem series=1 polylines=1 legend=cat-kat named=named at cycle 10"}));
}

TEST(VelmplotProgram, ALayerWithoutUnitsGetsAnEmptyPanelAndNoMarkWithoutThreshold) {
  TempDirectory directory;
  // The two lines have no header, so no naming threshold is known. That gives "named=-" and no
  // threshold line, but it is not an error.
  std::string input = directory.write("x.acts", "Cycle1 Orth 0.500000 cat\nCycle2 Orth 0.600000 cat\n");
  ProgramOutcome outcome = plot({"-l", "orth,sem", input});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // A layer named in -l gets its panel even when the file has no unit for it, with zero series and
  // an empty legend.
  EXPECT_EQ(structureOf(directory.file("x.svg")),
            (std::vector<std::string>{"panel panel-orth series=1 polylines=1 legend=cat named=-",
                                      "panel panel-sem series=0 polylines=0 legend= named=-"}));
}

TEST(VelmplotProgram, MarkupAndOtherBytesInUnitNamesStayWellFormed) {
  TempDirectory directory;
  // Three kinds of name: characters that are markup in XML, a lone byte E9 that is not valid
  // UTF-8, and a proper UTF-8 sequence.
  std::string input = directory.write(
      "odd.acts", "Cycle1 Orth 0.500000 a<b&\"c'\nCycle1 L0 0.500000 \xe9\nCycle1 SEM 0.4 caf\xc3\xa9\n");
  ProgramOutcome outcome = plot({input});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The script reports the text after XML parsing, so the escaped markup must come back as typed
  // and byte E9 as the letter é. Without -l only layers that have units are drawn, hence three
  // panels here and no empty ones.
  EXPECT_EQ(structureOf(directory.file("odd.svg")),
            (std::vector<std::string>{
                "panel panel-letters series=1 polylines=1 legend=0:\xc3\xa9 named=-",
                "panel panel-orth series=1 polylines=1 legend=a<b&\"c' named=-",
                "panel panel-sem series=1 polylines=1 legend=caf\xc3\xa9 named=-"}));
}

TEST(VelmplotXmlText, EscapesMarkupKeepsUtf8AndReadsOtherBytesAsLatin1) {
  EXPECT_EQ(xmlText("a<b>&\"'"), "a&lt;b&gt;&amp;&quot;&apos;");
  // A valid sequence passes through unchanged; escaping its bytes one by one would show two wrong
  // characters in place of é.
  EXPECT_EQ(xmlText("caf\xc3\xa9"), "caf\xc3\xa9");
  EXPECT_EQ(xmlText("\xe9t\xe9"), "&#xE9;t&#xE9;");
  EXPECT_EQ(xmlText("\xc3"), "&#xC3;");  // a sequence cut short
  // These three bytes have the shape of a UTF-8 sequence but encode a surrogate, which UTF-8
  // forbids. Each byte is therefore read by itself.
  EXPECT_EQ(xmlText("\xed\xa0\x80"), "&#xED;&#xA0;&#x80;");  // a surrogate
  // XML 1.0 does not allow the control character 1 even as a numeric reference, so it is replaced
  // by U+FFFD instead of being escaped.
  EXPECT_EQ(xmlText(std::string("a\x01z")), "a&#xFFFD;z");
}

TEST(VelmplotProgram, DefaultOutputReplacesTheExtensionAndIsNeverOverwritten) {
  TempDirectory directory;
  // The name has several dots, so that only the last extension may be replaced: run.velm.cat.acts
  // gives run.velm.cat.svg.
  std::string input = directory.write("run.velm.cat.acts", readFile(kFixture));
  ASSERT_EQ(plot({input}).status, 0);
  std::string svg = directory.file("run.velm.cat.svg");
  std::string first = readFile(svg);
  EXPECT_FALSE(first.empty());

  // Known contents in place of the image show whether the refused run touched the file.
  directory.write("run.velm.cat.svg", "precious");
  ProgramOutcome again = plot({"-n", "1", input});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "velmplot: Output " + svg + " exists already (use --force to replace it)\n");
  EXPECT_EQ(readFile(svg), "precious");

  ASSERT_EQ(plot({"--force", input}).status, 0);
  // The forced run must give the same bytes as the first, so the output depends only on input and
  // options, and nothing of the old contents remains.
  EXPECT_EQ(readFile(svg), first);
  struct stat status;
  ASSERT_EQ(stat(svg.c_str(), &status), 0);
  // The mask 0044 covers the read bits of group and others, and one of them is enough. A file left
  // with mode 0600 would fail here.
  EXPECT_NE(status.st_mode & 0044, 0u) << "the image is as readable as any file the user makes";
}

TEST(VelmplotProgram, AFailedRunLeavesNoFileBehind) {
  TempDirectory directory;
  // The fault is on the second line, after one good line, so the run fails in the middle of
  // reading.
  std::string input = directory.write("bad.acts", "Cycle1 Orth 0.5 cat\nCycle1 Orth nope dog\n");
  ProgramOutcome outcome = plot({input});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "velmplot: " + input + ":2: not an activation: nope\n");
  // With -A the listing includes names that begin with a dot, so a leftover hidden temporary file
  // would show up too.
  std::string listing = runProgram("/bin/ls", {"-A", directory.path()}).out;
  EXPECT_EQ(listing, "bad.acts\n");
}

TEST(VelmplotProgram, RefusesToWriteOverItsInputEvenWithForce) {
  TempDirectory directory;
  std::string input = directory.write("cat.acts", readFile(kFixture));
  // --force allows an existing output to be replaced, but not the file being read. The check must
  // come before any writing, or the data would be gone.
  ProgramOutcome outcome = plot({"-f", "-o", input, input});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "velmplot: Output " + input + " is the input file\n");
  EXPECT_EQ(readFile(input), readFile(kFixture));
}

TEST(VelmplotProgram, ReportsBadArgumentsWithAPointerToHelp) {
  // a.acts and b.acts are never created: each of these faults must be reported from the arguments
  // alone, before a file is opened.
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{}, "no activation-level file named"},
      {{"a.acts", "b.acts"}, "more than one file named: b.acts"},
      {{"-n", "0", "a.acts"}, "--entries needs a whole number of at least 1, not '0'"},
      {{"-n", "x", "a.acts"}, "--entries needs a whole number of at least 1, not 'x'"},
      {{"-l", "letters,words", "a.acts"},
       "--layers: unknown layer 'words' (choose from letters, orth, sem, phon, gpc, phonemes)"},
      {{"-o"}, "option -o needs a value"},
      {{"--colour", "a.acts"}, "unknown option --colour"},
  };
  for (const Case& c : cases) {
    ProgramOutcome outcome = plot(c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "velmplot: " + c.message + "\nTry 'velmplot --help'.\n");
  }
  // Faults that are not about the form of the arguments come without the pointer to --help.
  ProgramOutcome missing = plot({"/nonexistent/cat.acts"});
  EXPECT_EQ(missing.err, "velmplot: Cannot open /nonexistent/cat.acts: No such file or directory\n");
  // Whether a unit exists is known only once the file has been read. The check still comes before
  // output, so standard output stays empty. Options are also accepted after the file name.
  ProgramOutcome unknown = plot({"-s", "dog", kFixture, "-o", "-"});
  EXPECT_EQ(unknown.err, "velmplot: --show dog: no such unit in the panels drawn\n");
  EXPECT_EQ(unknown.out, "");
  ProgramOutcome help = plot({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the start, so this checks the beginning of the help
  // text and leaves the rest free to change.
  EXPECT_EQ(help.out.rfind("Usage: velmplot [OPTION]... FILE\n", 0), 0u);
}

}  // namespace
}  // namespace velmplot
