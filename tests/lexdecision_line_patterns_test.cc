// The hand-written line matchers against std::regex on the same expressions:
// valid lines of every kind, the other lines of an activation-level file, and
// many random near-misses made from them must give the same kind and groups,
// and streams of them the same decision.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "lexdecision/decider.h"
#include "lexdecision/decision.h"
#include "lexdecision/decision_procedure.h"
#include "lexdecision/line_patterns.h"
#include "lexdecision/line_reader.h"
#include "lexdecision/reference_patterns.h"

namespace velmld {
namespace {

// Builds lines close to the three patterns and mutates them at random.
class LineGenerator {
 public:
  explicit LineGenerator(unsigned seed) : random_(seed) {}

  std::string line() {
    std::string text = base();
    int mutations = pick(4);  // a quarter stay as built
    for (int i = 0; i < mutations; ++i) mutate(text);
    return text;
  }

 private:
  std::string base() {
    switch (pick(8)) {
      case 0: case 1:
        return "Cycle" + cycle() + " VF" + digits(1 + pick(2)) + " " + bits() + " " + letter() +
               trailing();
      case 2: case 3:
        return "Cycle" + cycle() + " Orth " + number() + " " + spelling() + trailing();
      case 4: case 5:
        return "TO Cycle" + cycle() + " " + number() + trailing();
      case 6:
        return otherCycleLine();
      default:
        return otherLine();
    }
  }

  // The lines of a file that no pattern takes, some sharing a prefix with one.
  std::string otherCycleLine() {
    static const char* kinds[] = {" L", " P", " GPC", " GPCR", " SEM", " Phon", " Ortho", " O", " VF"};
    return "Cycle" + cycle() + kinds[pick(9)] + digits(pick(2)) + " " + number() + " " +
           spelling() + trailing();
  }

  std::string otherLine() {
    static const char* lines[] = {"; VELM-SEM 1.2.1.3 Activation Levels File",
                                  "; Minimum activation level reported: 0.02",
                                  "TL Cycle", "TP Cycle", "TPh Cycle", "TOCycle", "TO  Cycle",
                                  "TGPC Cycle", "Cycle", "", " ", "\r"};
    std::string text = lines[pick(12)];
    if (text.back() == 'e') text += cycle() + " " + number() + trailing();
    return text;
  }

  std::string cycle() {
    if (pick(20) == 0) return digits(9 + pick(4));  // around and beyond 32 bits
    return digits(1 + pick(3));
  }

  std::string number() {
    static const char* signs[] = {"", "", "", "+", "-"};
    std::string sign = signs[pick(5)];
    switch (pick(6)) {
      case 0: return sign + digits(1 + pick(3));
      case 1: return sign + "." + digits(1 + pick(6));
      case 2: return sign + digits(pick(3)) + "." + digits(pick(3));  // may lack digits
      case 3: return sign + digits(300 + pick(20)) + ".5";            // beyond a double
      default: return sign + digits(1) + "." + digits(6);              // as velm writes
    }
  }

  std::string bits() {
    std::string text;
    for (int i = 0, n = 1 + pick(14); i < n; ++i) text += pick(2) ? '1' : '0';
    return text;
  }

  std::string letter() {
    static const char letters[] = {'c', 'A', '+', '_', '0', '1', '\'', '-', '\x80', '\xe9', '\0'};
    return std::string(1, letters[pick(sizeof letters)]);
  }

  std::string spelling() {
    std::string text;
    for (int i = 0, n = 1 + pick(6); i < n; ++i) text += letter();
    return text;
  }

  std::string trailing() {
    static const char* tails[] = {"", "", "", "\r", " ", "\t\r", " \v\f", "\n", " x", "\r+"};
    return tails[pick(10)];
  }

  std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + pick(10));
    return text;
  }

