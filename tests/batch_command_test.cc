/*
 * Checks how one batch line is taken apart and judged before anything runs. A line is split into
 * fields with its command mark noted; a stimulus line then yields cycle limit, stimulus and
 * labels, while a command line has its first field looked up and its arguments checked. The
 * checkers report by throwing, and errorOf turns the thrown text into a string, or "no error" when
 * nothing is thrown.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "driver/batch_command.h"
#include "driver/batch_line.h"
#include "tests/support/error_text.h"

namespace velm {
namespace {

using testing::errorOf;
using Fields = std::vector<std::string>;

TEST(BatchLine, CommandLinesLoseTheirMarkAndSplitAtSeparators) {
  struct Case {
    std::string line;
    bool isCommand;
    Fields fields;
  };
  // Spaces, tabs, vertical tabs, commas and colons all separate, and a run of them counts as one,
  // so ",," leaves no fields. The mark counts only at the start of the line: in "a#b !c" the "!"
  // stays in its field.
  const Case cases[] = {
      {"!reset", true, {"reset"}},
      {"!  \v decay 5,0.5", true, {"decay", "5", "0.5"}},
      {"!", true, {}},
      {"! \t ", true, {}},
      {"300 cat HF regular", false, {"300", "cat", "HF", "regular"}},
      {"cat:HF,\tx", false, {"cat", "HF", "x"}},
      {"a#b !c", false, {"a#b", "!c"}},
      {",,", false, {}},
  };
  for (const Case& c : cases) {
    BatchLine line = parseBatchLine(c.line);
    EXPECT_EQ(line.isCommand, c.isCommand) << c.line;
    EXPECT_EQ(line.fields, c.fields) << c.line;
  }
}

// A leading number is a cycle limit only when another field follows it. Otherwise the limit passed
// as second argument holds.
TEST(BatchLine, StimulusLineHasOptionalCycleLimitThenLabels) {
  StimulusLine line = parseStimulusLine({"300", "cat", "HF", "regular"}, 1000);
  EXPECT_EQ(line.cycleLimit, 300);
  EXPECT_EQ(line.stimulus, "cat");
  EXPECT_EQ(line.labels, (Fields{"HF", "regular"}));

  line = parseStimulusLine({"cat", "300"}, 1000);
  EXPECT_EQ(line.cycleLimit, 1000);
  EXPECT_EQ(line.stimulus, "cat");
  EXPECT_EQ(line.labels, (Fields{"300"}));

  // With nothing after it, 42 is the stimulus itself, and the limit stays 700.
  line = parseStimulusLine({"42"}, 700);
  EXPECT_EQ(line.cycleLimit, 700);
  EXPECT_EQ(line.stimulus, "42");
  EXPECT_TRUE(line.labels.empty());

  // Follows the same rule for telling limit from stimulus, so it needs no default limit.
  EXPECT_EQ(stimulusField({"5", "dog", "x"}), "dog");
  EXPECT_EQ(stimulusField({"5"}), "5");
}

// A first field that reads as a number is still taken as the limit when out of range; it does not
// fall back to being the stimulus.
TEST(BatchLine, CycleLimitBelowOneIsRefused) {
  EXPECT_EQ(errorOf([] { parseStimulusLine({"0", "cat"}, 1000); }),
            "invalid maximum cycles value '0'");
  EXPECT_EQ(errorOf([] { parseStimulusLine({"-3", "cat"}, 1000); }),
            "invalid maximum cycles value '-3'");
}

TEST(BatchCommand, CommandWordsIgnoreCaseAndParameterNamesAreCommands) {
  EXPECT_EQ(findCommand("QUIT"), BatchCommand::Quit);
  EXPECT_EQ(findCommand("Reset"), BatchCommand::Reset);
  EXPECT_EQ(findCommand("autoReset"), BatchCommand::AutoReset);
  EXPECT_EQ(findCommand("decay"), BatchCommand::Decay);
  EXPECT_EQ(findCommand("NoInput"), BatchCommand::NoInput);
  EXPECT_EQ(findCommand("prime"), BatchCommand::Prime);
  EXPECT_EQ(findCommand("SEMTARGET"), BatchCommand::SemTarget);
  // A name that is no command word but is a parameter's gives ChangeParameter, whatever its case.
  EXPECT_EQ(findCommand("letternoise"), BatchCommand::ChangeParameter);
  EXPECT_EQ(errorOf([] { findCommand("END"); }), "unrecognised instruction 'END'");
}

TEST(BatchCommand, ArgumentChecksAndTheirMessages) {
  struct Case {
    Fields fields;
    std::string message;
  };
  // Five decay values are checked from left to right, each for being a number and then for its
  // range: with x before 2 the message names 'x', with 2 before x it is the range message.
  const Case cases[] = {
      {{"quit", "now"}, "unexpected data following quit command - 'now'"},
      {{"autoreset"}, "autoreset command needs to be followed by either ON or OFF"},
      {{"autoreset", "maybe"}, "autoreset command needs to be followed by either ON or OFF"},
      {{"autoreset", "on", "x"}, "unexpected data following autoreset command - 'x'"},
      {{"semtarget"}, "SemTarget requires a semantics unit name"},
      {{"semtarget", "a", "b"}, "unexpected data following SemTarget command - 'b'"},
      {{"decay"}, "decay command should have 1, 2 or 6 arguments"},
      {{"NOINPUT", "1", "2", "3"}, "noinput command should have 1, 2 or 6 arguments"},
      {{"decay", "x"}, "invalid number of cycles for decay command - 'x'"},
      {{"noinput", "0"}, "number of cycles must be greater than zero for noinput command"},
      {{"decay", "5", "abc"}, "invalid decay parameter value 'abc'"},
      {{"decay", "5", "1.5"}, "decay parameter value must be between 0.0 and 1.0"},
      {{"decay", "5", "0.1", "0.2", "x", "2", "0.3"}, "invalid decay parameter value 'x'"},
      {{"decay", "5", "0.1", "0.2", "2", "x", "0.3"},
       "decay parameter values must be between 0.0 and 1.0"},
      {{"prime", "5"}, "prime command needs the number-of-cycles and the priming stimulus"},
      {{"prime", "five", "cat"}, "invalid number of cycles - 'five'"},
      {{"prime", "0", "cat"}, "number of cycles must be greater than zero for priming"},
      {{"LetterNoise", "1", "2"}, "unexpected data following change-parameter command - '2'"},
      {{"LetterNoise", "lots"}, "expected a value or 'default' following 'LetterNoise'"},
  };
  for (const Case& c : cases) {
    const Fields& f = c.fields;
    ASSERT_FALSE(f.empty());
    // Runs just the check that belongs to the command; the values it returns are dropped, since
    // each case here expects a message.
    std::string message = errorOf([&] {
      switch (findCommand(f[0])) {
        case BatchCommand::Quit: checkNoArguments(f, "quit"); break;
        case BatchCommand::AutoReset: autoResetSwitch(f); break;
        case BatchCommand::SemTarget: checkSemTargetFields(f); break;
        case BatchCommand::Decay:
        case BatchCommand::NoInput: checkDecayCommand(f); break;
        case BatchCommand::Prime: primeCycles(f); break;
        case BatchCommand::ChangeParameter: parameterChangeValue(f); break;
        // A command without a check here would end as "no error".
        default: break;
      }
    });
    EXPECT_EQ(message, c.message) << f[0];
  }
}

TEST(BatchCommand, ParameterValuesAreCheckedNamingTheParameterAsWritten) {
  EXPECT_EQ(errorOf([] { checkParameterValue("gpconset", 2.5f); }),
            "the value for gpconset must be an integer");
  EXPECT_EQ(errorOf([] { checkParameterValue("LetterNoise", -1.0f); }),
            "the value for LetterNoise cannot be less than zero");
  EXPECT_EQ(errorOf([] { checkParameterValue("LetterNoise", 0.5f); }), "no error");
  // An empty result means the default is wanted, whether no value is given or the word default in
  // any case.
  EXPECT_FALSE(parameterChangeValue({"LetterNoise"}).has_value());
  EXPECT_FALSE(parameterChangeValue({"LetterNoise", "DEFAULT"}).has_value());
  EXPECT_EQ(parameterChangeValue({"LetterNoise", "0.25"}), 0.25f);
}

TEST(BatchCommand, DecayCommandsAndTheirMessages) {
  DecayCommand plain = checkDecayCommand({"decay", "1"});
  EXPECT_FALSE(plain.values.has_value());
  EXPECT_EQ(decayMessage(plain), "Ran 1 decay cycle");
  EXPECT_EQ(decayMessage(checkDecayCommand({"noinput", "4"})), "Ran 4 cycles with no input");

  DecayCommand one = checkDecayCommand({"decay", "5", "0.5"});
  ASSERT_TRUE(one.values.has_value());
  EXPECT_EQ(decayMessage(one),
            "Ran 5 cycles of decay. Decay levels: Letter 0.5 Orth 0.5 Sem 0.5 Phon 0.5 "
            "Phoneme 0.5");
  // Five values go to the levels in the order of the message. 0 and 1 are both accepted, so the
  // range includes its ends.
  DecayCommand five = checkDecayCommand({"NoInput", "1", "0", "0.1", "0.2", "0.3", "1"});
  EXPECT_TRUE(five.noInput);
  EXPECT_EQ(decayMessage(five),
            "Ran 1 cycle with no input. Decay levels: Letter 0 Orth 0.1 Sem 0.2 Phon 0.3 "
            "Phoneme 1");
}

// Fields from the fourth on are the follow-up; a leading "then" is skipped, in any case.
TEST(BatchCommand, PrimeTakesAnOptionalThenAndDecayOrNoinputCommand) {
  EXPECT_EQ(primeCycles({"prime", "20", "house"}), 20);
  EXPECT_FALSE(primeFollowUp({"prime", "20", "house"}).has_value());
  std::optional<DecayCommand> next = primeFollowUp({"prime", "20", "house", "then", "noinput", "5"});
  ASSERT_TRUE(next.has_value());
  EXPECT_TRUE(next->noInput);
  EXPECT_EQ(next->cycles, 5);
  std::optional<DecayCommand> decay = primeFollowUp({"prime", "2", "house", "decay", "3"});
  ASSERT_TRUE(decay.has_value());
  EXPECT_FALSE(decay->noInput);
  EXPECT_EQ(decay->cycles, 3);
  EXPECT_EQ(errorOf([] { primeFollowUp({"prime", "2", "house", "THEN", "reset"}); }),
            "'reset' is invalid. Only the DECAY or NOINPUT commands are valid in this context");
  EXPECT_EQ(primeMessage("house", 1), "VELM Model primed with house for 1 cycle");
  EXPECT_EQ(primeMessage("house", 20), "VELM Model primed with house for 20 cycles");
}

}  // namespace
}  // namespace velm
