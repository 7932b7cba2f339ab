/*
 * Compares the complete text of RT files with what RTWriter should have put there.
 * createResultFile picks a free name and opens the file; the writer then puts out the header from
 * the seed, the language block and the batch name, followed by results, comments and stepping
 * labels as its methods are called. Most tests read the file while the writer is still open, so
 * lines must have reached it by the time a call returns.
 */
#include "results/rt_writer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/error.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_directory.h"
#include "driver/output_files.h"

namespace velm {
namespace {

using velm::testing::readFile;
using testing::TempDirectory;

const char* const kBlock = "; Language: Tiny\n; Settings:\n";

// A word named correctly after 42 cycles. Its milliseconds keep their default, so no duration is
// printed unless a test sets one.
StimulusResult catNamed() {
  StimulusResult r;
  r.stimulus = "cat";
  r.pronunciation = "kat";
  r.cycles = 42;
  r.named = true;
  r.correct = true;
  r.isWord = true;
  r.outputIsWord = true;
  r.target = "kat";
  r.matching = 3;
  r.targetLength = 3;
  return r;
}

TEST(RTWriter, SingleRunHoldsHeaderLanguageBlockAndOneLine) {
  TempDirectory dir;
  // The seed is the largest 32-bit unsigned value, which must not come out as -1. The batch flag
  // is false, so the name "cat" stays out of the header.
  RTWriter rt(createResultFile("RT", dir.file("cat"), ".RT", false), 4294967295u, kBlock, false, "cat");
  rt.writeResult(catNamed(), false);
  EXPECT_EQ(rt.path(), dir.file("cat.RT"));
  EXPECT_EQ(readFile(rt.path()),
            "; VELM-SEM 1.2.1.3 Reaction Times File\n"
            "; Random seed: 4294967295\n"
            "; Language: Tiny\n; Settings:\n"
            "cat kat 42 NAMED CORRECT\n");
}

TEST(RTWriter, BatchHeaderNamesTheBatchAndNumbersLaterFiles) {
  TempDirectory dir;
  RTWriter first(createResultFile("RT", dir.file("results"), ".RT", false), 7, "", true, "stdin");
  RTWriter second(createResultFile("RT", dir.file("results"), ".RT", false), 7, "", true, "stdin");
  // Another extension makes another name: results.txt is still free and gets no number, although
  // two results files with .RT exist.
  RTWriter third(createResultFile("RT", dir.file("results"), ".txt", false), 7, "", false, "");
  EXPECT_EQ(second.path(), dir.file("results-1.RT"));
  EXPECT_EQ(third.path(), dir.file("results.txt"));
  EXPECT_EQ(readFile(first.path()),
            "; VELM-SEM 1.2.1.3 Reaction Times File\n"
            "; Random seed: 7\n"
            "; Results for batch \"stdin\"\n");
}

TEST(RTWriter, ResultLinesPlainAndExtended) {
  // Members not listed keep their defaults, which yield LOWAC, WRONG, NONWORD and PNONWORD below.
  // The last three numbers end the extended line as "2 4 1".
  StimulusResult wrongLowac{.stimulus = "blik",
                            .pronunciation = "bl",
                            .cycles = 1000,
                            .target = "blIk",
                            .matching = 2,
                            .targetLength = 4,
                            .mismatching = 1};
  // Still a word, but HETEROPHONIC takes the place of WORD in the extended line.
  StimulusResult heterophonic = catNamed();
  heterophonic.isHeterophonic = true;
  StimulusResult nonwordAsWord = wrongLowac;
  // Concerns the pronunciation alone: PNONWORD becomes PWORD while the stimulus stays NONWORD.
  nonwordAsWord.outputIsWord = true;

  struct Case {
    StimulusResult result;
    bool extended;
    const char* line;
  } cases[] = {
      {catNamed(), false, "cat kat 42 NAMED CORRECT\n"},
      {wrongLowac, false, "blik bl 1000 LOWAC WRONG\n"},
      {catNamed(), true, "cat WORD kat PWORD 42 NAMED CORRECT kat 3 3 0\n"},
      {heterophonic, true, "cat HETEROPHONIC kat PWORD 42 NAMED CORRECT kat 3 3 0\n"},
      {wrongLowac, true, "blik NONWORD bl PNONWORD 1000 LOWAC WRONG blIk 2 4 1\n"},
      {nonwordAsWord, true, "blik NONWORD bl PWORD 1000 LOWAC WRONG blIk 2 4 1\n"},
  };
  for (const Case& c : cases) {
    // A new directory for each case, so the file holds the header and this one line.
    TempDirectory dir;
    RTWriter rt(createResultFile("RT", dir.file("x"), ".RT", false), 7, "", false, "");
    rt.writeResult(c.result, c.extended);
    EXPECT_EQ(readFile(rt.path()),
              std::string("; VELM-SEM 1.2.1.3 Reaction Times File\n; Random seed: 7\n") + c.line);
  }
}

TEST(RTWriter, DurationThenNoteWhichLastsOneLine) {
  TempDirectory dir;
  RTWriter rt(createResultFile("RT", dir.file("x"), ".RT", false), 7, "", false, "");
  StimulusResult timed = catNamed();
  timed.milliseconds = 3;
  // Held until the next result line, which prints it last, after the duration, and then dropped.
  rt.setNote("hf regular");
  rt.writeResult(timed, false);
  rt.writeResult(catNamed(), false);  // no labels, 0 ms: nothing appended
  rt.setNote("lf");
  // In an extended line the note follows the three counts.
  rt.writeResult(catNamed(), true);
  EXPECT_EQ(readFile(rt.path()),
            "; VELM-SEM 1.2.1.3 Reaction Times File\n"
            "; Random seed: 7\n"
            "cat kat 42 NAMED CORRECT (~3ms) hf regular\n"
            "cat kat 42 NAMED CORRECT\n"
            "cat WORD kat PWORD 42 NAMED CORRECT kat 3 3 0 lf\n");
}

TEST(RTWriter, CommentsAndSteppingLabels) {
  TempDirectory dir;
  RTWriter rt(createResultFile("RT", dir.file("x"), ".RT", false), 7, "", true, "x");
  // Writes nothing yet: the header line appears before every label, so it shows up twice below,
  // with its trailing space kept.
  rt.setSteppingHeader("LetterNoise GPCOnset ");
  rt.writeSteppingLabel("0.01 20");
  // Gets the "; " prefix from the writer, which sets it apart from result lines.
  rt.writeComment("Parameter LetterNoise set to 0.02");
  rt.writeResult(catNamed(), false);
  rt.writeSteppingLabel("0.02 20");
  rt.close();
  EXPECT_EQ(readFile(dir.file("x.RT")),
            "; VELM-SEM 1.2.1.3 Reaction Times File\n"
            "; Random seed: 7\n"
            "; Results for batch \"x\"\n"
            "; LetterNoise GPCOnset \n; 0.01 20\n"
            "; Parameter LetterNoise set to 0.02\n"
            "cat kat 42 NAMED CORRECT\n"
            "; LetterNoise GPCOnset \n; 0.02 20\n");
}

TEST(RTWriter, RefusesADirectoryItCannotWriteIn) {
  TempDirectory dir;
  // The parent directory does not exist and must not be created; the error names the full path
  // that was tried, extension included.
  std::string base = dir.file("missing/cat");
  try {
    RTWriter rt(createResultFile("RT", base, ".RT", false), 7, "", false, "");
    FAIL() << "created " << rt.path();
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 ("Cannot create RT file " + base + ".RT: No such file or directory").c_str());
  }
}

}  // namespace
}  // namespace velm
