// Rule parsing, the position and slot tests of rules, and the gpcrules reader.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/error.h"
#include "gpc/body_rule.h"
#include "gpc/gpc_rule.h"
#include "gpc/output_rule.h"
#include "gpc/rule_file.h"
#include "language/language.h"
#include "tests/support/error_text.h"

namespace velm {
namespace {

using testing::errorOf;

// Letters a b c e s t x (vowels a, e); phonemes a E i b k s t z (vowels a, E, i).
const Language& tiny() {
  // Built on the first call and shared by later ones, so the language files are read once per test
  // process. Rules built from it can outlive a single test body.
  static const Language language(TEST_DATA_DIR "/tiny");
  return language;
}

// The text stands in for a whole gpcrules file, so line numbers in error messages count from the
// start of the string.
GPCRuleLists readRules(const std::string& text) {
  std::istringstream in(text);
  return readGPCRules(in, tiny());
}

// --- Specification parsing ---

struct ParseCase {
  const char* specification;
  // An inner slot appears in the core as one '.', however it was written: "a.e" and "a[bc]e" both
  // give "a.e".
  const char* core;
  // Expected numbers of slots before, inside and after the core.
  int left, inner, right;
};

TEST(GPCRuleParsing, SplitsContextsCoreAndInnerSlots) {
  const ParseCase cases[] = {
      {"a", "a", 0, 0, 0},
      {"ab", "ab", 0, 0, 0},
      {"a.e", "a.e", 0, 1, 0},
      {"a[bc]e", "a.e", 0, 1, 0},
      {".a", "a", 1, 0, 0},
      {"[\\V]s", "s", 1, 0, 0},
      {"s[~ab]", "s", 0, 0, 1},
      {"..a.b[c]..", "a.b", 2, 1, 3},
      {"b\\Va", "b\\Va", 0, 0, 0},  // outside brackets "\V" is two literal letters
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.specification);
    // Only the specification varies. The other arguments are the output, the strength, the usage
    // and the protected flag, in that order.
    GPCRule rule(tiny(), c.specification, "a", 1.0f, 'A', false);
    EXPECT_EQ(rule.core(), c.core);
    // The dots of inner slots count towards the length, so "a.b" has length 3, not 2.
    EXPECT_EQ(rule.coreLength(), static_cast<int>(std::string(c.core).size()));
    EXPECT_EQ(rule.leftContextCount(), c.left);
    EXPECT_EQ(rule.innerSlotCount(), c.inner);
    EXPECT_EQ(rule.rightContextCount(), c.right);
    // Left, inner and right slots share one list. For "..a.b[c].." that makes 2 + 1 + 3 = 6
    // entries.
    EXPECT_EQ(rule.slots().size(), static_cast<size_t>(c.left + c.inner + c.right));
  }
}

TEST(GPCRuleParsing, ReadsSlotContents) {
  // Slots are stored in the order they are written: '.' and "[~\Vbc]" before the core are slots 0
  // and 1, and "[\C]" after it is slot 2. One bracket may mix a class with single letters, so slot
  // 1 sets vowelClass and also keeps "bc".
  GPCRule rule(tiny(), ".[~\\Vbc]a[\\C]", "a", 1.0f, 'A', false);
  ASSERT_EQ(rule.slots().size(), 3u);
  EXPECT_TRUE(rule.slots()[0].any);
  const RuleContext& negated = rule.slots()[1];
  EXPECT_TRUE(negated.negated);
  EXPECT_TRUE(negated.vowelClass);
  EXPECT_FALSE(negated.consonantClass);
  EXPECT_EQ(negated.letters, "bc");
  EXPECT_TRUE(rule.slots()[2].consonantClass);
  EXPECT_FALSE(rule.slots()[2].negated);
}

TEST(GPCRuleParsing, RefusesMalformedSpecifications) {
  // The first two have slots but no core. The next five break the bracket syntax: '~' counts only
  // as the first character inside a bracket, and brackets neither nest nor hold a '.'. In the last
  // three the fault lies within one context, and the message quotes the specification from the
  // opening bracket to its end, so "a[b\x]c" is reported as "[b\x]c".
  const std::pair<const char*, const char*> cases[] = {
      {"[ae]", "No non-context data in context sensitive GPC rule: [ae]"},
      {".", "No non-context data in context sensitive GPC rule: ."},
      {"a]", "Error parsing GPC rule: a]"},
      {"a~", "Error parsing GPC rule: a~"},
      {"a[b~c]", "Error parsing GPC rule: a[b~c]"},
      {"a[b.c]", "Error parsing GPC rule: a[b.c]"},
      {"a[b[c]]", "Error parsing GPC rule: a[b[c]]"},
      {"a[bc", "Error parsing context [bc"},
      {"a[b\\x]c", "Error parsing context [b\\x]c"},
      {"a[\\", "Error parsing context [\\"},
  };
  for (const auto& [specification, message] : cases) {
    EXPECT_EQ(errorOf([&] { GPCRule(tiny(), specification, "a", 1.0f, 'A', false); }), message)
        << specification;
  }
  // The specification is valid here, so the usage letter is what gets refused.
  EXPECT_EQ(errorOf([] { GPCRule(tiny(), "a", "a", 1.0f, 'x', false); }),
            "Invalid GPC rule usage value x");
}

TEST(GPCRuleParsing, NamesAndPhonemeCounts) {
  GPCRule rule(tiny(), "a.e", "aE", 0.5f, 'm', true);
  // The name is built from the usage in parentheses, the specification and the output.
  EXPECT_EQ(rule.name(), "(m)a.e->aE");
  EXPECT_EQ(rule.phonemeCount(), 2);
  EXPECT_TRUE(rule.isProtected());
  // "*" stands for no output at all, so it counts as zero phonemes although the string has one
  // character.
  GPCRule silent(tiny(), "e", "*", 1.0f, 'e', false);
  EXPECT_EQ(silent.phonemeCount(), 0);
  // An output rule takes no strength argument and reports 1.0. Its name carries "out," before the
  // usage, which tells it apart from a GPC rule in a trace.
  OutputRule output(tiny(), "[i]z", "s", 'A', false);
  EXPECT_EQ(output.name(), "(out,A)[i]z->s");
  EXPECT_EQ(output.strength(), 1.0f);
}

// --- appliesAt and matchesAt ---

struct PositionCase {
  char usage;
  const char* specification;
  const char* text;
  // Index of the first core letter, not of the left context: ".a" on "ba" is tested at 1.
  int p;
  // Whether the whole word has arrived. Without it the end of the text cannot be taken for the end
  // of the word, which matters to usages 'm' and 'e'.
  bool complete;
  bool expected;
};

TEST(GPCRuleAppliesAt, FollowsUsageAndBounds) {
  // Contexts count when a rule is placed in the word. For 'b', ".a" on "bba" at 2 starts its
  // context at 1, not 0, and fails. For 'e', "a[b]" on "cab" at 1 reaches the last letter through
  // its right context and applies, while plain "a" stops one letter short. Trailing blanks are not
  // part of the word, so "b" on "ab++" at 1 still ends it. "a.c" on "babc" covers 1 to 3 and
  // reaches the end, which 'm' allows only because of the inner slot.
  const PositionCase cases[] = {
      // "A": only the bounds; contexts and core never reach trailing blanks.
      {'A', "ab", "ab", 0, false, true},
      {'A', "ab", "ab++", 0, true, true},
      {'A', "a", "a+", 1, false, false},
      {'A', "a[b]", "a", 0, false, false},
      {'A', "a[b]", "a+", 0, false, false},
      {'A', ".a", "a", 0, false, false},
      // "b": the left context starts the word.
      {'b', "a", "aa", 0, false, true},
      {'b', "a", "aa", 1, false, false},
      {'b', ".a", "ba", 1, true, true},
      {'b', ".a", "bba", 2, true, false},
      // "m": never first; not at the end of a complete word unless it has an inner slot.
      {'m', "a", "bab", 0, false, false},
      {'m', "a", "bab", 1, true, true},
      {'m', "b", "ab", 1, false, true},
      {'m', "b", "ab", 1, true, false},
      {'m', "b", "ab+", 1, true, false},
      {'m', "a.c", "babc", 1, true, true},
      // "e": only in a complete word, ending at its last letter.
      {'e', "b", "ab", 1, false, false},
      {'e', "b", "ab", 1, true, true},
      {'e', "b", "ab++", 1, true, true},
      {'e', "b", "b", 0, true, false},
      {'e', "a[b]", "cab", 1, true, true},
      {'e', "a", "cab", 1, true, false},
  };
  for (const PositionCase& c : cases) {
    GPCRule rule(tiny(), c.specification, "a", 1.0f, c.usage, false);
    EXPECT_EQ(rule.appliesAt(c.text, c.p, c.complete), c.expected)
        << "(" << c.usage << ")" << c.specification << " on '" << c.text << "' at " << c.p
        << (c.complete ? " complete" : " incomplete");
  }
}

TEST(GPCRuleMatchesAt, TestsLettersSlotsAndConsumedLetters) {
  struct Case {
    const char* specification;
    const char* text;
    int p;
    bool expected;
  };
  // The position again is that of the core, so "[\V]b" on "ab" at 1 reads the 'a' at 0 as its
  // context. A negated slot accepts what the plain one refuses: 'c' satisfies "[bc]" but not
  // "[~bc]". A slot that falls outside the string fails the match.
  const Case cases[] = {
      {"[\\V]b", "ab", 1, true},   {"[\\V]b", "cb", 1, false},
      {"[~\\V]b", "cb", 1, true},  {"[\\C]a", "+a", 1, true},  // the blank is no vowel
      {"a[bc]", "ac", 0, true},    {"a[~bc]", "ac", 0, false},
      {"a.e", "axe", 0, true},     {"a.e", "axa", 0, false},
      {"a[\\V]", "a", 0, false},   // beyond the string
  };
  for (const Case& c : cases) {
    GPCRule rule(tiny(), c.specification, "a", 1.0f, 'A', false);
    // A null pointer means that no letter counts as consumed.
    EXPECT_EQ(rule.matchesAt(c.text, c.p, nullptr), c.expected)
        << c.specification << " on '" << c.text << "' at " << c.p;
  }
  GPCRule twoLetters(tiny(), "ab", "a", 1.0f, 'A', false);
  GPCRule withContext(tiny(), "a[b]", "a", 1.0f, 'A', false);
  // One entry per letter position; here the 'b' at 1 is already taken. "ab" needs it for its core
  // and fails, while "a[b]" only looks at it.
  RuleBits consumed = {0, 1};
  EXPECT_FALSE(twoLetters.matchesAt("ab", 0, &consumed));
  EXPECT_TRUE(twoLetters.matchesAt("ab", 0, nullptr));
  EXPECT_TRUE(withContext.matchesAt("ab", 0, &consumed)) << "contexts may read consumed letters";
}

TEST(GPCRuleMatchesAt, OutputRulesTestPhonemeVowels) {
  // E is a vowel phoneme but not a letter of the language.
  EXPECT_TRUE(OutputRule(tiny(), "[\\V]t", "t", 'A', false).matchesAt("Et", 1, nullptr));
  // The same specification on the same text fails here, because a GPC rule resolves "\V" against
  // the vowel letters, a and e.
  EXPECT_FALSE(GPCRule(tiny(), "[\\V]t", "t", 1.0f, 'A', false).matchesAt("Et", 1, nullptr));
}

// --- The gpcrules reader ---

TEST(GPCRuleReader, SortsRulesIntoTheirLists) {
  // The fields are usage, type, specification, output, protection and strength. Type names are
  // read in any case, and "xi" goes to the same list as "single".
  GPCRuleLists lists = readRules(
      "# comment\n"
      "\n"
      "A MultiLetter ab i - 1.0\n"
      "A CS [\\V]s z - 0.5\n"
      "A twoletter ss s - 1\n"
      "A mphon x ks p 1.0 trailing words are ignored\n"
      "A single A a - 1.0\n"
      "A xi b b - 1.0\n"
      "e Body east ist - 0.5\n"
      "A Output [i]z s - 0.25\n");
  EXPECT_EQ(lists.gpcRules[kMultiLetter].size(), 1u);
  EXPECT_EQ(lists.gpcRules[kContextSensitive].size(), 1u);
  EXPECT_EQ(lists.gpcRules[kTwoLetter].size(), 1u);
  EXPECT_EQ(lists.gpcRules[kOneToMulti].size(), 1u);
  // The "single" and "xi" lines. ASSERT stops the test here, since both entries are indexed below.
  ASSERT_EQ(lists.gpcRules[kSingleLetter].size(), 2u);
  ASSERT_EQ(lists.bodyRules.size(), 1u);
  ASSERT_EQ(lists.outputRules.size(), 1u);
  EXPECT_EQ(lists.gpcRules[kContextSensitive][0]->strength(), 0.5f);
  // 'p' in the fifth field protects a rule and '-' does not.
  EXPECT_TRUE(lists.gpcRules[kOneToMulti][0]->isProtected());
  EXPECT_FALSE(lists.gpcRules[kTwoLetter][0]->isProtected());
  // Letters are normalised to the language's case; file order is kept.
  EXPECT_EQ(lists.gpcRules[kSingleLetter][0]->name(), "(A)a->a");
  EXPECT_EQ(lists.gpcRules[kSingleLetter][1]->name(), "(A)b->b");
  EXPECT_EQ(lists.bodyRules[0]->name(), "(e)east->ist");
  // The line gives 0.25, but an output rule does not take its strength from the file.
  EXPECT_EQ(lists.outputRules[0]->strength(), 1.0f);
}

TEST(GPCRuleReader, ReportsEachFaultWithItsLine) {
  // One character over the limit of 99.
  const std::string longWord(100, 'a');
  // With a leading blank, " A single a a - 1.0" is read as usage ' ', type "A", specification
  // "single", outputs and protection "a" and strength "-", which is no number; hence the complaint
  // about fields. " A sing a a 1 1.0" has "1" in the strength place and gets as far as the letter
  // check, where "sing" fails. Letters inside brackets are checked too, as "[aq]b" shows, and
  // output rules are checked against phonemes, so 'x' is refused there although it is a letter.
  const std::pair<std::string, std::string> cases[] = {
      {"A single a", "Line 3 of GPC rules file does not contain the right number of fields"},
      {"A single a a - x", "Line 3 of GPC rules file does not contain the right number of fields"},
      // A leading blank is the usage; every later field shifts by one word.
      {" A single a a - 1.0",
       "Line 3 of GPC rules file does not contain the right number of fields"},
      {" A sing a a 1 1.0",
       "Invalid character/phoneme encountered parsing line 3 of GPC rules file."},
      {" A a a a 1 1.0", "Invalid GPC rule usage value  "},
      {"A single q a - 1.0",
       "Invalid character/phoneme encountered parsing line 3 of GPC rules file."},
      {"A single [aq]b a - 1.0",
       "Invalid character/phoneme encountered parsing line 3 of GPC rules file."},
      {"A output x a - 1.0",
       "Invalid character/phoneme encountered parsing line 3 of GPC rules file."},
      {"A single a q - 1.0", "Invalid phoneme encountered parsing line 3 of GPC rules file"},
      {"A single a a - 1.5",
       "Invalid rule strength on gpcrules file line 3 (strength must be between 0.0 and 1.0)"},
      {"A single a a - -0.1",
       "Invalid rule strength on gpcrules file line 3 (strength must be between 0.0 and 1.0)"},
      {"A output a E - 1.5",
       "Invalid rule strength on gpcrules file line 3 (strength must be between 0.0 and 1.0)"},
      {"A output a * - 1.0", "Deleting output rules are not supported"},
      {"A body a a - 1.0",
       "Error for GPC rule on line 3: Body rules must always have usage 'e'"},
      {"A xx a a - 1.0", "Invalid type for GPC Rule xx"},
      {"A Sx a a - 1.0", "Invalid type for GPC Rule sx"},
      {"A s a a - 1.0", "Invalid type for GPC Rule s"},
      {"x single a a - 1.0", "Invalid GPC rule usage value x"},
      {"A single [ae] a - 1.0", "No non-context data in context sensitive GPC rule: [ae]"},
      {"A single a[bc a - 1.0", "Error parsing context [bc"},
      {"A single a] a - 1.0", "Error parsing GPC rule: a]"},
      // Limits of the fields, and "*" mixed with phonemes.
      {"A singleletterrule a a - 1.0",
       "Type on line 3 of GPC rules file is longer than 15 characters"},
      {"A single " + longWord + " a - 1.0",
       "Grapheme specification on line 3 of GPC rules file is longer than 99 characters"},
      {"A single a " + longWord + " - 1.0",
       "Output on line 3 of GPC rules file is longer than 99 characters"},
      {"A single a a* - 1.0",
       "Output on line 3 of GPC rules file mixes '*' with phonemes; '*' must stand alone"},
  };
  for (const auto& [line, message] : cases) {
    EXPECT_EQ(errorOf([&] { readRules("# rules\n\n" + line + "\n"); }), message) << line;
  }
}

TEST(GPCRuleReader, AcceptsFieldsAtTheirLimits) {
  // Each field has exactly its greatest length: "singleletterrul" is 15 characters, the other two
  // 99. The second rule covers the lowest strength, 0.0, and a "*" standing alone.
  const std::string word99(99, 'a');
  GPCRuleLists lists = readRules("A singleletterrul " + word99 + " " + std::string(99, 'E') +
                                 " - 1.0\nA single a * - 0.0\n");
  ASSERT_EQ(lists.gpcRules[kSingleLetter].size(), 2u);
  EXPECT_EQ(lists.gpcRules[kSingleLetter][0]->coreLength(), 99);
  EXPECT_EQ(lists.gpcRules[kSingleLetter][1]->phonemeCount(), 0);
}

TEST(GPCRuleReader, LongLinesAreReadInPiecesThatCountAsLines) {
  // 600 blanks: the first piece holds the rule, the rest is a blank piece.
  std::string text = "A single a a - 1.0" + std::string(600, ' ') + "\nA single q a - 1.0\n";
  EXPECT_EQ(errorOf([&] { readRules(text); }),
            "Invalid character/phoneme encountered parsing line 3 of GPC rules file.");
}

TEST(GPCRuleReader, ReadsTheFileOfADirectory) {
  // The caller passes the directory and the reader adds the name "gpcrules". A file without rules
  // gives empty lists, not an error.
  GPCRuleLists none = readGPCRuleFile(TEST_DATA_DIR "/gpc/comments_only", tiny());
  for (const auto& list : none.gpcRules) EXPECT_TRUE(list.empty());
  EXPECT_TRUE(none.bodyRules.empty());
  EXPECT_TRUE(none.outputRules.empty());
  EXPECT_EQ(errorOf([] { readGPCRuleFile(TEST_DATA_DIR "/gpc/bad_strength", tiny()); }),
            "Invalid rule strength on gpcrules file line 4 (strength must be between 0.0 and 1.0)");
  EXPECT_EQ(errorOf([] { readGPCRuleFile(TEST_DATA_DIR "/gpc/missing", tiny()); }),
            "Cannot read GPC rule file " TEST_DATA_DIR "/gpc/missing/gpcrules: No such file or directory");
}

}  // namespace
}  // namespace velm
