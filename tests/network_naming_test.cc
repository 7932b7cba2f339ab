// Reading the output pronunciation, the naming criterion and the target
// comparison, on phoneme layers set by hand and the tiny lexicons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/naming.h"
#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::TinyNetwork;

// Phonemes of the tiny language: + a E i b k s t z (indices 0 to 8).
// A layer of six positions whose winners are the given phonemes with the
// given activations; every other unit stays at 0.
PositionalLayer layerOf(const Language& language, const std::string& winners,
                        const std::vector<float>& activations) {
  RandomStream random;
  PositionalLayer layer(6, language.phonemeCount());
  for (size_t p = 0; p < winners.size(); ++p)
    layer.setNet(static_cast<int>(p), language.phonemeIndex(winners[p]), activations[p]);
  layer.update(1.0f, 0.0f, 0.0f, 0.0f, 2.0f, random);  // rate 1 from 0: activation = net
  return layer;
}

struct ReadingCase {
  const char* winners;  // "+" also where nothing is set: an all-0 position
  std::vector<float> activations;
  float minimum;
  const char* pronunciation;
  bool named;
};

class ReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingTest, ReadsPronunciationAndCriterion) {
  TinyNetwork network;
  const ReadingCase& c = GetParam();
  PositionalLayer layer = layerOf(network.language, c.winners, c.activations);
  std::string out = "stale";
  readPronunciation(layer, network.language, c.minimum, out);
  EXPECT_EQ(out, c.pronunciation);
  EXPECT_EQ(meetsNamingCriterion(layer, c.minimum), c.named);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingTest,
    ::testing::Values(
        // All phonemes 0: every winner is the blank; empty whatever the minimum.
        ReadingCase{"", {}, 0.4f, "", false}, ReadingCase{"", {}, 0.0f, "", true},
        // A strong blank ends the pronunciation and names it.
        ReadingCase{"kat+", {0.5f, 0.5f, 0.5f, 0.5f}, 0.4f, "kat", true},
        // A strong blank at the first position names an empty pronunciation.
        ReadingCase{"+", {0.5f}, 0.4f, "", true},
        // A weak blank does not end it: the positions after it are read.
        ReadingCase{"ka+ts", {0.5f, 0.5f, 0.3f, 0.5f, 0.5f}, 0.4f, "ka+ts", false},
        // Once a position was weak, even a strong blank is read through.
        ReadingCase{"k+at", {0.3f, 0.5f, 0.5f, 0.5f}, 0.4f, "k+at", false},
        // A winner exactly at the minimum counts as strong.
        ReadingCase{"ka+", {0.4f, 0.4f, 0.4f}, 0.4f, "ka", true},
        // Six strong non-blank positions: read to the end, not named.
        ReadingCase{"katsik", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 0.4f, "katsik", false}));

// Orthographic entry of `spelling` in the tiny lexicon.
int entryOf(const Model& model, const char* spelling) {
  return model.orthographicLexicon().find(spelling);
}

TargetMatch compare(const Model& model, const std::string& output, int entry,
                    const std::string& rule = "", int previousMismatching = 77) {
  TargetMatch match;
  match.mismatching = previousMismatching;
  compareWithTarget(output, entry, model.orthographicLexicon(), model.phonologicalLexicon(), rule,
                    match);
  return match;
}

TEST(TargetComparisonTest, NonwordIsComparedWithTheRulePronunciation) {
  TinyNetwork network;
  TargetMatch exact = compare(network.model, "bEt", -1, "bEt");
  EXPECT_TRUE(exact.correct);
  EXPECT_EQ(exact.target, "bEt");
  EXPECT_EQ(exact.matching, 3);
  EXPECT_EQ(exact.mismatching, 0);

  TargetMatch longer = compare(network.model, "bEts", -1, "bEt");
  EXPECT_FALSE(longer.correct);
  EXPECT_EQ(longer.matching, 3);
  EXPECT_EQ(longer.mismatching, 1);

  TargetMatch different = compare(network.model, "bat", -1, "bEt");
  EXPECT_FALSE(different.correct);
  EXPECT_EQ(different.matching, 2);
  EXPECT_EQ(different.mismatching, 1);

  TargetMatch empty = compare(network.model, "", -1, "bEt");
  EXPECT_FALSE(empty.correct);
  EXPECT_EQ(empty.matching, 0);
  EXPECT_EQ(empty.mismatching, 3);
}

