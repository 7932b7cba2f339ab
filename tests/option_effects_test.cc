// Every option and batch command of velm with the effect it must have, run
// end to end on the tiny language. The expectations follow from a few runs
// of the tiny language (cat is named in 83 cycles at its ActivationRate of
// 0.2 and in 56 at 0.3) by what the option or command does: a network at rest
// or fully decayed names cat in 83 cycles again, one left as cat left it
// names it at once, 20 cycles of priming with cat leave 63; or they are
// stated by the option itself (a header value, a file name, a printed plan).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/work_area.h"

namespace velm {
namespace {

using testing::ProgramOutcome;
using testing::readFile;
using testing::WorkArea;

// The screen up to the statistics summary, which begins with an empty line.
std::string screenBeforeSummary(const std::string& out) {
  // The cut keeps the first of the two newlines, so the last result line still ends in one and
  // compares equal to constants such as kCat83. Output without an empty line is returned whole.
  size_t blank = out.find("\n\n");
  return blank == std::string::npos ? out : out.substr(0, blank + 1);
}

// Newlines are dropped and empty lines in the middle are kept. A newline at the very end adds no
// empty last line, so back() is the last real line of a file.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) result.push_back(line);
  return result;
}

// Splits at runs of whitespace, so the double blank that stands for a missing pronunciation
// vanishes: "cat  1 LOWAC WRONG" gives four fields, not five.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> result;
  std::istringstream stream(line);
  for (std::string field; stream >> field;) result.push_back(field);
  return result;
}

// The number N of a "CycleN" field, or 0 for any other field.
int cycleNumber(const std::string& field) {
  // The size test keeps a bare "Cycle" away from std::stoi, which throws when it finds no digits.
  // "Cycle83" gives 83. Callers use the 0 as the sign of a line that belongs to no cycle, such as
  // a header line.
  if (field.rfind("Cycle", 0) != 0 || field.size() == 5) return 0;
  return std::stoi(field.substr(5));
}

// The highest cycle an activation file records.
int lastCycle(const std::string& acts) {
  // Looks at every field of every line, and stays at 0 for a file that records no cycle.
  int last = 0;
  for (const std::string& line : lines(acts)) {
    for (const std::string& field : fields(line)) last = std::max(last, cycleNumber(field));
  }
  return last;
}

// The lines of cycle `cycle` of an activation file whose unit field is
// `unit` followed by digits only: "P" matches P0, P1, ... but not Phon, "GPC"
// not GPCR3.
std::vector<std::string> cycleLines(const std::string& acts, int cycle, const std::string& unit) {
  std::vector<std::string> result;
  for (const std::string& line : lines(acts)) {
    std::vector<std::string> f = fields(line);
    // The size test has to come first, since it guards f[0] and f[1]. For cycle 1 and unit "VF",
    // the line "Cycle1 VF7 0000 +" passes all three conditions.
    if (f.size() < 3 || cycleNumber(f[0]) != cycle || f[1].rfind(unit, 0) != 0) continue;
    // The search starts behind the prefix: for "P", the field "Phon" stops at its h and is
    // skipped, while "P0" holds only digits from there on. A field equal to the prefix itself
    // passes too.
    if (f[1].find_first_not_of("0123456789", unit.size()) != std::string::npos) continue;
    result.push_back(line);
  }
  return result;
}

// The reported activations of an activation file: the value of every line
// of a letter, lexicon, semantic, GPC or phoneme unit.
std::vector<double> reportedActivations(const std::string& acts) {
  // The values keep the order of the file and are as exact as its printed digits, so comparisons
  // with a minimum are made on the text the user sees.
  std::vector<double> values;
  for (const std::string& line : lines(acts)) {
    std::vector<std::string> f = fields(line);
    if (f.size() < 3 || cycleNumber(f[0]) == 0) continue;
    // The third field of a VF line is a feature pattern such as 0100, which std::stod would
    // happily read as the number 100; GPCRoute lines are not unit activations either.
    if (f[1].rfind("VF", 0) == 0 || f[1] == "GPCRoute") continue;
    values.push_back(std::stod(f[2]));
  }
  return values;
}

// Returns the text after the first seed line's prefix, which is 15 characters long, or "" when no
// seed was recorded. The seed stays a string, since the tests only compare it.
std::string recordedSeed(const std::string& rt) {
  for (const std::string& line : lines(rt)) {
    if (line.rfind("; Random seed: ", 0) == 0) return line.substr(15);
  }
  return "";
}

// --- The screen: options and commands whose effect is what velm prints. ---

struct ScreenCase {
  // Serves as the case's description in the test listing and again in the message of a failed
  // comparison.
  const char* effect;
  // Files written into the work area first: name and content.
  std::vector<std::pair<std::string, std::string>> files;
  // Appended to "-q --nofiles", so a case sees neither the banner nor an output directory line.
  std::vector<std::string> arguments;
  // The standard output up to any statistics summary; "{AREA}" stands for
  // the work area's path.
  std::string out;
};