  // Deletes, inserts, replaces or doubles one character, or cuts the line.
  void mutate(std::string& text) {
    static const char kCharacters[] = "0123456789 .+-\t\r\v\f\nCycleVFOrhTO01x\x80\xff\0";
    static const std::string alphabet(kCharacters, sizeof kCharacters - 1);  // with the \0
    if (text.empty()) {
      text += alphabet[pick(alphabet.size())];
      return;
    }
    std::size_t at = pick(text.size());
    switch (pick(5)) {
      case 0: text.erase(at, 1); break;
      case 1: text.insert(text.begin() + at, alphabet[pick(alphabet.size())]); break;
      case 2: text[at] = alphabet[pick(alphabet.size())]; break;
      case 3: text.insert(text.begin() + at, text[at]); break;
      default: text.resize(at); break;
    }
  }

  int pick(std::size_t bound) {
    return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_));
  }

  std::mt19937 random_;
};

const char* kindName(LineKind kind) {
  switch (kind) {
    case LineKind::Feature: return "feature";
    case LineKind::Entry: return "entry";
    case LineKind::Total: return "total";
    case LineKind::None: break;
  }
  return "none";
}

std::string printable(const std::string& line) {
  std::string text;
  for (unsigned char c : line) {
    if (c >= 0x20 && c < 0x7f) {
      text += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      text += escape;
    }
  }
  return text;
}

// Compares the two matchers on one line, and checks that the quick look
// lets every matching line through; returns the kind both found.
LineKind expectSameMatch(const std::string& line) {
  LineMatch fast = matchLine(line);
  LineMatch reference = matchLineWithRegex(line);
  if (reference.kind != LineKind::None) {
    EXPECT_TRUE(mayMatch(line)) << printable(line);
  }
  EXPECT_EQ(kindName(fast.kind), std::string(kindName(reference.kind))) << printable(line);
  if (fast.kind == reference.kind && fast.kind != LineKind::None) {
    EXPECT_EQ(fast.cycle, reference.cycle) << printable(line);
    EXPECT_EQ(fast.value, reference.value) << printable(line);
    EXPECT_EQ(fast.text, reference.text) << printable(line);
  }
  return reference.kind;
}

TEST(LexdecisionLinePatterns, HandPickedLinesMatchLikeTheRegularExpressions) {
  const std::vector<std::string> lines = {
      "Cycle1 VF0 0101 C", "Cycle1 VF7 0000 +", "Cycle1 VF0 0101 C\r", "Cycle1 VF0 0101 C \t",
      "Cycle1 VF0 0101 CA", "Cycle1 VF0 0101  C", "Cycle1 VF0  0101 C", "Cycle1 VF0 0121 C",
      "Cycle1 VF 0101 C", "Cycle VF0 0101 C", "Cycle1 VF0 0101 ", "Cycle1 VF0 0101 C x",
      "cycle1 VF0 0101 C", " Cycle1 VF0 0101 C", "Cycle1 VF0 0101 \x80", "Cycle01 VF00 1 1",
      "Cycle12 Orth 0.690000 cat", "Cycle12 Orth .5 cat", "Cycle12 Orth 5 cat",
      "Cycle12 Orth +0.5 cat", "Cycle12 Orth -0.5 cat", "Cycle12 Orth 5. cat",
      "Cycle12 Orth . cat", "Cycle12 Orth 1.2.3 cat", "Cycle12 Orth +-1 cat",
      "Cycle12 Orth 0.5  cat", "Cycle12 Orth 0.5 cat dog", "Cycle12 Orth 0.5 cat\r",
      "Cycle12 Orth 0.5\tcat", "Cycle12 Orth 0.5 ", "Cycle12 Orth 0.5", "Cycle12 Orth  0.5 cat",
      "Cycle12 Orthx 0.5 cat", "Cycle12 Phon 0.5 k{t", "Cycle99999999999 Orth 0.5 cat",
      "TO Cycle20 0.150000", "TO Cycle20 0.150000\r", "TO Cycle20 .15 ", "TO Cycle20 0.15 x",
      "TO Cycle20 0.15x", "TO Cycle20 15.", "TO Cycle20", "TO Cycle20 ", "TO  Cycle20 0.1",
      "TOCycle20 0.1", "TP Cycle20 0.1", "TO Cycle 0.1", "TO Cycle20  0.1", "TO Cycle20\t0.1",
      "", "\r", "; Naming threshold: 0.4",
  };
  for (const std::string& line : lines) expectSameMatch(line);
}

