// The command line of velmld, run through the built program in the fixture
// directory: standard output, standard error and exit status of each call.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"

namespace {

using velm::testing::readFile;

const std::string kFixtures = std::string(TEST_DATA_DIR) + "/lexdecision";

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs velmld with the arguments in the fixture directory, standard input
// read from the fixture file named by input ("" for an empty input).
// Standard output goes to a file that is read back, or to standardOutput
// when it is given (then out stays empty).
Outcome runVelmld(const std::vector<std::string>& arguments, const std::string& input,
                  const std::string& standardOutput = "") {
  char outPath[] = "/tmp/velmld-out-XXXXXX";
  char errPath[] = "/tmp/velmld-err-XXXXXX";
  int out = mkstemp(outPath);
  int err = mkstemp(errPath);
  pid_t child = fork();
  if (child == 0) {
    if (chdir(kFixtures.c_str()) != 0) _exit(127);
    int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    dup2(in, 0);
    dup2(standardOutput.empty() ? out : open(standardOutput.c_str(), O_WRONLY), 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(VELMLD_BINARY)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(VELMLD_BINARY, argv.data());
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  close(out);
  close(err);
  outcome.out = readFile(outPath);
  outcome.err = readFile(errPath);
  unlink(outPath);
  unlink(errPath);
  return outcome;
}

struct CommandCase {
  std::vector<std::string> arguments;
  std::string input;  // fixture read as standard input
  int status;
  std::string out;
  std::string err;
};

const std::string kUsage = readFile(kFixtures + "/usage.txt");
const std::string kCat = "cat.acts cat YES 17 ENTRY-CRITERION neither-updated\n";
const std::string kCatAtHalf = "cat.acts cat YES 10 ENTRY-CRITERION neither-updated\n";
const std::string kBlik = "blik.acts blik NO 42 DEADLINE-REACHED neither-updated\n";
// --csv: the header, and the criteria of the defaults that end each row.
const std::string kCsvHeader =
    "file,orthography,decision,cycle,reason,updated,entry_criterion,fast_guess,deadline,"
    "lengthened_deadline,reduced_fast_guess,update_fg_criterion,update_dl_criterion,update_cycle,"
    "orth_cycle,pedantic\n";
const std::string kDefaultCriteria = "0.69,10,42,48,1.98,0.2,0.112,20,1,no\n";

std::string describe(const std::vector<std::string>& arguments) {
  std::string text = "velmld";
  for (const std::string& argument : arguments) text += " '" + argument + "'";
  return text;
}

TEST(LexdecisionCommandLine, RunsEachCommandLine) {
  const std::vector<CommandCase> cases = {
      // Inputs.
      {{"cat.acts"}, "", 0, kCat, ""},
      {{}, "cat.acts", 0, "cat YES 17 ENTRY-CRITERION neither-updated\n", ""},
      {{}, "", 0, "? UNDECIDED -1 REACHED-EOD neither-updated\n",
       "velmld: standard input: no activation lines found\n"},
      {{"cat-crlf.acts", "blik.acts", "truncated.acts"}, "", 0,
       "cat-crlf.acts cat YES 17 ENTRY-CRITERION neither-updated\n" + kBlik +
           "truncated.acts cat UNDECIDED -1 REACHED-EOD neither-updated\n",
       ""},
      {{"primed.acts"}, "", 0, "primed.acts dog YES 22 ENTRY-CRITERION both-updated\n", ""},
      {{"--orth-cycle=6", "primed.acts"}, "", 0,
       "primed.acts cat YES 22 ENTRY-CRITERION both-updated\n", ""},
      // Input without a line the decision reads (here the usage text) is
      // decided and named on standard error; files with such lines are not.
      {{"usage.txt", "truncated.acts"}, "", 0,
       "usage.txt ? UNDECIDED -1 REACHED-EOD neither-updated\n"
       "truncated.acts cat UNDECIDED -1 REACHED-EOD neither-updated\n",
       "velmld: usage.txt: no activation lines found\n"},
      {{}, "usage.txt", 0, "? UNDECIDED -1 REACHED-EOD neither-updated\n",
       "velmld: standard input: no activation lines found\n"},
      // Files that cannot be opened are reported; the others are decided; status 1.
      {{"cat.acts", "missing.acts", "blik.acts"}, "", 1, kCat + kBlik,
       "velmld: missing.acts: No such file or directory\n"},
      {{"."}, "", 1, "", "velmld: .: Is a directory\n"},
      // Options after the first file name are file names.
      {{"cat.acts", "-d", "30"}, "", 1, kCat,
       "velmld: -d: No such file or directory\nvelmld: 30: No such file or directory\n"},
      // The four spellings of a value.
      {{"-a0.5", "cat.acts"}, "", 0, kCatAtHalf, ""},
      {{"-a", "0.5", "cat.acts"}, "", 0, kCatAtHalf, ""},
      {{"--entry-criterion=0.5", "cat.acts"}, "", 0, kCatAtHalf, ""},
      {{"--entry-criterion", "0.5", "cat.acts"}, "", 0, kCatAtHalf, ""},
      // Short groups: unknown letters are ignored, a value ends the group.
      {{"-xd30", "blik.acts"}, "", 0, "blik.acts blik NO 30 DEADLINE-REACHED neither-updated\n", ""},
      {{"-xs", "0.5", "blik.acts"}, "", 0, "blik.acts blik NO 42 DEADLINE-REACHED neither-updated\n",
       ""},
      {{"-s0.4", "cat.acts"}, "", 0, "cat.acts cat YES 1 FAST-GUESS neither-updated\n", ""},
      {{"-x", "-", "cat.acts"}, "", 0, kCat, ""},
      {{"--deadline=30", "--lengthened-deadline=35", "--update-dl-criterion=0.05", "blik.acts"},
       "", 0, "blik.acts blik NO 35 DEADLINE-REACHED deadline-updated\n", ""},
      {{"--pedantic", "cat.acts"}, "", 0, kCat, ""},
      // Decisions as CSV: a header, a row per input with the criteria used;
      // an undecided input has no cycle, standard input is "-".
      {{"--csv", "cat.acts", "blik.acts", "truncated.acts"}, "", 0,
       kCsvHeader + "cat.acts,cat,YES,17,ENTRY-CRITERION,neither," + kDefaultCriteria +
           "blik.acts,blik,NO,42,DEADLINE-REACHED,neither," + kDefaultCriteria +
           "truncated.acts,cat,UNDECIDED,,REACHED-EOD,neither," + kDefaultCriteria,
       ""},
      {{"--csv"}, "cat.acts", 0,
       kCsvHeader + "-,cat,YES,17,ENTRY-CRITERION,neither," + kDefaultCriteria, ""},
      {{"-d30", "--pedantic", "--reduced-fast-guess=0.125", "--csv", "blik.acts"}, "", 0,
       kCsvHeader + "blik.acts,blik,NO,30,DEADLINE-REACHED,neither,0.69,10,30,48,0.125,0.2,0.112,"
                    "20,1,yes\n",
       ""},
      {{"--csv", "usage.txt", "missing.acts"}, "", 1,
       kCsvHeader + "usage.txt,,UNDECIDED,,REACHED-EOD,neither," + kDefaultCriteria,
       "velmld: usage.txt: no activation lines found\n"
       "velmld: missing.acts: No such file or directory\n"},
      {{"--csv=yes"}, "", 1, "", "--csv=yes must not have an argument\n" + kUsage},
      // Settings files: -o reads options as they stand on the command line
      // (here a deadline of 30 lengthened to 35 by the update), where -o
      // stands; later options change them, earlier ones are changed.
      {{"-o", "settings.options", "blik.acts"}, "", 0,
       "blik.acts blik NO 35 DEADLINE-REACHED deadline-updated\n", ""},
      {{"-osettings.options", "--lengthened-deadline=33", "blik.acts"}, "", 0,
       "blik.acts blik NO 33 DEADLINE-REACHED deadline-updated\n", ""},
      {{"--lengthened-deadline=33", "--options=settings.options", "blik.acts"}, "", 0,
       "blik.acts blik NO 35 DEADLINE-REACHED deadline-updated\n", ""},
      {{"--options", "settings.options", "--csv", "blik.acts"}, "", 0,
       kCsvHeader + "blik.acts,blik,NO,35,DEADLINE-REACHED,deadline,0.69,10,30,35,1.98,0.2,0.05,"
                    "20,1,no\n",
       ""},
      {{"-o", "invalid.options", "cat.acts"}, "", 1, "",
       "velmld: invalid.options: '4x' is not a valid deadline\n"},
      {{"-o", "split.options"}, "", 1, "", "velmld: split.options: --deadline requires an argument\n"},
      {{"-o", "not-an-option.options"}, "", 1, "",
       "velmld: not-an-option.options: 'deadline' is not an option\n"},
      {{"-o", "nested.options"}, "", 1, "",
       "velmld: nested.options: -o cannot be used in a settings file\n"},
      {{"-o", "missing.options", "cat.acts"}, "", 1, "",
       "velmld: Cannot open missing.options: No such file or directory\n"},
      {{"-o", "."}, "", 1, "", "velmld: Cannot open .: Is a directory\n"},
      {{"-o", "/dev/null"}, "", 1, "",
       "velmld: Cannot read options from /dev/null: it is not a regular file\n"},
      {{"-o"}, "", 1, "", "-o requires an argument\n" + kUsage},
      // Help and version.
      {{"-h"}, "", 0, kUsage, ""},
      {{"-xh", "cat.acts"}, "", 0, kUsage, ""},
      {{"--help"}, "", 0, kUsage, ""},
      {{"--help=x"}, "", 0, kUsage, ""},
      {{"--version"}, "", 0, "velmld version 1.0.1\n", ""},
      // Errors.
      {{"--deadline=4x", "cat.acts"}, "", 1, "", "velmld: error: '4x' is not a valid deadline\n"},
      {{"--deadline=42.0"}, "", 1, "", "velmld: error: '42.0' is not a valid deadline\n"},
      {{"--deadline="}, "", 1, "", "velmld: error: '' is not a valid deadline\n"},
      {{"--update-cycle=99999999999"}, "", 1, "",
       "velmld: error: '99999999999' is not a valid update-cycle\n"},
      {{"-a", "0.5x"}, "", 1, "", "velmld: error: '0.5x' is not a valid entry-criterion\n"},
      {{"--fast-guess= 2 "}, "", 1, "", "velmld: error: ' 2 ' is not a valid fast-guess\n"},
      {{"--reduced-fast-guess=1e999"}, "", 1, "",
       "velmld: error: '1e999' is not a valid reduced-fast-guess\n"},
      // A criterion that is not a number would never be met.
      {{"-a", "nan"}, "", 1, "", "velmld: error: 'nan' is not a valid entry-criterion\n"},
      {{"-sNAN", "cat.acts"}, "", 1, "", "velmld: error: 'NAN' is not a valid fast-guess\n"},
      {{"--update-dl-criterion=-nan(1)"}, "", 1, "",
       "velmld: error: '-nan(1)' is not a valid update-dl-criterion\n"},
      // An infinite one is never (or always) met, as asked.
      {{"-a", "inf", "cat.acts"}, "", 0,
       "cat.acts cat UNDECIDED -1 REACHED-EOD neither-updated\n", ""},
      // Cycles are numbered from 1.
      {{"-d", "-5"}, "", 1, "", "velmld: error: '-5' is not a valid deadline\n"},
      {{"-d0", "cat.acts"}, "", 1, "", "velmld: error: '0' is not a valid deadline\n"},
      {{"--lengthened-deadline=-1"}, "", 1, "",
       "velmld: error: '-1' is not a valid lengthened-deadline\n"},
      {{"--update-cycle", "0"}, "", 1, "", "velmld: error: '0' is not a valid update-cycle\n"},
      {{"--orth-cycle=-2147483648"}, "", 1, "",
       "velmld: error: '-2147483648' is not a valid orth-cycle\n"},
      {{"-d1", "blik.acts"}, "", 0, "blik.acts blik NO 1 DEADLINE-REACHED neither-updated\n", ""},
      {{"--deadline"}, "", 1, "", "--deadline requires an argument\n" + kUsage},
      {{"-a"}, "", 1, "", "-a requires an argument\n" + kUsage},
      {{"--pedantic=yes"}, "", 1, "", "--pedantic=yes must not have an argument\n" + kUsage},
      {{"--foo", "cat.acts"}, "", 1, "", "Unexpected argument: --foo\n" + kUsage},
      {{"--Help"}, "", 1, "", "Unexpected argument: --Help\n" + kUsage},
      {{"--", "cat.acts"}, "", 1, "", "Unexpected argument: --\n" + kUsage},
  };
  for (const CommandCase& test : cases) {
    Outcome outcome = runVelmld(test.arguments, test.input);
    EXPECT_EQ(outcome.status, test.status) << describe(test.arguments);
    EXPECT_EQ(outcome.out, test.out) << describe(test.arguments);
    EXPECT_EQ(outcome.err, test.err) << describe(test.arguments);
  }
}

// Help and version go to standard output like the decisions, and a failed
// write of them is reported the same way.
TEST(LexdecisionCommandLine, AFullStandardOutputFailsHelpAndVersionToo) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-h"}, std::vector<std::string>{"--help"},
        std::vector<std::string>{"-xh", "cat.acts"}, std::vector<std::string>{"--version"},
        std::vector<std::string>{"cat.acts"}}) {
    Outcome outcome = runVelmld(arguments, "", "/dev/full");
    EXPECT_EQ(outcome.status, 1) << describe(arguments);
    EXPECT_EQ(outcome.err, "velmld: standard output: No space left on device\n")
        << describe(arguments);
  }
}

}  // namespace