// GoogleTest finds this by the argument's type. Without it the parameter would be printed as the
// raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.effect; }

// Two instantiations below, Options and BatchCommands, feed the same test body, so a new case
// needs only a table entry.
class ScreenEffect : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenEffect, PrintsWhatTheOptionOrCommandMakesOfTheRun) {
  const ScreenCase& c = GetParam();
  // Each case has a work area of its own, so a .velmdefaults written for one case cannot change
  // the next. The expected "{AREA}/.velmdefaults" shows that velm takes the area as its home
  // directory, and the bare file names in the arguments show that it runs there.
  WorkArea area;
  for (const auto& [name, text] : c.files) area.write(name, text);
  std::vector<std::string> arguments = {"-q", "--nofiles"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  ProgramOutcome run = area.velm(arguments);
  std::string expected = c.out;
  // The path is known only at run time, so it is put in here; 6 is the length of "{AREA}". The
  // search starts over from the front after each replacement, so the loop ends only as long as the
  // path does not contain the placeholder itself.
  for (size_t at = expected.find("{AREA}"); at != std::string::npos; at = expected.find("{AREA}")) {
    expected.replace(at, 6, area.path());
  }
  // Not an ASSERT, so that a run that fails still shows how its screen differs from the expected
  // one.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(screenBeforeSummary(run.out), expected) << c.effect << "\n" << run.err;
}

// The fields are stimulus, pronunciation, cycles, how the run ended and the verdict. A network
// stopped before it has a pronunciation leaves that field empty, hence the two blanks in "cat  1
// LOWAC WRONG".
const char kCat83[] = "cat kat 83 NAMED CORRECT\n";
const char kCat56[] = "cat kat 56 NAMED CORRECT\n";

// The std::string around a first literal is needed wherever a constant like kCat83 is appended, as
// two character arrays cannot be added. In the stepping cases the last number of -S2 is the step
// size and that of -S the number of repetitions, both ends included: 0.2 to 0.3 in 2 repetitions
// steps by 0.1. With two stepped parameters the repetitions multiply: 2 values of GPCOnset times 3
// of ActivationRate give 6. The cycle counts of sea compare with each other: 70 combined, 75
// separate, 44 with its own unit excited.
INSTANTIATE_TEST_SUITE_P(
    Options, ScreenEffect,
    ::testing::Values(
        ScreenCase{"-p: the file's ActivationRate 0.3 names cat in 56 cycles, not 83",
                   {{"p.txt", "# faster\nActivationRate 0.3\n"}},
                   {"-p", "p.txt", "cat"},
                   std::string("Parameters loaded from file 'p.txt'\n") + kCat56},
        ScreenCase{"-P after -p: the command line's value wins",
                   {{"p.txt", "ActivationRate 0.3\n"}},
                   {"-p", "p.txt", "-P", "ActivationRate", "0.2", "cat"},
                   std::string("Parameters loaded from file 'p.txt'\n"
                               "Parameter changes:\n- ActivationRate set to 0.2\n") + kCat83},
        ScreenCase{"-P ActivationRate 0.3 names cat in 56 cycles",
                   {},
                   {"-P", "ActivationRate", "0.3", "cat"},
                   std::string("Parameter changes:\n- ActivationRate set to 0.3\n") + kCat56},
        ScreenCase{"-o: the option file's -P applies",
                   {{"opts", "# options\n-P ActivationRate 0.3\n"}},
                   {"-o", "opts", "cat"},
                   std::string("Parameter changes:\n- ActivationRate set to 0.3\n") + kCat56},
        ScreenCase{"~/.velmdefaults is read first and announced",
                   {{".velmdefaults", "-P ActivationRate 0.3\n"}},
                   {"cat"},
                   std::string("Parsed default options file '{AREA}/.velmdefaults'\n"
                               "Parameter changes:\n- ActivationRate set to 0.3\n") + kCat56},
        ScreenCase{"MAXCYCLES 1 stops cat unnamed", {}, {"cat", "1"}, "cat  1 LOWAC WRONG\n"},
        ScreenCase{"-c runs on to MAXCYCLES", {}, {"-c", "cat", "120"},
                   "cat kat 120 NAMED CORRECT\n"},
        ScreenCase{"-e adds the word classes and the phoneme counts", {}, {"-e", "bass"},
                   "bass HETEROPHONIC bas PWORD 85 NAMED CORRECT bas 3 3 0\n"},
        ScreenCase{"-s: separate homophone entries change sea's cycles", {}, {"-s", "sea"},
                   "sea si 75 NAMED CORRECT\n"},
        ScreenCase{"combined homophone entries, for comparison", {}, {"sea"},
                   "sea si 70 NAMED CORRECT\n"},
        ScreenCase{"-T: external excitation of sea's unit speeds sea up",
                   {},
                   {"-P", "SemanticsExternalExcitation", "0.5", "-T", "sea", "sea"},
                   "Parameter changes:\n- SemanticsExternalExcitation set to 0.5\n"
                   "Semantics external excitation target set to sea-si\n"
                   "sea si 44 NAMED CORRECT\n"},
        ScreenCase{"-T: excitation of another unit makes sea read as it",
                   {},
                   {"-P", "SemanticsExternalExcitation", "0.5", "-T", "cat", "sea"},
                   "Parameter changes:\n- SemanticsExternalExcitation set to 0.5\n"
                   "Semantics external excitation target set to cat-kat\n"
                   "sea kat 64 NAMED WRONG\n"},
        ScreenCase{"-S2: the stepping plan, then each repetition with its label",
                   {},
                   {"-S2", "ActivationRate", "0.2", "0.3", "0.1", "cat"},
                   std::string("Parameter stepping:\n"
                               "- ActivationRate starting at 0.2 stepping by 0.1 until 0.3\n"
                               "- Total number of repetitions of this simulation: 2\n"
                               "* ActivationRate \n* 0.2\n") +
                       kCat83 + "* ActivationRate \n* 0.3\n" + kCat56},
        ScreenCase{"-S: two steps from 0.2 to 0.3",
                   {},
                   {"-S", "ActivationRate", "0.2", "0.3", "2", "cat"},
                   std::string("Parameter stepping:\n"
                               "- ActivationRate starting at 0.2 stepping by 0.1 until 0.3\n"
                               "- Total number of repetitions of this simulation: 2\n"
                               "* ActivationRate \n* 0.2\n") +
                       kCat83 + "* ActivationRate \n* 0.3\n" + kCat56},
        ScreenCase{"two stepped parameters: six repetitions, the second varying fastest",
                   {},
                   {"-S2", "GPCOnset", "10", "11", "1", "-S2", "ActivationRate", "0.2", "0.4",
                    "0.1", "cat", "1"},
                   "Parameter stepping:\n"
                   "- GPCOnset starting at 10 stepping by 1 until 11\n"
                   "- ActivationRate starting at 0.2 stepping by 0.1 until 0.4\n"
                   "- Total number of repetitions of this simulation: 6\n"
                   "* GPCOnset ActivationRate \n* 10 0.2\ncat  1 LOWAC WRONG\n"
                   "* GPCOnset ActivationRate \n* 10 0.3\ncat  1 LOWAC WRONG\n"
                   "* GPCOnset ActivationRate \n* 10 0.4\ncat  1 LOWAC WRONG\n"
                   "* GPCOnset ActivationRate \n* 11 0.2\ncat  1 LOWAC WRONG\n"
                   "* GPCOnset ActivationRate \n* 11 0.3\ncat  1 LOWAC WRONG\n"
                   "* GPCOnset ActivationRate \n* 11 0.4\ncat  1 LOWAC WRONG\n"},
        ScreenCase{"--whammies sea: the translation and its one whammy", {}, {"--whammies", "sea"},
                   "sea si 1 2:E->i\n"},
        ScreenCase{"--reg cat: the rules applied, letter by letter", {}, {"--reg", "cat"},
                   "cat (A)c->k (A)a->a (A)t->t kat\n"},
        ScreenCase{"--irreglist: the one word the rules misread", {}, {"--irreglist"},
                   "bass bEs OSP 6 5 350 reg: bas\n"},
        ScreenCase{"--regcheck: its placeholder line", {}, {"--regcheck"},
                   "regcheck is not yet implemented.\n"},
        ScreenCase{"--version: the version line alone", {}, {"--version", "cat"},
                   "VELM-SEM 1.2.1.3\n"}));

// The batch file words.txt, run with -b.
ScreenCase batchCase(const char* effect, const std::string& batch, const std::string& out,
                     std::vector<std::string> options = {}) {
  // The options are taken by value so that they can be extended here. They land in front of -b,
  // giving for example "-x 1 -b words.txt", and the name has to match the file written below.
  options.insert(options.end(), {"-b", "words.txt"});
  return ScreenCase{effect, {{"words.txt", batch}}, options, out};
}

// Cases that carry state from one stimulus to the next begin with this command, because by default
// the network is reset after a stimulus. It is not reset before one: "!prime 20 cat" then cat
// needs only 83 - 20 = 63 cycles with autoreset still on.
const char kAutoresetOff[] = "Automatic VELM reset disabled\n";

INSTANTIATE_TEST_SUITE_P(
    BatchCommands, ScreenEffect,
    ::testing::Values(
        batchCase("a parameter change applies to the next stimulus, default restores it",
                  "cat\n!ActivationRate 0.3\ncat\n!ActivationRate default\ncat\n",
                  std::string(kCat83) + "Parameter ActivationRate set to 0.3\n" + kCat56 +
                      "Parameter ActivationRate set to 0.2\n" + kCat83),
        batchCase("autoreset off leaves cat's state for the next cat",
                  "!autoreset off\ncat\ncat\n",
                  std::string(kAutoresetOff) + kCat83 + "cat kat 1 NAMED CORRECT\n"),
        batchCase("autoreset on resets at once and after each stimulus",
                  "!autoreset off\ncat\n!autoreset on\ncat\ncat\n",
                  std::string(kAutoresetOff) + kCat83 +
                      "Automatic VELM reset enabled. VELM Model has been reset\n" + kCat83 +
                      kCat83),
        batchCase("reset returns the network to rest", "!autoreset off\ncat\n!reset\ncat\n",
                  std::string(kAutoresetOff) + kCat83 + "VELM model reset\n" + kCat83),
        batchCase("decay with a value: 20 cycles at 0.5 bring the network back to rest",
                  "!autoreset off\ncat\n!decay 20 0.5\ncat\n",
                  std::string(kAutoresetOff) + kCat83 +
                      "Ran 20 cycles of decay. Decay levels: Letter 0.5 Orth 0.5 Sem 0.5 Phon 0.5 "
                      "Phoneme 0.5\n" +
                      kCat83),
        batchCase("decay without values uses the language's decay of 0: nothing decays",
                  "!autoreset off\ncat\n!decay 20\ncat\n",
                  std::string(kAutoresetOff) + kCat83 + "Ran 20 decay cycles\n" +
                      "cat kat 1 NAMED CORRECT\n"),
        batchCase("decay of one cycle at 1 brings every layer to 0",
                  "!autoreset off\ncat\n!decay 1 1\ncat\n",
                  std::string(kAutoresetOff) + kCat83 +
                      "Ran 1 cycle of decay. Decay levels: Letter 1 Orth 1 Sem 1 Phon 1 Phoneme 1\n" +
                      kCat83),
        batchCase("decay with five values, in the order Letter Orth Sem Phon Phoneme",
                  "!autoreset off\ncat\n!decay 2 1 1 1 1 1\ncat\n!decay 2 0 0 0 0 0\ncat\n",
                  std::string(kAutoresetOff) + kCat83 +
                      "Ran 2 cycles of decay. Decay levels: Letter 1 Orth 1 Sem 1 Phon 1 Phoneme 1\n" +
                      kCat83 +
                      "Ran 2 cycles of decay. Decay levels: Letter 0 Orth 0 Sem 0 Phon 0 Phoneme 0\n" +
                      "cat kat 1 NAMED CORRECT\n"),
        batchCase("noinput without values", "!autoreset off\ncat\n!noinput 20\ncat\n",
                  std::string(kAutoresetOff) + kCat83 + "Ran 20 cycles with no input\n" +
                      "cat kat 1 NAMED CORRECT\n"),
        batchCase("prime with cat for 20 cycles leaves cat 63 of its 83",
                  "!prime 20 cat\ncat\n!prime 20 bat\ncat\n",
                  "VELM Model primed with cat for 20 cycles\ncat kat 63 NAMED CORRECT\n"
                  "VELM Model primed with bat for 20 cycles\ncat kat 80 NAMED CORRECT\n"),
        batchCase("prime then decay at 1 undoes the priming",
                  "!prime 20 cat then decay 20 1\ncat\n",
                  std::string("VELM Model primed with cat for 20 cycles\n"
                              "Ran 20 cycles of decay. Decay levels: Letter 1 Orth 1 Sem 1 Phon 1 "
                              "Phoneme 1\n") +
                      kCat83),
        batchCase("semtarget sets, clears and forgets the excited unit",
                  "!SemanticsExternalExcitation 0.5\n!semtarget cat\nsea\n!semtarget none\nsea\n"
                  "!semtarget cat\n!semtarget nothing\nsea\n",
                  "Parameter SemanticsExternalExcitation set to 0.5\n"
                  "External semantic excitation target set to cat-kat\nsea kat 64 NAMED WRONG\n"
                  "Semantics external excitation target cleared\nsea si 70 NAMED CORRECT\n"
                  "External semantic excitation target set to cat-kat\n"
                  "Error: 'nothing' is not in the semantics layer\nsea si 70 NAMED CORRECT\n"),
        batchCase("quit ends the pass", "cat\n!quit\nbat\n", std::string(kCat83) + "Goodbye.\n"),
        batchCase("a cycle limit and labels on a stimulus line", "3 bet HF\ncat 300\n",
                  std::string("bet  3 LOWAC WRONG\n") + kCat83),
        batchCase("-x 1 ends the pass at the first WRONG", "cat\n3 bet\nsea\n",
                  std::string(kCat83) + "bet  3 LOWAC WRONG\n", {"-x", "1"}),
        batchCase("--bpart 2 2 runs the second and third counted lines",
                  "# comment\ncat\n\n3 bet\nsea\nbat\n",
                  "bet  3 LOWAC WRONG\nsea si 70 NAMED CORRECT\n", {"--bpart", "2", "2"}),
        batchCase("-j 2 prints the serial run's lines in order", "cat\n3 bet\nsea\nbat\n",
                  std::string(kCat83) + "bet  3 LOWAC WRONG\nsea si 70 NAMED CORRECT\n" +
                      "bat bat 90 NAMED CORRECT\n",
                  {"-j", "2"}),
        ScreenCase{"a batch MAXCYCLES is the default limit of its lines",
                   {{"words.txt", "cat\n"}},
                   {"-b", "words.txt", "5"},
                   "cat  5 LOWAC WRONG\n"}));

// --- Files: options whose effect is in the output directory. ---

class FileEffect : public ::testing::Test {
 protected:
  // Puts -q in front, which leaves out the banner and language block but not the output directory
  // line. Tests that need those parts call area_.velm directly. A failed run is reported with its
  // standard error, and the test goes on.
  ProgramOutcome velm(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "-q");
    ProgramOutcome run = area_.velm(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return run;
  }
  // Names are relative to the work area, so files in an output directory are reached as
  // "cat.velm/cat.RT".
  std::string file(const std::string& name) const { return readFile(area_.file(name)); }
  bool exists(const std::string& name) const { return std::filesystem::exists(area_.file(name)); }
  // The names in the work area, the tiny language's link left out.
  std::set<std::string> entries() const {
    // A set, because directory iteration has no fixed order; it can then be compared as a whole,
    // which also catches files nobody expected.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(area_.path())) {
      names.insert(entry.path().filename().string());
    }
    names.erase("tiny");
    return names;
  }
  // GoogleTest builds a new fixture for each test, but runs within one test share this area. A
  // repeated run of cat then finds cat.velm taken and writes to cat-1.velm, then cat-2.velm, so
  // the order of the velm calls decides which directory holds which run.
  WorkArea area_;
};

