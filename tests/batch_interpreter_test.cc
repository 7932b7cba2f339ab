/*
 * Runs small batches through the interpreter and compares the screen text and the RT lines.
 * Expected texts hold placeholders such as {cat}, which expand replaces by the line that word
 * gives when run alone from rest, so no cycle count is written into them. That works only where
 * the network is at rest before the word; after a prime or with automatic reset off the tests look
 * at parts of the output instead. A harness carries network, options, run state and files, so a
 * fresh one is a fresh run.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/error.h"
#include "driver/batch_input.h"
#include "driver/batch_interpreter.h"
#include "parameters/parameters.h"
#include "tests/support/batch_harness.h"

namespace velm {
namespace {

using testing::BatchHarness;
using Lines = std::vector<std::string>;

// The screen line of `stimulus` run alone from rest: what a batch line of it
// prints after a reset.
std::string referenceLine(const std::string& stimulus) {
  // Kept across tests, since each first lookup costs a whole run of the network.
  static std::map<std::string, std::string> lines;
  auto found = lines.find(stimulus);
  if (found != lines.end()) return found->second;
  BatchHarness h;
  std::string out = h.runBatch(stimulus + "\n");
  // Drops the closing line break, which the expected screen texts add themselves and RT lines do
  // not carry.
  out.pop_back();
  return lines[stimulus] = out;
}

// `text` with every "{word}" replaced by the reference line of word.
std::string expand(std::string text) {
  // The search starts again from the front after each replacement, so it ends only because a
  // result line holds no "{". For "{cat} HF", open is 0 and close 4: five characters give way to
  // the line of "cat", and " HF" stays.
  for (size_t open; (open = text.find('{')) != std::string::npos;) {
    size_t close = text.find('}', open);
    text.replace(open, close - open + 1, referenceLine(text.substr(open + 1, close - open - 1)));
  }
  return text;
}

Lines expandLines(const Lines& lines) {
  Lines result;
  for (const std::string& line : lines) result.push_back(expand(line));
  return result;
}

// A batch file, what the pass prints, and what it adds to the RT file.
struct BatchCase {
  std::string batch;
  std::string out;
  Lines rt;
};

TEST(RunBatch, LinesAndCommandsPrintAndRecordTheirMessages) {
  // On the screen a message stands bare; in the RT file it follows "; ". Each result there is
  // preceded by its line number in the file, blank and comment lines included, which is why cat in
  // the first case gives 4. Labels reach the RT file only. A semantics name may be shorter than
  // the unit's: cat finds cat-kat.
  const BatchCase cases[] = {
      // Blank and comment lines are skipped; a "#" inside a line is text.
      {"# a comment\n\n   \ncat\n", "{cat}\n", {"; Batch line 4", "{cat}"}},
      {"!QUIT\ncat\n", "Goodbye.\n", {}},
      {"!quit now\ncat\n",
       "error: batch.txt, line 1: unexpected data following quit command - 'now'\n{cat}\n",
       {"; error: batch.txt, line 1: unexpected data following quit command - 'now'",
        "; Batch line 2", "{cat}"}},
      {"!\ncat\n", "{cat}\n", {"; Batch line 2", "{cat}"}},
      {"!END\n", "error: batch.txt, line 1: unrecognised instruction 'END'\n",
       {"; error: batch.txt, line 1: unrecognised instruction 'END'"}},
      {"!c#t\n", "error: batch.txt, line 1: unrecognised instruction 'c#t'\n",
       {"; error: batch.txt, line 1: unrecognised instruction 'c#t'"}},
      {"!reset\n!Reset now\n",
       "VELM model reset\nerror: batch.txt, line 2: unexpected data following reset command - 'now'\n",
       {"; VELM model reset", "; error: batch.txt, line 2: unexpected data following reset command - 'now'"}},
      {"!autoreset OFF\n!AutoReset on\n!autoreset\n!autoreset on off\n",
       "Automatic VELM reset disabled\n"
       "Automatic VELM reset enabled. VELM Model has been reset\n"
       "error: batch.txt, line 3: autoreset command needs to be followed by either ON or OFF\n"
       "error: batch.txt, line 4: unexpected data following autoreset command - 'off'\n",
       {"; Automatic VELM reset disabled",
        "; Automatic VELM reset enabled. VELM Model has been reset",
        "; error: batch.txt, line 3: autoreset command needs to be followed by either ON or OFF",
        "; error: batch.txt, line 4: unexpected data following autoreset command - 'off'"}},
      {"!LetterNoise\n!LetterNoise default\n!letternoise 0.01\n!LetterNoise lots\n"
       "!GPCOnset 2.5\n!LetterNoise -1\n",
       "Parameter LetterNoise set to 0\nParameter LetterNoise set to 0\n"
       "Parameter letternoise set to 0.01\n"
       "error: batch.txt, line 4: expected a value or 'default' following 'LetterNoise'\n"
       "error: batch.txt, line 5: the value for GPCOnset must be an integer\n"
       "error: batch.txt, line 6: the value for LetterNoise cannot be less than zero\n",
       {"; Parameter LetterNoise set to 0", "; Parameter LetterNoise set to 0",
        "; Parameter letternoise set to 0.01",
        "; error: batch.txt, line 4: expected a value or 'default' following 'LetterNoise'",
        "; error: batch.txt, line 5: the value for GPCOnset must be an integer",
        "; error: batch.txt, line 6: the value for LetterNoise cannot be less than zero"}},
      {"cat\n!decay 5 0.5\n!noinput 1\n!decay 1 2 3\n",
       "{cat}\nRan 5 cycles of decay. Decay levels: Letter 0.5 Orth 0.5 Sem 0.5 Phon 0.5 "
       "Phoneme 0.5\nRan 1 cycle with no input\n"
       "error: batch.txt, line 4: decay command should have 1, 2 or 6 arguments\n",
       {"; Batch line 1", "{cat}",
        "; Ran 5 cycles of decay. Decay levels: Letter 0.5 Orth 0.5 Sem 0.5 Phon 0.5 Phoneme "
        "0.5",
        "; Ran 1 cycle with no input", "; error: batch.txt, line 4: decay command should have 1, 2 or 6 arguments"}},
      {"!semtarget zzz\n!SemTarget cat\n!semtarget bass-bEs\n!semtarget NONE\n!semtarget\n"
       "!semtarget a b\n",
       "Error: 'zzz' is not in the semantics layer\n"
       "External semantic excitation target set to cat-kat\n"
       "External semantic excitation target set to bass-bEs\n"
       "Semantics external excitation target cleared\n"
       "error: batch.txt, line 5: SemTarget requires a semantics unit name\n"
       "error: batch.txt, line 6: unexpected data following SemTarget command - 'b'\n",
       {"; Error: 'zzz' is not in the semantics layer",
        "; External semantic excitation target set to cat-kat",
        "; External semantic excitation target set to bass-bEs",
        "; Semantics external excitation target cleared",
        "; error: batch.txt, line 5: SemTarget requires a semantics unit name",
        "; error: batch.txt, line 6: unexpected data following SemTarget command - 'b'"}},
      {"!prime 20 tab\n", "error: batch.txt, line 1: no stimulus line following PRIME command\n",
       {"; error: batch.txt, line 1: no stimulus line following PRIME command"}},
      // The command line after a prime is used up by the refused prime.
      {"!prime 2 tab\n!reset\ncat\n",
       "error: batch.txt, line 2: a stimulus, not a command, must follow immediately after a PRIME command\n"
       "{cat}\n",
       {"; error: batch.txt, line 2: a stimulus, not a command, must follow immediately after a PRIME command",
        "; Batch line 3", "{cat}"}},
      {"!prime 2 t?b\ncat\n",
       "error: batch.txt, line 1: illegal character '?' encountered in input 't?b'\n{cat}\n",
       {"; error: batch.txt, line 1: illegal character '?' encountered in input 't?b'",
        "; Batch line 2", "{cat}"}},
      {"!prime 2 tab\nc?t\ncat\n",
       "error: batch.txt, line 2: illegal character '?' encountered in input 'c?t'\n{cat}\n",
       {"; error: batch.txt, line 2: illegal character '?' encountered in input 'c?t'",
        "; Batch line 3", "{cat}"}},
      // The priming cycles have run before the target's cycle limit is read.
      {"!prime 1 tab then reset\ncat\n",
       "error: batch.txt, line 1: 'reset' is invalid. Only the DECAY or NOINPUT commands are valid in this "
       "context\n{cat}\n",
       {"; error: batch.txt, line 1: 'reset' is invalid. Only the DECAY or NOINPUT commands are valid in this "
        "context",
        "; Batch line 2", "{cat}"}},
      {"!prime 1 tab\n0 cat\n",
       "VELM Model primed with tab for 1 cycle\nerror: batch.txt, line 2: invalid maximum cycles value '0'\n",
       {"; VELM Model primed with tab for 1 cycle", "; error: batch.txt, line 2: invalid maximum cycles value '0'"}},
      {"cat 300\n", "{cat}\n", {"; Batch line 1", "{cat} 300"}},
      {"300 cat HF regular\nbat\n", "{cat}\n{bat}\n",
       {"; Batch line 1", "{cat} HF regular", "; Batch line 2", "{bat}"}},
  };
  for (const BatchCase& c : cases) {
    BatchHarness h;
    h.openFiles();
    EXPECT_EQ(h.runBatch(c.batch), expand(c.out)) << c.batch;
    EXPECT_EQ(h.rtBody(), expandLines(c.rt)) << c.batch;
  }
}

TEST(RunBatch, QuitSetsTheAbortFlagAndTheStopFileEndsThePassAfterAStimulus) {
  BatchHarness quitting;
  quitting.runBatch("cat\n!quit\nbat\n");
  EXPECT_TRUE(quitting.state.aborted);

  BatchHarness stopped;
  // The stop file is there before the pass starts, yet !reset and cat still run, so it takes
  // effect only once a stimulus is done; bat is never reached.
  stopped.directory.write("stopvelm", "");
  EXPECT_EQ(stopped.runBatch("!reset\ncat\nbat\n"), expand("VELM model reset\n{cat}\n"));
  EXPECT_TRUE(stopped.state.aborted);
}

TEST(RunBatch, ReportsAnAbortedFileJobButNotAnAbortedConsoleJob) {
  BatchHarness h;
  h.openFiles();
  h.state.aborted = true;
  Options console;
  console.runMode = RunMode::Batch;
  // A console job gets nothing but the quit hint here, although the abort flag is set.
  console.input = "--";
  std::string out = h.run([&] {
    BatchInput input(console);
    reportAbortedJob(h.state, &input, h.rtWriter.get());
  });
  EXPECT_EQ(out, "To quit type !quit\n");
  // With no console input passed, the same flag is reported on the screen and in the RT file. The
  // single RT line shows that the first call wrote none.
  out = h.run([&] { reportAbortedJob(h.state, nullptr, h.rtWriter.get()); });
  EXPECT_EQ(out, "\nJob aborted.\n");
  EXPECT_EQ(h.rtBody(), (Lines{"; Job aborted."}));
}

TEST(RunBatch, CycleLimitOfAStimulusLine) {
  BatchHarness h;
  std::string out = h.runBatch("2 cat\n");
  EXPECT_EQ(out.rfind("cat ", 0), 0u) << out;
  EXPECT_NE(out.find(" 2 LOWAC "), std::string::npos) << out;
  EXPECT_EQ(h.network.model.cycleCount(), 0);  // reset after the line
}

// A bad stimulus line throws out of the pass, whereas a bad command line is printed and passed
// over. Right after a prime, the same "c?t" fails as part of the prime command and is only
// printed.
TEST(RunBatch, ErrorsOfStimulusLinesEndTheRun) {
  BatchHarness h;
  EXPECT_THROW(h.runBatch("0 cat\n"), Error);
  EXPECT_THROW(h.runBatch("c?t\n"), Error);
}

TEST(RunBatch, DecayValuesHoldOnlyWhileTheCommandRuns) {
  BatchHarness h;
  h.network.model.setParameter("LetterDecay", 0.25f);
  // The first command puts every decay at 0.5, the second puts LetterDecay at 0.1 and PhonemeDecay
  // at 0.6. Finding 0.25 and 0 afterwards shows that the values from before the commands came
  // back.
  h.runBatch("!decay 3 0.5\n!noinput 2 0.1 0.2 0.3 0.4 0.6\n");
  EXPECT_EQ(h.network.model.parameterValue(param::LetterDecay), 0.25f);
  EXPECT_EQ(h.network.model.parameterValue(param::PhonemeDecay), 0.0f);
  // noinput leaves the blank presented.
  EXPECT_EQ(h.network.model.stimulus(), "+");
}

TEST(RunBatch, SemanticTargetCommandSetsTheRunStateOnly) {
  BatchHarness h;
  h.runBatch("!semtarget see\n");
  // The command records the unit's index in the run state, while the model's own target stays at
  // -1, which stands for none.
  EXPECT_EQ(h.state.semanticTargetIndex, 4);
  EXPECT_EQ(h.network.model.semanticTarget(), -1);
  h.runBatch("!semtarget nothing\n");
  EXPECT_EQ(h.state.semanticTargetIndex, -1);
}

TEST(RunBatch, PrimeRunsPrimingAndNoinputCyclesThenTheTargetLine) {
  BatchHarness h;
  h.openFiles(true);
  std::string out = h.runBatch("!prime 20 tab then noinput 5\ncat HF\n");
  const std::string messages =
      "VELM Model primed with tab for 20 cycles\nRan 5 cycles with no input\n";
  ASSERT_EQ(out.substr(0, messages.size()), messages);
  EXPECT_EQ(out.substr(messages.size(), 4), "cat ");
  // Labels do not appear on the screen, so a difference from the reference line comes from the
  // priming.
  EXPECT_NE(out.substr(messages.size()), referenceLine("cat") + "\n");
  // The priming cycles open the target's activation file.
  EXPECT_EQ(h.fileNames(), (Lines{"batch.RT", "batch.stats", "cat.acts"}));
  // 20 priming cycles and 5 noinput cycles make 25; they are in the target's file, as there is
  // none named for tab.
  EXPECT_NE(h.fileText("cat.acts").find("\nCycle25 "), std::string::npos);
  Lines results = h.rtResults();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].substr(results[0].size() - 3), " HF");
}

TEST(RunBatch, WithoutAutomaticResetOneActivationFileContinues) {
  BatchHarness h;
  h.openFiles(true);
  std::string out = h.runBatch("!autoreset off\ncat\ncat\n");
  EXPECT_EQ(h.fileNames(), (Lines{"batch.RT", "batch.stats", "cat.acts"}));
  // The second cat starts from where the first left the network.
  Lines results = h.rtResults();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_NE(results[0], results[1]);
  // A result line starts "cat kat " and then the cycle count. Searching from index 4 skips the
  // first word and finds the space at 7, and stoi reads from 8 to the end of the digits.
  int firstCycles = std::stoi(results[0].substr(results[0].find(' ', 4) + 1));
  // Cycle numbers run on: if the first cat took 90 cycles, the second begins at Cycle91 in the
  // same file.
  EXPECT_NE(h.fileText("cat.acts").find(
                "\nCycle" + std::to_string(firstCycles + 1) + " VF0 "),
            std::string::npos);

  // With automatic reset each stimulus gets its own file, the second cat with -1 added, and both
  // results equal the one from rest.
  BatchHarness reset;
  reset.openFiles(true);
  reset.runBatch("cat\ncat\n");
  EXPECT_EQ(reset.fileNames(), (Lines{"batch.RT", "batch.stats", "cat-1.acts", "cat.acts"}));
  EXPECT_EQ(reset.rtResults(), (Lines{referenceLine("cat"), referenceLine("cat")}));
}

TEST(RunBatch, IncorrectResultLimitEndsThePassWithoutResetOrAbort) {
  BatchHarness h;
  // The second tax is the second wrong result, so the pass ends before the last cat.
  h.options.incorrectResultLimit = 2;
  // Guards the premise: were tax named correctly, the limit would not be reached.
  ASSERT_NE(referenceLine("tax").find("WRONG"), std::string::npos);
  EXPECT_EQ(h.runBatch("tax\ncat\ntax\ncat\n"), expand("{tax}\n{cat}\n{tax}\n"));
  EXPECT_FALSE(h.state.aborted);
  // The network stays as tax left it, so the next batch has to start with !reset to give the
  // reference line.
  EXPECT_GT(h.network.model.cycleCount(), 0);  // no reset after the last line
  // A new pass counts afresh.
  EXPECT_EQ(h.runBatch("!reset\ntax\ncat\n"), expand("VELM model reset\n{tax}\n{cat}\n"));
}

TEST(RunBatch, PartialBatchCountsEveryLineButBlankAndCommentLines) {
  const std::string batch =
      "# lines: 1 cat, 2 !reset, 3 !, 4 prime, 5 its target bat, 6 sea, 7 see\n"
      "cat\n\n!reset\n# not counted\n!\n!prime 2 tab\nbat\nsea\nsee\n";
  const std::string primed = "VELM Model primed with tab for 2 cycles\n";
  struct Part {
    int start, count;
    std::string out;
  };
  const Part parts[] = {
      {1, 1, "{cat}\n"},
      {2, 1, "VELM model reset\n"},
      {3, 1, ""},
      {3, 2, primed + "bat"},  // the prime uses up one more line
      {4, 1, primed + "bat"},
      {5, 1, ""},              // line 5 was taken by the prime of the part before
      {5, 2, "{sea}\n"},
      {6, 9, "{sea}\n{see}\n"},
      {8, 1, ""},
  };
  for (const Part& p : parts) {
    BatchHarness h;
    h.options.batchStartLine = p.start;
    h.options.batchLineCount = p.count;
    std::string out = h.runBatch(batch);
    std::string expected = expand(p.out);
    // An expected text ending in "bat" marks a primed target. Its result is not the one from rest,
    // so only the text up to the word and a space is compared. The two line breaks are those of
    // the prime message and the result line.
    if (expected.size() >= 3 && expected.substr(expected.size() - 3) == "bat") {
      EXPECT_EQ(out.substr(0, expected.size() + 1), expected + " ") << p.start << " " << p.count;
      EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    } else {
      EXPECT_EQ(out, expected) << p.start << " " << p.count;
    }
  }
}

TEST(RunBatch, BatchSplitIntoPartsGivesTheWholeBatchsResultLines) {
  // Ten counted lines with a prime on a part boundary (line 4, its target on
  // line 5) and a bare "!".
  const std::string batch =
      "cat HF\nbat\ntab LF\n!prime 5 sea\nsee HF\n# comment\nbass\n!\neat\nabs\ntax LF\n";
  BatchHarness whole;
  whole.openFiles();
  whole.runBatch(batch);
  Lines union_;
  for (int start : {1, 5, 9}) {
    BatchHarness part;
    part.options.batchStartLine = start;
    part.options.batchLineCount = 4;
    part.openFiles();
    part.runBatch(batch);
    for (const std::string& line : part.rtResults()) union_.push_back(line);
  }
  // Ten counted lines less the prime and the bare "!" leave 8 results; without this check two
  // empty lists would pass as equal.
  EXPECT_EQ(whole.rtResults().size(), 8u);
  EXPECT_EQ(union_, whole.rtResults());
}

TEST(BatchInput, ConsoleRefusesPartialBatchesAndMissingFilesAreReported) {
  Options options;
  options.runMode = RunMode::Batch;
  options.input = "--";
  options.batchStartLine = 2;
  // FAIL is reached only when the constructor accepts the options; it records the failure and
  // returns without throwing, so the catch cannot hide it.
  try {
    BatchInput input(options);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Cannot use partial batch processing with stdin");
  }
  options.input = "/nonexistent/batch.txt";
  options.batchStartLine = 1;
  try {
    BatchInput input(options);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Cannot open /nonexistent/batch.txt: No such file or directory");
  }
  options.runMode = RunMode::Single;
  // The input still names the missing file, so a null result with no Error shows that it is not
  // opened outside batch mode.
  EXPECT_EQ(openBatchInput(options), nullptr);
}

}  // namespace
}  // namespace velm
