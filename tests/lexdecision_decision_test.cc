// The decision procedure on small hand-written activation-level inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lexdecision/decider.h"
#include "lexdecision/decision.h"
#include "lexdecision/decision_options.h"

namespace velmld {
namespace {

// The feature lines of one cycle, the stimulus shown on eight positions.
std::string features(int cycle, const std::string& stimulus) {
  std::string lines;
  for (int position = 0; position < 8; ++position) {
    // Positions past the end of the stimulus show '+', so "CAT" gives C, A and T at VF0 to VF2 and
    // '+' at VF3 to VF7. The results spell it "CAT", without the padding.
    char letter = position < static_cast<int>(stimulus.size()) ? stimulus[position] : '+';
    lines += "Cycle" + std::to_string(cycle) + " VF" + std::to_string(position) +
             " 01101001100110 " + letter + "\n";
  }
  return lines;
}

// The activation is passed as text, so a case sets its exact digits: "0.689999", a signed "+0.1",
// or 400 nines that no double holds.
std::string entry(int cycle, const std::string& activation, const std::string& spelling) {
  return "Cycle" + std::to_string(cycle) + " Orth " + activation + " " + spelling + "\n";
}

// Gives "TO Cycle20 0.150000" for cycle 20. As in entry, the value is text, which lets a case pass
// "-0" or an overflowing number.
std::string total(int cycle, const std::string& value) {
  return "TO Cycle" + std::to_string(cycle) + " " + value + "\n";
}

// Cycles first..last of a stimulus with some of the lines the decision skips
// and a small orthographic total, as velm writes them.
std::string quietCycles(int first, int last, const std::string& stimulus) {
  // Both ends are included. The text stays undecided only while it ends before the deadline:
  // cycles 1 to 30 give UNDECIDED, but a run through cycle 42 ends in NO.
  std::string lines;
  for (int cycle = first; cycle <= last; ++cycle) {
    std::string c = std::to_string(cycle);
    // The 0.1 entry and 0.1 orthographic total are too small to decide or to update anything, even
    // in cycle 20. The TL total of 1.5 and the TPh total of 0.4 are not: taken for a TO total in
    // cycle 20, they would show up as an update in the expected text.
    lines += features(cycle, stimulus) + "Cycle" + c + " L0 0.300000 C\n" +
             entry(cycle, "0.100000", "CAT") + "Cycle" + c + " Phon 0.050000 k{t\n" +
             "Cycle" + c + " P0 0.200000 k\nTL Cycle" + c + " 1.500000\n" +
             total(cycle, "0.100000") + "TPh Cycle" + c + " 0.400000\n";
  }
  return lines;
}

std::string withCarriageReturns(const std::string& lines) {
  std::string text;
  // Both arms build a std::string because the conditional needs one common type; a lone char and
  // "\r\n" have none.
  for (char c : lines) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return text;
}

// Some cases start with these lines and others directly with cycle 1, so a header must be neither
// required nor harmful. The constant stands above the inputs built from it, since globals of one
// source file are initialized in the order of their definitions.
const std::string kHeader =
    "; VELM-SEM 1.2.1.3 Activation Levels File\n"
    "; Minimum activation level reported: 0.02\n"
    "; Naming threshold: 0.4\n";

// One row of the table. `expected` is the whole formatted result: the stimulus spelling or "?"
// when no feature line gave one, the verdict, its cycle or -1, the reason, and which limits were
// updated.
struct DecisionCase {
  const char* name;
  std::function<void(DecisionOptions&)> configure;
  std::string input;
  const char* expected;
};

// Leaves the options as constructed, so the rows using it also pin the default values: a changed
// default criterion, update cycle or deadline makes them fail.
void defaults(DecisionOptions&) {}
void pedantic(DecisionOptions& options) { options.pedantic = true; }

// Cycle 12 stops right after its entry line, with no total, so the entry alone must decide. Other
// tests append lines to this text or change its line ends and expect the same answer.
const std::string kEntryAtCriterion =
    kHeader + quietCycles(1, 11, "CAT") + features(12, "CAT") + entry(12, "0.690000", "CAT");

// Rows on the deadline show when it takes effect: at the total line of cycle 42, or at the first
// feature line of cycle 43, before that cycle's total of 20 can count. An entry in cycle 42 still
// wins, and an entry line is not itself held to the deadline: the one at cycle 2147483647 answers
// YES. A total of 0.15 in cycle 20 moves the deadline from 42 to 48. Rows with a limit of 0.0 let
// any nonnegative number decide, so the deciding cycle tells which lines were skipped.
const std::vector<DecisionCase> kCases = {
    {"entry criterion met at exactly 0.69", defaults, kEntryAtCriterion,
     "CAT YES 12 ENTRY-CRITERION neither-updated"},
    {"entry just below the criterion decides nothing", defaults,
     kHeader + quietCycles(1, 11, "CAT") + entry(12, "0.689999", "CAT"),
     "CAT UNDECIDED -1 REACHED-EOD neither-updated"},
    {"carriage-return line ends", defaults, withCarriageReturns(kEntryAtCriterion),
     "CAT YES 12 ENTRY-CRITERION neither-updated"},
    {"trailing blanks and tabs", defaults,
     "Cycle1 VF0 0101 C \t\nCycle1 VF1 0101 A\nCycle1 VF2 0101 T\t\nCycle1 VF3 0101 +\n"
     "Cycle5 Orth 0.900000 CAT  \n",
     "CAT YES 5 ENTRY-CRITERION neither-updated"},
    {"a neighbour counts without pedantic", defaults,
     quietCycles(1, 9, "CAT") + entry(10, "0.800000", "BAT") + entry(11, "0.700000", "CAT"),
     "CAT YES 10 ENTRY-CRITERION neither-updated"},
    {"pedantic ignores a neighbour", pedantic,
     quietCycles(1, 9, "CAT") + entry(10, "0.800000", "BAT") + entry(11, "0.700000", "CAT"),
     "CAT YES 11 ENTRY-CRITERION neither-updated"},
    {"pedantic compares letter case", pedantic,
     quietCycles(1, 9, "CAT") + entry(10, "0.800000", "cat"),
     "CAT UNDECIDED -1 REACHED-EOD neither-updated"},
    {"fast guess without update", defaults, quietCycles(1, 4, "CAT") + total(5, "10.000000"),
     "CAT YES 5 FAST-GUESS neither-updated"},
    {"total 0.15 at the update cycle lengthens only the deadline", defaults,
     quietCycles(1, 19, "CAT") + total(20, "0.150000") + quietCycles(21, 47, "CAT") +
         total(48, "0.100000"),
     "CAT NO 48 DEADLINE-REACHED deadline-updated"},
    {"total 0.25 at the update cycle does both; 2.0 at 25 is a fast guess", defaults,
     quietCycles(1, 19, "CAT") + total(20, "0.250000") + quietCycles(21, 24, "CAT") +
         total(25, "2.000000"),
     "CAT YES 25 FAST-GUESS both-updated"},
    {"update totals at another cycle do nothing", defaults,
     quietCycles(1, 18, "CAT") + total(19, "0.250000") + quietCycles(20, 43, "CAT"),
     "CAT NO 42 DEADLINE-REACHED neither-updated"},
    {"deadline through the total line of cycle 42", defaults,
     quietCycles(1, 41, "CAT") + features(42, "CAT") + total(42, "0.050000"),
     "CAT NO 42 DEADLINE-REACHED neither-updated"},
    {"an entry in the deadline cycle still counts", defaults,
     quietCycles(1, 41, "CAT") + features(42, "CAT") + entry(42, "0.700000", "CAT"),
     "CAT YES 42 ENTRY-CRITERION neither-updated"},
    {"deadline through the first feature line of cycle 43", defaults,
     quietCycles(1, 41, "CAT") + features(42, "CAT") + features(43, "CAT") +
         total(43, "20.000000"),
     "CAT NO 42 DEADLINE-REACHED neither-updated"},
    {"input ending at cycle 30", defaults, kHeader + quietCycles(1, 30, "CAT"),
     "CAT UNDECIDED -1 REACHED-EOD neither-updated"},
    {"empty input", defaults, "", "? UNDECIDED -1 REACHED-EOD neither-updated"},
    {"a file of another kind", defaults, "name,value\ncat,0.9\n",
     "? UNDECIDED -1 REACHED-EOD neither-updated"},
    {"a priming file spells the prime", defaults,
     quietCycles(1, 3, "DOG") + quietCycles(4, 5, "CAT") + entry(6, "0.700000", "CAT"),
     "DOG YES 6 ENTRY-CRITERION neither-updated"},
    {"a priming file with the orthography cycle of the target",
     [](DecisionOptions& options) { options.orthographyCycle = 4; },
     quietCycles(1, 3, "DOG") + quietCycles(4, 5, "CAT") + entry(6, "0.700000", "CAT"),
     "CAT YES 6 ENTRY-CRITERION neither-updated"},
    {"nothing after the decision is read", defaults,
     kEntryAtCriterion + total(20, "0.250000") + total(21, "20.0"),
     "CAT YES 12 ENTRY-CRITERION neither-updated"},
    // Numbers too large for their type are lines that do not match.
    {"a cycle beyond 32 bits is skipped", defaults,
     quietCycles(1, 2, "CAT") + "Cycle2147483648 Orth 0.900000 CAT\nTO Cycle99999999999 50.0\n" +
         entry(2147483647, "0.900000", "CAT"),
     "CAT YES 2147483647 ENTRY-CRITERION neither-updated"},
    {"an activation beyond a double is skipped",
     [](DecisionOptions& options) { options.entryCriterion = 0.0; },
     features(1, "CAT") + entry(3, std::string(400, '9'), "CAT") + entry(4, "+0.1", "CAT"),
     "CAT YES 4 ENTRY-CRITERION neither-updated"},
    {"a total beyond a double is skipped", [](DecisionOptions& options) { options.fastGuess = 0.0; },
     features(1, "CAT") + total(3, "+" + std::string(400, '9') + ".0") + total(4, "-0"),
     "CAT YES 4 FAST-GUESS neither-updated"},
    {"an activation below the smallest double reads as 0",
     [](DecisionOptions& options) { options.entryCriterion = 0.0; },
     entry(3, "-0." + std::string(400, '0') + "1", "CAT"),
     "? YES 3 ENTRY-CRITERION neither-updated"},
};

TEST(LexdecisionDecision, DecidesEachInput) {
  for (const DecisionCase& test : kCases) {
    // Options are made anew for each row, so a limit changed by one row's configure cannot reach
    // the next.
    DecisionOptions options;
    test.configure(options);
    std::istringstream input(test.input);
    // A mismatch is reported with the row's name and the loop goes on, so one run shows every
    // failing row.
    EXPECT_EQ(formatDecision(decide(input, options)), test.expected) << test.name;
  }
}

TEST(LexdecisionDecision, StreamResultLineEndsWithLineFeed) {
  DecisionOptions options;
  std::istringstream input(kEntryAtCriterion);
  std::ostringstream out, errors;
  // The name "cat.acts" must not appear in the result line. The line feed is added by this
  // function, as formatDecision returns the same text without one.
  decideStream(input, "cat.acts", options, out, errors);
  EXPECT_EQ(out.str(), "CAT YES 12 ENTRY-CRITERION neither-updated\n");
  EXPECT_EQ(errors.str(), "");
}

// Lines longer than the reader's chunk, and a last line without a line feed.
TEST(LexdecisionDecision, ReadsLongLinesAndAnUnterminatedLastLine) {
  DecisionOptions options;
  // A comment line of 700,002 characters is followed by 300,000 empty lines. The feature lines
  // come first so that the spelling is known before the long stretch, and must survive it.
  std::string input = features(1, "CAT") + "; " + std::string(700000, 'x') + "\n" +
                      std::string(300000, '\n') + entry(12, "0.700000", "CAT");
  // Removes the line feed that entry adds, so the deciding line ends with the input itself.
  input.pop_back();
  std::istringstream stream(input);
  EXPECT_EQ(formatDecision(decide(stream, options)), "CAT YES 12 ENTRY-CRITERION neither-updated");
}

// An activation is read as the double nearest to its digits: an entry line
// meets a criterion equal to that double and misses the next double above.
void expectReadExactly(const std::string& number) {
  // The C library's conversion serves as the reference for the reader under test.
  double nearest = std::strtod(number.c_str(), nullptr);
  for (bool above : {false, true}) {
    DecisionOptions options;
    // The two passes enclose the value. A reading one double too low misses the first criterion,
    // and one too high meets the second. For "-0.0" the second criterion is the smallest positive
    // double, which zero must miss.
    options.entryCriterion = above ? std::nextafter(nearest, INFINITY) : nearest;
    std::istringstream input(entry(3, number, "CAT"));
    // There are no feature lines, so the spelling is unknown; only the verdict is compared.
    EXPECT_EQ(decide(input, options).verdict, above ? Verdict::Undecided : Verdict::Yes)
        << number << (above ? " against the next double" : "");
  }
}

// Numbers of the forms the entry pattern takes, with and without a sign.
TEST(LexdecisionDecision, ReadsActivationsExactly) {
  // The fixed seed lets a failing number come up again when the test is rerun.
  std::mt19937 random(11);
  // A count of 0 gives an empty text, which is how numbers such as ".25" arise below.
  auto digits = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  const char* signs[] = {"", "+", "-"};
  for (int i = 0; i < 3000; ++i) {
    // Up to three digits stand before the point and at least one after it. Odd rounds take at most
    // 6 decimals and even rounds up to 24, more than a double can hold, so correct rounding
    // matters.
    std::string number = signs[random() % 3] + digits(random() % 4) + "." +
                         digits(1 + random() % (i % 2 ? 6 : 24));
    // Every seventh number becomes an unsigned integer without a point. At 20 digits it can exceed
    // 64 bits, so gathering the digits in one integer would not be enough.
    if (i % 7 == 0) number = digits(1 + random() % 20);
    expectReadExactly(number);
  }
}

// Most activations are in velm's own form, "%f" of a number below 10, read
// eight bytes at once: each leading digit with the smallest and the largest
// decimals, and decimals at random.
TEST(LexdecisionDecision, ReadsSixDecimalActivationsExactly) {
  std::mt19937 random(17);
  // Ten leading digits with 5 fixed and 300 random decimals each make 3050 numbers.
  for (char first = '0'; first <= '9'; ++first) {
    for (const char* decimals : {"000000", "000001", "690000", "999999", "100000"}) {
      expectReadExactly(std::string(1, first) + "." + decimals);
    }
    for (int i = 0; i < 300; ++i) {
      char decimals[8];
      // The zero padding keeps the width at six, so 42 becomes "000042". The remainder is at most
      // 999999, so six digits and the closing null fit the buffer of 8.
      std::snprintf(decimals, sizeof decimals, "%06u", static_cast<unsigned>(random() % 1000000));
      expectReadExactly(std::string(1, first) + "." + decimals);
    }
  }
}

}  // namespace
}  // namespace velmld