TEST_F(FileEffect, TheWordIsAdaptedBeforeTheDirectoryIsNamed) {
  // BAck becomes bac, and both the directory and the RT file must carry the adapted name. The
  // entries check also rules out a second directory under the name as typed.
  ProgramOutcome run = velm({"BAck"});
  EXPECT_EQ(run.out, "Output directory: bac.velm\nbac bak 209 NAMED CORRECT\n");
  EXPECT_EQ(entries(), std::set<std::string>{"bac.velm"});
  EXPECT_TRUE(exists("bac.velm/bac.RT"));
  EXPECT_TRUE(exists("bac.velm/parameters"));
}

TEST_F(FileEffect, NoFilesWritesNothingAndRdirNamesTheDirectory) {
  // -a asks for an activation file, so the empty work area shows that --nofiles wins over it.
  velm({"--nofiles", "-a", "cat"});
  EXPECT_EQ(entries(), std::set<std::string>{});
  // With -r the result file is cat.times in place of cat.RT, and with --rdir no cat.velm appears.
  ProgramOutcome run = velm({"--rdir", "out", "-r", "times", "cat"});
  EXPECT_EQ(run.out, std::string("Output directory: out\n") + kCat83);
  EXPECT_EQ(entries(), std::set<std::string>{"out"});
  EXPECT_TRUE(exists("out/cat.times"));
  EXPECT_FALSE(exists("out/cat.RT"));
  // The newline in front anchors the match to the start of a line.
  EXPECT_NE(file("out/cat.times").find("\ncat kat 83 NAMED CORRECT\n"), std::string::npos);
}

