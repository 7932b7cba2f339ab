// The option language of velm, read from argument lists: what each list sets
// and which fault it reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/error.h"
#include "driver/command_line.h"
#include "driver/options.h"

namespace velm {
namespace {

using Arguments = std::vector<std::string>;

// An existing file is needed here because -b is refused during parsing when its file is missing;
// the cases that test something else would then report that fault.
const std::string kBatch = std::string(TEST_DATA_DIR) + "/driver/words.txt";

// Quotes each argument so that an empty one or one with blanks shows in a failure message. The
// text is only for reading: a quote inside an argument is not escaped.
std::string describe(const Arguments& arguments) {
  std::string text = "velm";
  for (const std::string& argument : arguments) text += " '" + argument + "'";
  return text;
}

Options parse(const Arguments& arguments) {
  // The parser expects the program's name as the first word, so the lists in the tests leave it
  // out and it is added here. Each call starts from a new Options, so no setting passes from one
  // case to the next, and an Error goes on to the caller.
  Arguments all{"velm"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  Options options;
  parseCommandLine(all, options);
  return options;
}

// The message of the Error that parsing raises, or "" when there is none.
std::string parseError(const Arguments& arguments) {
  // The options themselves are thrown away. A list that parses without a fault gives "", which
  // differs from each message expected below, so a fault that goes unreported fails its case.
  // Exceptions that are not an Error pass through.
  try {
    parse(arguments);
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

struct FaultCase {
  Arguments arguments;
  // Compared as a whole. Parameter names appear as they were typed: a fault in "-P gpconset -1"
  // speaks of gpconset, although the name is found without regard to case.
  std::string message;
};

// The first fault found is the one reported, so a list with two faults fixes the order of the
// checks: {"-z", "-h"} must name -z, and a negative end value is told before the bad step "x".
// Options end at the first positional argument, which is why "-q" after a word is read as a
// maximum cycles value. Arguments are counted before they are looked at, so "-S2 ActivationRate 0
// 1" fails for its number of arguments.
TEST(CommandLine, ReportsEachFault) {
  // Some values sit at the edge of a type. 1e-60 is above zero but becomes 0 in a float;
  // 2147483648 is one more than 32 signed bits hold, and 4294967296 would wrap to 0. For -S the
  // step is worked out from the number of points: 5 to 6 in 3 points gives (6 - 5) / 2 = 0.5,
  // refused for an integer parameter, and 0.3 to 0.3 in 4 points gives 0, refused as a step.
  const std::vector<FaultCase> cases = {
      // Positional arguments.
      {{}, "No input word provided"},
      {{"-q"}, "No input word provided"},
      {{"word", "-q"}, "Invalid maximum cycles value - -q"},
      {{"cat", "12x"}, "Invalid maximum cycles value - 12x"},
      {{"cat", "0x10"}, "Invalid maximum cycles value - 0x10"},
      {{"cat", "0"}, "maximum cycles must be greater than zero"},
      {{"cat", "-5"}, "maximum cycles must be greater than zero"},
      {{"cat", "10", "7"}, "Error - extraneous arguments after maximum cycles argument"},
      {{"-b", kBatch, "500", "7"}, "Error - extraneous arguments after maximum cycles argument"},
      {{"--reglist", "cat"}, "Illegal argument - cat"},
      {{"--irreglist", "cat"}, "Illegal argument - cat"},
      {{"-b", "--", "-S", "ActivationRate", "0.2", "0.5", "4"},
       "Cannot use parameter stepping with console batch input mode."},
      {{"-S2", "ActivationRate", "0.2", "0.5", "0.1", "-b", "--"},
       "Cannot use parameter stepping with console batch input mode."},
      // Recognising options.
      {{"-z"}, "unrecognised option '-z'"},
      {{"-nx", "w"}, "unrecognised option '-nx'"},
      {{"-Q", "w"}, "unrecognised option '-Q'"},
      {{"--", "w"}, "unrecognised option '--'"},
      {{"-", "w"}, "unrecognised option '-'"},
      {{"--Reg", "w"}, "unrecognised option '--Reg'"},
      {{"-help"}, "unrecognised option '-help'"},
      {{"-z", "-h"}, "unrecognised option '-z'"},
      // Missing arguments.
      {{"-x"}, "option -x requires an argument"},
      {{"--rdir"}, "option --rdir requires an argument"},
      {{"-P", "LetterNoise"}, "option -P requires 2 arguments"},
      {{"--bpart", "1"}, "option --bpart requires 2 arguments"},
      {{"-S2", "ActivationRate", "0", "1"}, "option -S2 requires 4 arguments"},
      {{"-S", "ActivationRate"}, "option -S requires 4 arguments"},
      // Run modes exclude each other.
      {{"-b", kBatch, "--reg"}, "cannot use --reg with -b"},
      {{"-b", kBatch, "-b", kBatch}, "cannot use -b with -b"},
      {{"--reg", "--whammies"}, "cannot use --whammies with --reg"},
      {{"--regcheck", "-b", kBatch}, "cannot use -b with --regcheck"},
      {{"-b", "/nonexistent/words"}, "Batch file '/nonexistent/words' does not exist."},
      {{"-b", TEST_DATA_DIR}, std::string("Cannot open ") + TEST_DATA_DIR + ": Is a directory"},
      // Option values.
      {{"-m", "0", "w"}, "the value for -m must be greater than zero"},
      {{"-m", "1e-60", "w"}, "the value for -m must be greater than zero"},
      {{"-m", "x", "w"}, "the value for -m must be a real number"},
      {{"-m", "nan", "w"}, "the value for -m must be a real number"},
      {{"-m", "0x1p-2", "w"}, "the value for -m must be a real number"},
      {{"-no", "0", "w"}, "the value for -no must be greater than zero"},
      {{"-np", "x", "w"}, "the value for -np must be an integer"},
      {{"-np", "2.0", "w"}, "the value for -np must be an integer"},
      {{"-x", "0", "w"}, "the value for the -x argument should be 1 or more"},
      {{"-x", "1.5", "w"}, "the value for the -x argument must be an integer"},
      {{"-x", "99999999999", "w"}, "the value for the -x argument must be an integer"},
      {{"--bpart", "1", "2147483648", "w"}, "the values for the --bpart argument must be integers"},
      {{"-no", "4294967296", "w"}, "the value for -no must be an integer"},
      {{"--rdir", "a/b", "w"}, "Illegal character in rdir argument -- /"},
      {{"--rdir", "ok.dir_1-x y", "w"}, "Illegal character in rdir argument --  "},
      {{"--rdir", ".", "w"}, "the rdir argument must name a directory of its own, not '.'"},
      {{"--rdir", "..", "w"}, "the rdir argument must name a directory of its own, not '..'"},
      {{"-r", "/../../escapeR", "w"}, "the extension of -r cannot hold '/' or '..', as in '/../../escapeR'"},
      {{"-r", "a..b", "w"}, "the extension of -r cannot hold '/' or '..', as in 'a..b'"},
      {{"-A", "x/y", "w"}, "the extension of -A cannot hold '/' or '..', as in 'x/y'"},
      {{"--bpart", "x", "2", "w"}, "the values for the --bpart argument must be integers"},
      {{"--bpart", "1", "2.5", "w"}, "the values for the --bpart argument must be integers"},
      {{"--bpart", "0", "2", "w"}, "the starting line for the --bpart argument must be greater than zero"},
      {{"--bpart", "1", "0", "w"}, "the number of lines for the --bpart argument must be greater than zero"},
      {{"-P", "Nope", "0.1", "w"}, "Nope is not a valid parameter name"},
      {{"-P", "LetterNoise", "abc", "w"}, "the value for LetterNoise must be a real number"},
      {{"-P", "LetterNoise", "nan", "w"}, "the value for LetterNoise must be a real number"},
      {{"-P", "LetterNoise", "inf", "w"}, "the value for LetterNoise must be a real number"},
      {{"-P", "GPCOnset", "2.5", "w"}, "the value for GPCOnset must be an integer"},
      {{"-P", "gpconset", "-1", "w"}, "the value for gpconset cannot be less than zero"},
      {{"-P", "letternoise", "-0.1", "w"}, "the value for letternoise cannot be less than zero"},
      {{"-P", "LetterNoise", "1.5", "w"}, "the value for LetterNoise cannot exceed 1.0"},
      // Stepping, in the order of its checks.
      {{"-S", "Bogus", "0", "1", "3", "w"}, "Bogus is not a valid parameter name"},
      {{"-S", "ActivationRate", "a", "1", "3", "w"},
       "start value for ActivationRate stepping must be a real number"},
      {{"-S", "ActivationRate", "0", "1x", "3", "w"},
       "end value for ActivationRate stepping must be a real number"},
      {{"-S", "ActivationRate", "0", "1", "3", "-S2", "ActivationRate", "0", "1", "0.5", "w"},
       "cannot step ActivationRate multiple times"},
      {{"-S", "ActivationRate", "-0.1", "1", "3", "w"},
       "stepping start and end values cannot be negative"},
      {{"-S", "ActivationRate", "0.5", "-1", "x", "w"},
       "stepping start and end values cannot be negative"},
      {{"-S2", "ActivationRate", "0.2", "0.5", "x", "w"},
       "step value for ActivationRate must be a real number"},
      {{"-S", "ActivationRate", "0.2", "0.5", "2.5", "w"},
       "step value for ActivationRate must be an integer"},
      {{"-S", "ActivationRate", "0.2", "0.5", "1", "w"},
       "the number of steps for ActivationRate must be at least 2"},
      {{"-S", "ActivationRate", "0.2", "0.5", "0", "w"},
       "the number of steps for ActivationRate must be at least 2"},
      {{"-S", "ActivationRate", "0.2", "0.5", "-3", "w"},
       "the number of steps for ActivationRate must be at least 2"},
      {{"-S", "ActivationRate", "0.3", "0.3", "4", "w"}, "step value for ActivationRate cannot be 0"},
      {{"-S2", "ActivationRate", "0.2", "0.5", "0", "w"}, "step value for ActivationRate cannot be 0"},
      {{"-S2", "ActivationRate", "0.2", "0.5", "-0.1", "w"},
       "step value for ActivationRate cannot be negative when the start value is less than the "
       "end value"},
      {{"-S", "GPCOnset", "5", "6", "3", "w"}, "integer values only for stepping parameter GPCOnset"},
      {{"-S2", "GPCOnset", "5", "7", "0.5", "w"}, "integer values only for stepping parameter GPCOnset"},
      {{"-S2", "GPCOnset", "5.5", "7", "1", "w"}, "integer values only for stepping parameter GPCOnset"},
      {{"-S2", "gpconset", "5", "7.5", "1", "w"}, "integer values only for stepping parameter gpconset"},
  };
  // EXPECT_EQ lets the loop go on after a failure, so one run shows each case that differs, with
  // its argument list.
  for (const FaultCase& c : cases) {
    EXPECT_EQ(parseError(c.arguments), c.message) << describe(c.arguments);
  }
}

struct SettingCase {
  Arguments arguments;
  // Returns void because the ASSERT macros used in some checks need that. A failed ASSERT leaves
  // only the check, not the loop over the cases.
  std::function<void(const Options&)> check;
};

// The first case, a lone word, pins down the defaults. The later ones look mostly at what their
// own list changes, so a changed default has to be updated in the first case.
TEST(CommandLine, SetsWhatEachListAsks) {
  const std::vector<SettingCase> cases = {
      {{"cat"},
       [](const Options& o) {
         EXPECT_EQ(o.runMode, RunMode::Single);
         EXPECT_EQ(o.input, "cat");
         EXPECT_EQ(o.languageName, "english-sem-1.1.7.1");
         // Extensions are stored with their dot, also when -r or -A gives them without one.
         EXPECT_EQ(o.rtExtension, ".RT");
         EXPECT_EQ(o.activationExtension, ".acts");
         EXPECT_EQ(o.defaultMaxCycles, 1000);
         // -x refuses values below 1, so -1 cannot come from the command line and stays distinct
         // from a limit that was asked for. The same holds for the batch line count of 0, which
         // --bpart refuses.
         EXPECT_EQ(o.incorrectResultLimit, -1);
         EXPECT_EQ(o.batchStartLine, 1);
         EXPECT_EQ(o.batchLineCount, 0);
         // An exact comparison works because both sides are the float nearest to 0.02; against the
         // double 0.02 it would fail.
         EXPECT_EQ(o.minReportedActivation, 0.02f);
         EXPECT_EQ(o.featureLetterUnits, 0);
         EXPECT_EQ(o.phonemeUnits, 0);
         EXPECT_FALSE(o.saveActivations || o.continueAfterNaming || o.extraInformation ||
                      o.quiet || o.separateHomophones || o.reportDurations || o.noFiles);
         EXPECT_TRUE(o.parameterChanges.empty());
         EXPECT_TRUE(o.steppingRecords.empty());
       }},
      {{"-l", "other", "-T", "dog", "-p", "missing.parameters", "-m", "0.5", "-a", "-c", "-e",
        "-s", "-t", "--nofiles", "--quiet", "-no", "10", "-np", "12", "w", "50"},
       [](const Options& o) {
         EXPECT_EQ(o.languageName, "other");
         EXPECT_EQ(o.semanticTargetName, "dog");
         // Parsing only keeps this name and does not look for the file, unlike the file of -b,
         // which has to exist at this point.
         EXPECT_EQ(o.parametersFile, "missing.parameters");
         EXPECT_EQ(o.minReportedActivation, 0.5f);
         // The same seven flags that the first case expects to be off, each set by one option of
         // this list.
         EXPECT_TRUE(o.saveActivations && o.continueAfterNaming && o.extraInformation &&
                     o.quiet && o.separateHomophones && o.reportDurations && o.noFiles);
         EXPECT_EQ(o.featureLetterUnits, 10);
         EXPECT_EQ(o.phonemeUnits, 12);
         EXPECT_EQ(o.input, "w");
         // The second positional argument: "w" is the word and 50 replaces the default of 1000
         // cycles.
         EXPECT_EQ(o.defaultMaxCycles, 50);
       }},
      {{"-A", "act", "-r", "rt", "w"},
       [](const Options& o) {
         EXPECT_EQ(o.activationExtension, ".act");
         // -A does more than name the extension: it also turns on the saving of activations,
         // without -a.
         EXPECT_TRUE(o.saveActivations);
         EXPECT_EQ(o.rtExtension, ".rt");
       }},
      // Only the letter counts in a short option; -S2 is told by its "2".
      {{"-qx", "-ax", "w"}, [](const Options& o) { EXPECT_TRUE(o.quiet && o.saveActivations); }},
      {{"-Sz", "ActivationRate", "0", "1", "3", "w"},
       [](const Options& o) {
         ASSERT_EQ(o.steppingRecords.size(), 1u);
         // Shows that "-Sz" was read as -S. Its 3 is a number of points, giving (1 - 0) / (3 - 1)
         // = 0.5; read as -S2 the 3 would have been the step itself.
         EXPECT_EQ(o.steppingRecords[0].step, 0.5f);
       }},
      // Batch mode has no WORD: the first positional argument is MAXCYCLES.
      {{"-b", kBatch, "500"},
       [](const Options& o) {
         EXPECT_EQ(o.runMode, RunMode::Batch);
         // The batch file takes the place of the word in `input`, so the argument left over can
         // only be the maximum cycles.
         EXPECT_EQ(o.input, kBatch);
         EXPECT_EQ(o.defaultMaxCycles, 500);
       }},
      {{"-b", "--"}, [](const Options& o) { EXPECT_EQ(o.input, "--"); }},
      {{"-b", kBatch, "-S", "ActivationRate", "0.2", "0.5", "4"},
       [](const Options& o) { EXPECT_EQ(o.steppingRecords.size(), 1u); }},
      {{"--bpart", "3", "10", "-x", "5", "w"},
       [](const Options& o) {
         EXPECT_EQ(o.batchStartLine, 3);
         EXPECT_EQ(o.batchLineCount, 10);
         EXPECT_EQ(o.incorrectResultLimit, 5);
       }},
      {{"--rdir", "res_1-a.B", "w"}, [](const Options& o) { EXPECT_EQ(o.resultDirectory, "res_1-a.B"); }},
      // Rule utilities: --reg and --whammies take a WORD, or read standard input.
      {{"--reg", "cat"},
       [](const Options& o) {
         EXPECT_EQ(o.runMode, RunMode::Reg);
         EXPECT_EQ(o.input, "cat");
       }},
      {{"--whammies"},
       [](const Options& o) {
         EXPECT_EQ(o.runMode, RunMode::Whammies);
         EXPECT_EQ(o.input, "");
       }},
      {{"--reglist"}, [](const Options& o) { EXPECT_EQ(o.runMode, RunMode::RegList); }},
      {{"--irreglist"}, [](const Options& o) { EXPECT_EQ(o.runMode, RunMode::IrregList); }},
      {{"--regcheck", "cat"}, [](const Options& o) { EXPECT_EQ(o.runMode, RunMode::RegCheck); }},
      // Parameter changes: a later name equal without regard to case replaces
      // the value in place.
      {{"-P", "LetterNoise", "0.1", "-P", "GPCOnset", "3", "-P", "letternoise", "0.2", "w"},
       [](const Options& o) {
         // Three -P options leave two entries. The first keeps its place and its first spelling,
         // "LetterNoise", and takes the value of the later "letternoise", so order and names
         // follow the first mention and values the last.
         ASSERT_EQ(o.parameterChanges.size(), 2u);
         EXPECT_EQ(o.parameterChanges[0].name, "LetterNoise");
         EXPECT_EQ(o.parameterChanges[0].value, 0.2f);
         EXPECT_EQ(o.parameterChanges[1].name, "GPCOnset");
         EXPECT_EQ(o.parameterChanges[1].value, 3.0f);
       }},
      {{"-P", "ImagScale", "1", "w"},
       [](const Options& o) {
         ASSERT_EQ(o.parameterChanges.size(), 1u);
         EXPECT_EQ(o.parameterChanges[0].name, "ImagScale");
       }},
      // Stepping: the step points from the start towards the end.
      {{"-S", "ActivationRate", "0.2", "0.5", "4", "w"},
       [](const Options& o) {
         // The size is asserted first because indexing an empty vector would be undefined
         // behaviour; the ASSERT leaves the check before that can happen.
         ASSERT_EQ(o.steppingRecords.size(), 1u);
         const SteppingRecord& r = o.steppingRecords[0];
         EXPECT_EQ(r.name, "ActivationRate");
         EXPECT_EQ(r.start, 0.2f);
         EXPECT_EQ(r.end, 0.5f);
         // Worked out as (0.5 - 0.2) / (4 - 1) in floating point, which may miss 0.1f by a
         // rounding step, so this one is compared with a tolerance.
         EXPECT_FLOAT_EQ(r.step, 0.1f);
         EXPECT_EQ(o.steppingHeader, "ActivationRate ");
       }},
      {{"-S", "GPCOnset", "5", "7", "3", "w"},
       [](const Options& o) {
         ASSERT_EQ(o.steppingRecords.size(), 1u);
         // The number of points includes both ends: 5, 6 and 7 are three points with (7 - 5) / 2 =
         // 1 between them.
         EXPECT_EQ(o.steppingRecords[0].step, 1.0f);
       }},
      {{"-S", "GPCOnset", "7", "5", "3", "w"},
       [](const Options& o) {
         ASSERT_EQ(o.steppingRecords.size(), 1u);
         // The sign follows from the direction: (5 - 7) / 2 = -1.
         EXPECT_EQ(o.steppingRecords[0].step, -1.0f);
       }},
      {{"-S2", "GPCOnset", "7", "5", "1", "w"},
       [](const Options& o) {
         ASSERT_EQ(o.steppingRecords.size(), 1u);
         // -S2 gives the size of the step, and it is turned negative because the range falls from
         // 7 to 5. The reverse is not done: a negative step on a rising range is a fault.
         EXPECT_EQ(o.steppingRecords[0].step, -1.0f);
       }},
      {{"-S2", "ActivationRate", "0.5", "0.2", "0.1", "w"},
       [](const Options& o) {
         ASSERT_EQ(o.steppingRecords.size(), 1u);
         // Exact, unlike the step computed for -S: the given 0.1 only changes its sign, which
         // loses nothing.
         EXPECT_EQ(o.steppingRecords[0].step, -0.1f);
       }},
      {{"-S2", "ActivationRate", "0.3", "0.3", "0.1", "w"},
       [](const Options& o) {
         ASSERT_EQ(o.steppingRecords.size(), 1u);
         // Equal ends are accepted with -S2, where the step is given and keeps its sign. With -S
         // the same range would give a step of 0 and be refused.
         EXPECT_EQ(o.steppingRecords[0].step, 0.1f);
       }},
      // Only a name stepped before, character for character, is refused.
      {{"-S", "GPCOnsetThreshold", "0", "1", "3", "-S2", "GPCOnset", "5", "7", "1", "-S2",
        "gpconset", "1", "2", "1", "w"},
       [](const Options& o) {
         // "GPCOnset" is the beginning of "GPCOnsetThreshold", and "gpconset" differs from it only
         // in case, yet neither counts as a repeat. A search for the name inside the header text,
         // or a comparison without regard to case, would refuse this list.
         ASSERT_EQ(o.steppingRecords.size(), 3u);
         EXPECT_EQ(o.steppingRecords[1].name, "GPCOnset");
         // Each name is followed by a blank, the last one too, in the order in which the options
         // were given.
         EXPECT_EQ(o.steppingHeader, "GPCOnsetThreshold GPCOnset gpconset ");
       }},
  };
  for (const SettingCase& c : cases) {
    // The checks do not know their argument list, so the trace adds it to the failures reported
    // from inside them.
    SCOPED_TRACE(describe(c.arguments));
    Options options;
    // Declared outside the macro because the macro runs its statement in a block of its own. If
    // parsing throws, the test ends here and the cases after this one are not tried.
    ASSERT_NO_THROW(options = parse(c.arguments));
    c.check(options);
  }
}

}  // namespace
}  // namespace velm
