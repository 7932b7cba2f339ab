// The rule utilities (--reg, --reglist, --irreglist, --regcheck, --whammies)
// on the tiny test language, writing to a stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/error.h"
#include "gpc/gpc_route.h"
#include "gpc/rule_file.h"
#include "gpc/rule_utilities.h"
#include "language/language.h"

namespace velm {
namespace {

const std::string kTiny = TEST_DATA_DIR "/tiny";

// With an empty word, runReg takes its words from the input stream instead; otherwise the word
// itself is used.
std::string reg(const std::string& word, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  runReg(kTiny, word, in, out);
  return out.str();
}

std::string whammies(const std::string& word, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  runWhammies(kTiny, word, in, out);
  return out.str();
}

// The newline that ends the text adds no empty entry, so the size equals the number of printed
// lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

TEST(RegUtility, PrintsTraceAndRulePronunciation) {
  // A line holds the adapted word, the rules used and the pronunciation. A body rule is shown in
  // braces, yet the letters of "beast" still go through their own rules to give "bist". Output
  // rules act last: "teas" first gives "tiz", and "[i]z->s" turns it into "tis". A letter without
  // a rule prints "->?" and adds no phoneme, so "qq" ends with an empty pronunciation after the
  // blank.
  const std::pair<const char*, const char*> cases[] = {
      {"cat", "cat (A)c->k (A)a->a (A)t->t kat\n"},
      {"beast", "beast (A)b->b {(e)east->ist} (A)ea->i (A)s->s (A)t->t bist\n"},
      {"teas", "teas (A)t->t (A)ea->i (e)[~s]s->z (out,A)[i]z->s tis\n"},
      // Words are adapted first: "ck" is written c, letters take the language's case.
      {"back", "bac (A)b->b (A)a->a (A)c->k bak\n"},
      {"BAT", "bat (A)b->b (A)a->a (A)t->t bat\n"},
      {"BACK", "bacK (A)b->b (A)a->a (A)c->k K->? bak\n"},
      {"caq", "caq (A)c->k (A)a->a q->? ka\n"},
      {"qq", "qq q->? q->? \n"},
  };
  for (const auto& [word, expected] : cases) EXPECT_EQ(reg(word), expected) << word;
}

TEST(RegUtility, ReadsTheFirstFieldOfEachInputLine) {
  // Comment lines, empty lines and lines made only of separators are skipped. Blanks, commas and
  // colons separate fields, so "  tax,taks" yields "tax".
  EXPECT_EQ(reg("", "# a comment\ncat kat OSP 10\n\n :,\n  tax,taks\n"),
            "cat (A)c->k (A)a->a (A)t->t kat\n"
            "tax (A)t->t (A)a->a (A)x->ks taks\n");
  EXPECT_EQ(reg(""), "");
}

TEST(RegListUtilities, SplitTheVocabularyBetweenThem) {
  std::ostringstream regular, irregular;
  runRegList(kTiny, regular);
  runIrregList(kTiny, irregular);
  // The vocabulary gives "bEs" but the rules give "bas", so the entry is repeated with the rule
  // pronunciation after "reg:".
  EXPECT_EQ(irregular.str(), "bass bEs OSP 6 5 350 reg: bas\n");
  std::vector<std::string> regularLines = lines(regular.str());
  ASSERT_EQ(regularLines.size(), 14u);
  EXPECT_EQ(regularLines.front(), "cat kat OSP 10 8 500");
  EXPECT_EQ(regularLines.back(), "assesses asEsEz OSP 1 1 100");
  for (const std::string& line : regularLines) EXPECT_EQ(line.find(" reg: "), std::string::npos);
}

TEST(RegListUtilities, MissingVocabularyIsReported) {
  namespace fs = std::filesystem;
  fs::path directory = fs::temp_directory_path() / "gpc_utilities_test_novocabulary";
  // Removes what an aborted earlier run may have left under this fixed name.
  fs::remove_all(directory);
  fs::create_directories(directory);
  // These files let the language and rules load, so the missing vocabulary is the first fault met.
  // The adaptations file is optional and can be left out.
  for (const char* file : {"properties", "default.parameters", "letters", "phonemes", "gpcrules"})
    fs::copy_file(fs::path(kTiny) / file, directory / file);
  std::ostringstream out;
  try {
    runRegList(directory.string(), out);
    // ADD_FAILURE lets the test carry on to the cleanup below, whereas FAIL would return at once.
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot open " + directory.string() + "/vocabulary: No such file or directory");
  }
  fs::remove_all(directory);
}

TEST(RegCheckUtility, PrintsItsLine) {
  std::ostringstream out;
  runRegCheck(kTiny, out);
  EXPECT_EQ(out.str(), "regcheck is not yet implemented.\n");
}

TEST(RegUtility, RuleFileErrorsReachTheCaller) {
  std::istringstream in;
  std::ostringstream out;
  EXPECT_THROW(runReg(TEST_DATA_DIR "/gpc/no-such-language", "cat", in, out), Error);
}

TEST(WhammiesUtility, RecordsRewritesAsLettersArrive) {
  // After the output comes the number of rewritten positions, then each position, counted from 1,
  // with its old and new phoneme. '+' is the blank, so "4:E->+" means that the fourth phoneme
  // disappeared.
  const std::pair<const char*, const char*> cases[] = {
      {"cat", "cat kat 0\n"},            // the output only grows
      {"eat", "eat it 1 1:E->i\n"},      // e is E until the a arrives
      {"cate", "cate kat 1 4:E->+\n"},   // the final e falls silent at the end: output shrinks
      {"ease", "ease is 2 1:E->i 3:E->+\n"},
  };
  for (const auto& [word, expected] : cases) EXPECT_EQ(whammies(word), expected) << word;
  EXPECT_EQ(whammies("", "cat\neat it\n"), "cat kat 0\neat it 1 1:E->i\n");
}

TEST(WhammiesUtility, GroupsSeveralRewritesOfOnePosition) {
  const Language language(kTiny);
  // The last rule has usage 'e', so it cannot apply until the word is complete. Until then "bc" is
  // read by the two-letter rule, which gives position 2 a second rewrite.
  std::istringstream rules(
      "A single a a - 1.0\nA single b b - 1.0\nA single c k - 1.0\n"
      "A two bc E - 1.0\ne multi bc i - 1.0\n");
  GPCRoute route(readGPCRules(rules, language));
  std::ostringstream out;
  writeWhammiesLine(route, language, "abc", out);
  // "ab", then "aE" when the c arrives, then "ai" at the end of the word.
  EXPECT_EQ(out.str(), "abc ai 1 2:b->E->i\n");
}

}  // namespace
}  // namespace velm