TEST_F(FileEffect, ActivationFilesTakeTheExtensionOfA) {
  velm({"cat"});
  EXPECT_FALSE(exists("cat.velm/cat.acts"));
  // The default extension is acts, and -A gives another one. Each run has its own directory, so
  // the absence of cat.acts in the third says something about -A alone.
  velm({"-a", "cat"});
  EXPECT_TRUE(exists("cat-1.velm/cat.acts"));
  velm({"-A", "levels", "cat"});
  EXPECT_TRUE(exists("cat-2.velm/cat.levels"));
  EXPECT_FALSE(exists("cat-2.velm/cat.acts"));
  EXPECT_EQ(lastCycle(file("cat-2.velm/cat.levels")), 83);
  EXPECT_EQ(file("cat-2.velm/cat.levels").rfind("; VELM-SEM 1.2.1.3 Activation Levels File\n", 0),
            0u);
}

TEST_F(FileEffect, MinimumActivationIsInTheHeaderAndBoundsEveryReportedValue) {
  // The default run comes first and so owns cat.velm; the run with -m 0.5 goes to cat-1.velm.
  velm({"-a", "cat"});
  velm({"-m", "0.5", "-a", "cat"});
  const std::string plain = file("cat.velm/cat.acts");
  const std::string high = file("cat-1.velm/cat.acts");
  EXPECT_NE(plain.find("\n; Minimum activation level reported: 0.02\n"), std::string::npos);
  EXPECT_NE(high.find("\n; Minimum activation level reported: 0.5\n"), std::string::npos);
  std::vector<double> plainValues = reportedActivations(plain);
  std::vector<double> highValues = reportedActivations(high);
  // Without this the loop over highValues could pass on an empty list.
  ASSERT_FALSE(highValues.empty());
  for (double value : plainValues) EXPECT_GE(value, 0.02);
  for (double value : highValues) EXPECT_GE(value, 0.5);
  size_t between = 0;
  // Adds 1 for each value below 0.5, as the comparison converts to 0 or 1.
  for (double value : plainValues) between += value < 0.5;
  EXPECT_GT(between, 0u) << "the default run reports values below 0.5";
  // The minimum bounds the report, not the run: both runs compute the same activations, so the
  // second list must be exactly as long as the first without its values below 0.5. A filter that
  // dropped too much would pass the loops above but fail here.
  EXPECT_EQ(plainValues.size() - between, highValues.size())
      << "-m 0.5 leaves out exactly the values below 0.5";
}