// The matchers read eight bytes at a time: runs, numbers and spellings that
// end at, before and after the edge of a word, and a byte that ends a run
// at every place of it.
TEST(LexdecisionLinePatterns, RunsEndingAnywhereInAWordMatchLikeTheRegularExpressions) {
  const std::string stoppers[] = {" ", "\t", "\r", std::string(1, '\0'), "!", "\x80", "2", "."};
  int found[4] = {0, 0, 0, 0};
  for (int length = 1; length <= 20; ++length) {
    for (int at = 0; at <= length; ++at) {
      for (const std::string& stop : stoppers) {
        std::string spelling = std::string(at, 'x') + stop + std::string(length - at, 'y');
        std::string bits = std::string(at, '1') + stop + std::string(length - at, '0');
        std::string digits = std::string(at, '7') + stop + std::string(length - at, '3');
        for (const std::string& line :
             {"Cycle3 Orth 0.500000 " + spelling, "Cycle3 Orth 0.500000 " + spelling.substr(0, at),
              "Cycle3 VF0 " + bits + " C", "Cycle3 VF0 " + bits.substr(0, at) + " " + spelling,
              "Cycle" + digits + " VF1 01 C", "Cycle" + digits + " Orth 0.5 c",
              "Cycle" + digits.substr(0, at) + " Orth 0.123456 " + spelling,
              "TO Cycle" + digits + " 0.500000", "TO Cycle4 0." + digits,
              "Cycle4 Orth " + digits + " cat", "Cycle4 Orth 0.12345" + digits + " cat"}) {
          ++found[static_cast<int>(expectSameMatch(line))];
        }
      }
    }
  }
  for (LineKind kind : {LineKind::Feature, LineKind::Entry, LineKind::Total, LineKind::None}) {
    EXPECT_GT(found[static_cast<int>(kind)], 100) << kindName(kind);
  }
}

// The decision over generated streams of near misses, made with the
// hand-written matchers and their quick look, is the one made with std::regex.
TEST(LexdecisionLinePatterns, DecisionsOnGeneratedStreamsAreThoseOfTheRegularExpressions) {
  LineGenerator generator(20261220);
  DecisionOptions options;
  options.entryCriterion = 0.5;
  options.fastGuess = 5.0;
  options.updateCycle = 30;
  options.deadline = 60;
  int decided = 0;
  for (int stream = 0; stream < 2000 && !HasFailure(); ++stream) {
    std::string text;
    for (int i = 0, n = 1 + stream % 40; i < n; ++i) text += generator.line() + "\n";
    options.pedantic = stream % 3 == 0;
    std::istringstream input(text);
    Decision fast = decide(input, options);
    DecisionProcedure procedure(options);
    std::istringstream again(text);
    LineReader reader(again);
    std::string_view line;
    while (reader.next(line)) {
      if (procedure.accept(matchLineWithRegex(line))) break;
    }
    Decision reference = procedure.result();
    EXPECT_EQ(formatDecision(fast), formatDecision(reference)) << printable(text);
    EXPECT_EQ(fast.activationLinesFound, reference.activationLinesFound) << printable(text);
    if (reference.verdict != Verdict::Undecided) ++decided;
  }
  EXPECT_GT(decided, 200);
}

TEST(LexdecisionLinePatterns, GeneratedNearMissesMatchLikeTheRegularExpressions) {
  LineGenerator generator(20240611);
  int found[4] = {0, 0, 0, 0};
  const int kLines = 100000;
  int passedOver = 0;
  for (int i = 0; i < kLines && !HasFailure(); ++i) {
    std::string line = generator.line();
    ++found[static_cast<int>(expectSameMatch(line))];
    if (!mayMatch(line)) ++passedOver;
  }
  // The quick look must pass over many of the lines that do not match.
  EXPECT_GT(passedOver, kLines / 10);
  // The corpus must exercise both sides of every pattern.
  for (LineKind kind : {LineKind::Feature, LineKind::Entry, LineKind::Total}) {
    EXPECT_GT(found[static_cast<int>(kind)], kLines / 20) << kindName(kind);
  }
  EXPECT_GT(found[static_cast<int>(LineKind::None)], kLines / 3);
}

}  // namespace
}  // namespace velmld