TEST(TargetComparisonTest, HeterophonicWordIsCorrectWithEitherPronunciation) {
  TinyNetwork network;
  const int bass = entryOf(network.model, "bass");
  ASSERT_GE(bass, 0);
  for (const char* output : {"bas", "bEs"}) {
    TargetMatch match = compare(network.model, output, bass);
    EXPECT_TRUE(match.correct) << output;
    EXPECT_EQ(match.target, output);
    EXPECT_EQ(match.matching, 3);
    EXPECT_EQ(match.mismatching, 0);
  }
}

TEST(TargetComparisonTest, WrongWordTakesTheClosestThenTheMoreFrequentPronunciation) {
  TinyNetwork network;
  const Lexicon& phonology = network.model.phonologicalLexicon();
  const int bass = entryOf(network.model, "bass");
  // bas (spoken 4) and bEs (spoken 5): bEs is the more frequent.
  ASSERT_GT(phonology.frequency(phonology.find("bEs")), phonology.frequency(phonology.find("bas")));

  TargetMatch closer = compare(network.model, "bak", bass);  // b, a match bas
  EXPECT_FALSE(closer.correct);
  EXPECT_EQ(closer.target, "bas");
  EXPECT_EQ(closer.matching, 2);
  EXPECT_EQ(closer.mismatching, 1);

  TargetMatch tie = compare(network.model, "bis", bass);  // b, s match both
  EXPECT_FALSE(tie.correct);
  EXPECT_EQ(tie.target, "bEs");
  EXPECT_EQ(tie.matching, 2);
  EXPECT_EQ(tie.mismatching, 1);

  TargetMatch longer = compare(network.model, "basik", bass);
  EXPECT_EQ(longer.target, "bas");
  EXPECT_EQ(longer.matching, 3);
  EXPECT_EQ(longer.mismatching, 2);
}

TEST(TargetComparisonTest, WordWithoutPronunciationLeavesTargetEmpty) {
  TinyNetwork network;
  const int cab = entryOf(network.model, "cab");  // flag O only: no links
  ASSERT_GE(cab, 0);
  TargetMatch match = compare(network.model, "kab", cab, "kab", 5);
  EXPECT_FALSE(match.correct);
  EXPECT_EQ(match.target, "");
  EXPECT_EQ(match.matching, -1);
  EXPECT_EQ(match.mismatching, 5);
}

TEST(TargetComparisonTest, WordIgnoresTheRulePronunciation) {
  TinyNetwork network;
  const int cat = entryOf(network.model, "cat");
  TargetMatch match = compare(network.model, "kot", cat, "kot");
  EXPECT_FALSE(match.correct);
  EXPECT_EQ(match.target, "kat");
}

TEST(ModelClassificationTest, WordHeterophonicAndOutputWord) {
  TinyNetwork network;
  Model& m = network.model;
  EXPECT_TRUE(m.isWord("cat"));
  EXPECT_TRUE(m.isWord("CAT"));
  EXPECT_FALSE(m.isWord("tea"));  // only spoken
  m.setStimulus("bass");
  EXPECT_TRUE(m.isHeterophonic());
  m.setStimulus("sea");
  EXPECT_FALSE(m.isHeterophonic());
  m.setStimulus("bet");
  EXPECT_FALSE(m.isHeterophonic());
  EXPECT_FALSE(m.outputIsWord());  // empty output
}

}  // namespace
}  // namespace velm