TEST_F(FileEffect, ModelOptionsShowInTheLanguageBlockOfScreenAndFiles) {
  struct Case {
    // The options under test, then the two lines of the language block they must lead to, written
    // without the comment prefix that files put in front.
    std::vector<std::string> options;
    std::string lexicon;
    std::string units;
  };
  // The counts differ by one because sea and see share the pronunciation si, and so one entry when
  // homophones are combined.
  const std::string combined = "- Phonological Lexicon entries: 12 (using COMBINED entries for homophones)\n";
  const std::string separate = "- Phonological Lexicon entries: 13 (using SEPARATE entries for homophones)\n";
  const std::vector<Case> cases = {
      {{}, combined, "- Visual Feature and Letter Layer units: 6 Phoneme Layer: 6\n"},
      {{"-s"}, separate, "- Visual Feature and Letter Layer units: 6 Phoneme Layer: 6\n"},
      {{"-no", "8"}, combined, "- Visual Feature and Letter Layer units: 8 Phoneme Layer: 6\n"},
      {{"-np", "7"}, combined, "- Visual Feature and Letter Layer units: 6 Phoneme Layer: 7\n"},
  };
  for (const Case& c : cases) {
    // A new area for each case keeps the output directory at wordstxt.velm; in a shared one the
    // later cases would write to numbered directories. The file name words.txt loses its dot
    // there.
    WorkArea area;
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"-a", "-b", "words.txt"});
    area.write("words.txt", "cat\n");
    // Run without -q, which would leave the language block off the screen.
    ProgramOutcome run = area.velm(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::pair<std::string, std::string>> places = {
        {"screen", run.out},
        {"RT file", readFile(area.file("wordstxt.velm/wordstxt.RT"))},
        {"statistics file", readFile(area.file("wordstxt.velm/wordstxt.stats"))},
        {"activation file", readFile(area.file("wordstxt.velm/cat.acts"))}};
    for (const auto& [place, text] : places) {
      // Files carry the block as comment lines starting with "; ", while the screen shows it bare.
      const std::string prefix = place == "screen" ? "" : "; ";
      EXPECT_NE(text.find(prefix + c.lexicon), std::string::npos) << place << "\n" << text;
      EXPECT_NE(text.find(prefix + c.units), std::string::npos) << place << "\n" << text;
    }
  }
}

TEST_F(FileEffect, QuietLeavesOutTheBannerAndTheLanguageBlock) {
  // Goes past the velm helper, which would add -q.
  ProgramOutcome loud = area_.velm({"--nofiles", "cat"});
  EXPECT_EQ(loud.out.rfind("VELM-SEM 1.2.1.3\n", 0), 0u) << loud.out;
  EXPECT_NE(loud.out.find("\nLanguage: Tiny\n"), std::string::npos) << loud.out;
  for (const char* quiet : {"-q", "--quiet"}) {
    // Compares the whole output, so anything besides the result line fails, for the short and the
    // long form of the option alike.
    EXPECT_EQ(area_.velm({quiet, "--nofiles", "cat"}).out, kCat83) << quiet;
  }
}

TEST_F(FileEffect, ExtraInformationExtendsTheRTLine) {
  velm({"-e", "bass"});
  const std::string rt = file("bass.velm/bass.RT");
  // Only the last line is compared, since header lines come before the results. The expected text
  // is the one the screen shows for the same word in the -e case above.
  EXPECT_EQ(lines(rt).back(), "bass HETEROPHONIC bas PWORD 85 NAMED CORRECT bas 3 3 0");
}

TEST_F(FileEffect, ProgressCountsTheLinesOnStandardError) {
  area_.write("words.txt", "cat\n!reset\nbat\n");
  ProgramOutcome run = velm({"--nofiles", "--progress", "-b", "words.txt"});
  // The batch command counts as a line beside cat and bat, hence 3 of 3. Only the start is
  // compared; what follows the comma is left open.
  EXPECT_EQ(run.err.rfind("velm: 3 of 3 lines, ", 0), 0u) << run.err;
  // The same batch without the option must leave standard error empty.
  EXPECT_EQ(velm({"--nofiles", "-b", "words.txt"}).err, "");
}

// The regular and the irregular list split the vocabulary's data lines
// between them, each line in one list.
TEST_F(FileEffect, RegularAndIrregularListsSplitTheVocabulary) {
  std::vector<std::string> vocabulary;
  for (const std::string& line : lines(readFile(area_.file("tiny/vocabulary")))) {
    // Comments and empty lines are not data, and neither list prints them.
    if (!line.empty() && line[0] != '#') vocabulary.push_back(line);
  }
  std::vector<std::string> listed = lines(velm({"--reglist"}).out);
  std::vector<std::string> irregular = lines(velm({"--irreglist"}).out);
  // An ASSERT, because irregular[0] is read right after it.
  ASSERT_EQ(irregular.size(), 1u);
  EXPECT_EQ(irregular[0], "bass bEs OSP 6 5 350 reg: bas");
  // Cutting at " reg: " takes off the regularised pronunciation and leaves "bass bEs OSP 6 5 350",
  // the line as the vocabulary has it.
  listed.push_back(irregular[0].substr(0, irregular[0].find(" reg: ")));
  // Sorted on both sides, since the order of listing is not what is tested. Duplicates survive
  // sorting, so a word printed in both lists or in neither makes the comparison fail.
  std::sort(listed.begin(), listed.end());
  std::sort(vocabulary.begin(), vocabulary.end());
  EXPECT_EQ(listed, vocabulary);
}

TEST_F(FileEffect, UnitOptionsSizeTheLayersInTheActivationFile) {
  velm({"-a", "-no", "8", "cat"});
  const std::string acts = file("cat.velm/cat.acts");
  // Eight positions are numbered VF0 to VF7. cat fills only the first three, so the last one shows
  // the blank: no features and a "+".
  EXPECT_EQ(cycleLines(acts, 1, "VF").size(), 8u);
  EXPECT_EQ(cycleLines(acts, 1, "VF").back(), "Cycle1 VF7 0000 +");
}

TEST_F(FileEffect, TheParametersFileMarksChangedValues) {
  area_.write("p.txt", "ActivationRate 0.3\n");
  // One value comes from the parameter file and one from the command line; both must be marked
  // with a star.
  velm({"-p", "p.txt", "-P", "LetterNoise", "0.01", "cat"});
  const std::string parameters = file("cat.velm/parameters");
  EXPECT_NE(parameters.find("\nActivationRate 0.3*\n"), std::string::npos) << parameters;
  EXPECT_NE(parameters.find("\nLetterNoise 0.01*\n"), std::string::npos) << parameters;
  // The newline directly after 0.05 is what proves that an unchanged value has no star.
  EXPECT_NE(parameters.find("\nFrequencyScale 0.05\n"), std::string::npos) << parameters;
}

TEST_F(FileEffect, RunsWithoutSeedRecordDifferentSeedsAndSeedRepeatsARun) {
  const std::vector<std::string> noisy = {"-P", "LetterNoise", "0.05", "-a", "cat"};
  // Two identical runs without --seed go to cat.velm and cat-1.velm; the seeded pair further down
  // gets cat-2.velm and cat-3.velm.
  velm(noisy);
  velm(noisy);
  const std::string first = recordedSeed(file("cat.velm/cat.RT"));
  const std::string second = recordedSeed(file("cat-1.velm/cat.RT"));
  // Two missing seeds would both be "", so this tells a missing record apart from a repeated seed.
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second) << "two unseeded runs drew the same seed";
  // The activation file must name the same seed as the RT file of its run.
  EXPECT_NE(file("cat.velm/cat.acts").find("; Random seed: " + first + "\n"), std::string::npos);

  std::vector<std::string> seeded = noisy;
  seeded.insert(seeded.begin(), {"--seed", "42"});
  ProgramOutcome one = velm(seeded);
  ProgramOutcome two = velm(seeded);
  EXPECT_EQ(recordedSeed(file("cat-2.velm/cat.RT")), "42");
  EXPECT_EQ(recordedSeed(file("cat-3.velm/cat.RT")), "42");
  // Only the last lines are compared, because the output directory line names a different
  // directory in each run.
  EXPECT_EQ(lines(one.out).back(), lines(two.out).back());
  // The whole files must match, headers included, so nothing that varies from run to run, such as
  // the directory name, may be written into them.
  EXPECT_EQ(file("cat-2.velm/cat.acts"), file("cat-3.velm/cat.acts"));
}

// Noise changes a run: a large letter noise at a fixed seed does not name
// cat in the noise-free 83 cycles.
TEST_F(FileEffect, NoiseChangesTheRun) {
  ProgramOutcome noisy = velm({"--nofiles", "--seed", "42", "-P", "LetterNoise", "0.05", "cat"});
  // The blank after 83 ends the number, so a count that merely begins with 83 would not be taken
  // for it.
  EXPECT_EQ(noisy.out.find("cat kat 83 "), std::string::npos) << noisy.out;
}

TEST_F(FileEffect, DecayAndNoinputCyclesGoIntoTheActivationFile) {
  area_.write("decay.txt", "!autoreset off\ncat\n!decay 20 0.5\ncat\n");
  area_.write("noinput.txt", "!autoreset off\ncat\n!noinput 20\ncat\n");
  // With autoreset off the cycle count runs on through the commands and the second cat, and both
  // runs of cat share one cat.acts. That is why one file can be expected to reach cycle 186 in the
  // first batch and 104 in the second.
  velm({"-a", "--rdir", "decay", "-b", "decay.txt"});
  velm({"-a", "--rdir", "noinput", "-b", "noinput.txt"});
  // 83 cycles of cat, 20 of decay, then cat again: 83 from rest, 1 without.
  EXPECT_EQ(lastCycle(file("decay/cat.acts")), 83 + 20 + 83);
  const std::string noinput = file("noinput/cat.acts");
  EXPECT_EQ(lastCycle(noinput), 83 + 20 + 1);
  // The noinput cycles see the blank stimulus at every position; cat's
  // cycles see cat.
  EXPECT_EQ(cycleLines(noinput, 83, "VF")[0], "Cycle83 VF0 0100 c");
  // The 20 noinput cycles follow cat's 83, so they are numbered 84 to 103.
  for (int cycle = 84; cycle <= 103; ++cycle) {
    std::vector<std::string> features = cycleLines(noinput, cycle, "VF");
    ASSERT_EQ(features.size(), 6u) << cycle;
    for (const std::string& line : features) {
      // The last six characters of a VF line are the four feature digits, a blank and the letter
      // shown.
      EXPECT_EQ(line.substr(line.size() - 6), "0000 +") << line;
    }
  }
}

// With the letters' decay trigger at 0.01 the decay of a noinput command
// applies to every letter: at 1 it clears the letter layer in each of its
// cycles, at the language's 0 the letters stay reported.
TEST_F(FileEffect, NoinputValuesDecayTheLayersDuringItsCycles) {
  // The trigger is set in the batch before cat runs, so both batches reach cycle 83 in the same
  // way and differ only in the value given to noinput.
  const std::string start = "!autoreset off\n!LetterDecayTrigger 0.01\ncat\n";
  area_.write("full.txt", start + "!noinput 3 1\ncat\n");
  area_.write("none.txt", start + "!noinput 3\ncat\n");
  velm({"-a", "--rdir", "full", "-b", "full.txt"});
  velm({"-a", "--rdir", "none", "-b", "none.txt"});
  const std::string full = file("full/cat.acts");
  const std::string none = file("none/cat.acts");
  // Cycles 84 to 86 are the three noinput cycles. The letters must be gone in the first of them
  // already, not just by the last.
  for (int cycle = 84; cycle <= 86; ++cycle) {
    EXPECT_EQ(cycleLines(full, cycle, "L").size(), 0u) << cycle;
    EXPECT_EQ(cycleLines(none, cycle, "L").size(), 6u) << cycle;
  }
  // The control: the batch that clears the letters still reported them one cycle earlier, so the
  // zeros above come from the command.
  EXPECT_EQ(cycleLines(full, 83, "L").size(), 6u);
}

TEST_F(FileEffect, SteppingLabelsTheRTFileAndCountsEachRepetition) {
  velm({"-a", "-S2", "ActivationRate", "0.2", "0.3", "0.1", "cat"});
  const std::string rt = file("cat.velm/cat.RT");
  // In the RT file the labels start with "; ", where the screen has "* ". Matching both
  // repetitions in one string also fixes their order and lets nothing stand between them.
  EXPECT_NE(rt.find("; ActivationRate \n; 0.2\ncat kat 83 NAMED CORRECT\n"
                    "; ActivationRate \n; 0.3\ncat kat 56 NAMED CORRECT\n"),
            std::string::npos)
      << rt;
  // Each repetition has a numbered activation file whose cycles start again from 1, so the second
  // ends at 56 rather than 83 + 56. The RT and statistics files are shared by both repetitions and
  // keep the plain name.
  EXPECT_EQ(lastCycle(file("cat.velm/cat-1.acts")), 83);
  EXPECT_EQ(lastCycle(file("cat.velm/cat-2.acts")), 56);
  EXPECT_FALSE(exists("cat.velm/cat.acts"));
  EXPECT_TRUE(exists("cat.velm/cat.stats"));
}

}  // namespace
}  // namespace velm
