// LexiconEntries and Lexicon: adding entries, lookup, Lexicons sharing their
// entries, and the arithmetic of the activation update and of pure decay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/error.h"
#include "language/language.h"
#include "network/gaussian_noise.h"
#include "network/lexicon.h"
#include "tests/support/language_copy.h"

namespace velm {
namespace {

// Builds small lexicons from spellings and compares their state after each step with numbers
// worked out by hand. The helpers turn spellings into entries with the fixture's language, collect
// them in a shared LexiconEntries and put a Lexicon on top. A test then sets net inputs, runs
// update or decayOnly, and reads activations, sums and the decay flag. Steps build on each other:
// an update starts from the current activations and leaves the net inputs in place, and the decay
// flag holds until reset.
class LexiconTest : public ::testing::Test {
 protected:
  LexicalEntry entry(const std::string& spelling, float frequency = 0.0f) const {
    LexicalEntry result(spelling, EntryKind::Orthographic, language_);
    result.setFrequency(frequency);
    return result;
  }

  // A lexicon of `entries`, of at most 7 codes each.
  static std::unique_ptr<Lexicon> lexiconOfEntries(const std::vector<LexicalEntry>& entries) {
    // The capacity is exactly the number of entries, so the result is full. The 7 codes include
    // the closing blank, which leaves six letters for a spelling.
    auto shared = std::make_shared<LexiconEntries>(static_cast<int>(entries.size()), 7);
    for (const LexicalEntry& e : entries) shared->add(e);
    return std::make_unique<Lexicon>(std::move(shared));
  }
  // A lexicon of the given spellings, every frequency 0.
  std::unique_ptr<Lexicon> lexiconOf(const std::vector<std::string>& spellings) const {
    // Indexes follow the order of the spellings and duplicates are kept, which the lookup test
    // relies on.
    std::vector<LexicalEntry> entries;
    for (const std::string& spelling : spellings) entries.push_back(entry(spelling));
    return lexiconOfEntries(entries);
  }

  // Brings every activation to `a` with one update at rate 1 and no decay.
  static void setActivations(Lexicon& lexicon, float a) {
    RandomStream random;
    for (float& net : lexicon.netInputs()) net = a;
    // Works only from activation 0, as in a new or reset lexicon: 0 + 1 * a * (1 - 0) = a.
    // Starting from 0.5, a net input of 0.5 would give 0.75. The last two numbers, the sum
    // threshold and the decay trigger, are 2 and out of reach here, so the sums stay 0 and the
    // flag stays off.
    lexicon.update(1.0f, 0.0f, 0.0f, 0.0f, 2.0f, 2.0f, random);
  }

  // Turns both outcomes of add into text, so one comparison checks success or the exact message. A
  // successful add stays in `entries` and uses up a place for the calls that follow.
  static std::string addError(LexiconEntries& entries, const LexicalEntry& entry) {
    try {
      entries.add(entry);
    } catch (const Error& error) {
      return error.what();
    }
    return "(no error)";
  }

  Language language_{testing::tinyLanguageDirectory()};
};

TEST_F(LexiconTest, AddChecksFullBeforeLength) {
  LexiconEntries entries(2, 3);
  EXPECT_EQ(addError(entries, entry("ab")), "(no error)");  // length 3 = maximum
  EXPECT_EQ(addError(entries, entry("abc")),
            "Cannot add \"abc\" to the lexicon. Its length (with blank) exceeds the maximum (3) "
            "for the lexicon");
  // The refused "abc" took no place, so this second entry still fits.
  EXPECT_EQ(addError(entries, entry("a")), "(no error)");
  EXPECT_EQ(addError(entries, entry("b")), "Cannot add \"b\" to the lexicon. The lexicon is full");
  // This spelling is too long as well, yet the message names the full lexicon, which shows the
  // order of the two checks.
  EXPECT_EQ(addError(entries, entry("abcdef")),
            "Cannot add \"abcdef\" to the lexicon. The lexicon is full");
  EXPECT_EQ(entries.count(), 2);
}

TEST_F(LexiconTest, AddCopiesCodesFrequencyAndLinks) {
  LexicalEntry cab = entry("cab", -0.25f);
  cab.link(4);
  cab.link(2);
  cab.link(4);  // already linked
  auto entries = std::make_shared<LexiconEntries>(2, 5);
  // Put in first so that "cab" gets index 1: reading its row then also tests the offset into the
  // code table.
  entries->add(entry("a"));
  entries->add(cab);
  Lexicon lexicon(entries);
  EXPECT_EQ(lexicon.count(), 2);
  EXPECT_EQ(lexicon.maxLength(), 5);
  EXPECT_EQ(lexicon.frequency(1), -0.25f);
  // The repeated link to 4 is dropped and the others keep the order in which they were made, 4
  // before 2.
  ASSERT_EQ(lexicon.links(1).size(), 2u);
  EXPECT_EQ(lexicon.links(1)[0], 4);
  EXPECT_EQ(lexicon.links(1)[1], 2);
  EXPECT_TRUE(lexicon.links(0).empty());
  EXPECT_EQ(lexicon.length(1), 4);
  const int* row = lexicon.codeRow(1);
  // The letters of "cab" are 3, 1 and 2. The blank that makes the length 4 is 0, and so is the
  // unused fifth place of the row.
  EXPECT_EQ(std::vector<int>(row, row + 5), (std::vector<int>{3, 1, 2, 0, 0}));
  EXPECT_EQ(lexicon.activation(1), 0.0f);
  EXPECT_EQ(lexicon.netInput(1), 0.0f);
}

// Two Lexicons over one set of entries read the same entries (no copy) and
// keep their activations, net inputs, sums and flags apart.
TEST_F(LexiconTest, LexiconsSharingEntriesKeepTheirOwnState) {
  auto owned = lexiconOf({"a", "ab", "abc"});
  Lexicon& first = *owned;
  Lexicon second(first.entries());
  EXPECT_EQ(second.entries().get(), first.entries().get());
  // Both sides are pointers, so this compares addresses: equal codes in a second table would not
  // pass.
  EXPECT_EQ(second.codeRow(2), first.codeRow(2));
  EXPECT_EQ(second.spelling(1), "ab");
  RandomStream random;
  for (float& net : first.netInputs()) net = 0.5f;
  // With trigger 0 the first entry turns decay on, so entry 2 ends at 0.5 * 0.9 = 0.45. That is
  // above the threshold 0.25, so the first lexicon has nonzero sums and a set flag that could leak
  // into the second.
  first.update(1.0f, 0.0f, 0.1f, 0.0f, 0.25f, 0.0f, random);
  EXPECT_FLOAT_EQ(first.activation(2), 0.45f);
  EXPECT_TRUE(first.decayFlag());
  EXPECT_EQ(second.activation(2), 0.0f);
  EXPECT_EQ(second.netInput(2), 0.0f);
  EXPECT_EQ(second.totalActivation(), 0.0f);
  EXPECT_EQ(second.positionSum(0), 0.0f);
  EXPECT_FALSE(second.decayFlag());
  EXPECT_TRUE(second.nonZeroEntries().empty());
}

// The duplicate "cat" at index 2 is never returned. Another letter case, a mere prefix and the
// empty spelling all give -1.
TEST_F(LexiconTest, FindIsExactAndReturnsTheFirstIndex) {
  auto owned = lexiconOf({"cat", "ca", "cat"});
  Lexicon& lexicon = *owned;
  EXPECT_EQ(lexicon.find("cat"), 0);
  EXPECT_EQ(lexicon.find("ca"), 1);
  EXPECT_EQ(lexicon.find("CAT"), -1);
  EXPECT_EQ(lexicon.find("c"), -1);
  EXPECT_EQ(lexicon.find(""), -1);
}

struct UpdateCase {
  float activation;
  float net;
  float frequency;
  float frequencyScale;
  float expected;
};

class LexiconRuleTest : public LexiconTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(LexiconRuleTest, OneUpdate) {
  RandomStream random;
  const UpdateCase& c = GetParam();
  auto owned = lexiconOfEntries({entry("cat", c.frequency)});
  Lexicon& lexicon = *owned;
  // The starting activation is reached through an update at rate 1 from 0. Its frequency scale is
  // 0, so the entry's frequency cannot shift the start; only the second update applies the bias.
  lexicon.setNetInput(0, c.activation);
  lexicon.update(1.0f, 0.0f, 0.0f, 0.0f, 2.0f, 2.0f, random);  // to the starting activation
  ASSERT_FLOAT_EQ(lexicon.activation(0), c.activation);
  lexicon.setNetInput(0, c.net);
  lexicon.update(0.2f, 0.0f, 0.0f, c.frequencyScale, 2.0f, 2.0f, random);
  EXPECT_FLOAT_EQ(lexicon.activation(0), c.expected);
  EXPECT_EQ(lexicon.netInput(0), c.net);  // the update leaves the net input
}

// A positive net input is scaled by the room left up to 1: 0.5 + 0.2 * 0.5 * 0.5 = 0.55. A
// negative one is scaled by the activation itself: 0.5 - 0.2 * 0.5 * 0.5 = 0.45. Frequency times
// scale is added to the net input first, so 0.3 - 0.5 * 0.4 = 0.1 gives 0.51.
INSTANTIATE_TEST_SUITE_P(
    WorkedNumbers, LexiconRuleTest,
    ::testing::Values(UpdateCase{0.5f, 0.5f, 0.0f, 0.0f, 0.55f},
                      UpdateCase{0.5f, -0.5f, 0.0f, 0.0f, 0.45f},
                      UpdateCase{0.0f, 20.0f, 0.0f, 0.0f, 1.0f},     // 4, clamped
                      UpdateCase{0.5f, -20.0f, 0.0f, 0.0f, 0.0f},    // -1.5, clamped
                      UpdateCase{0.5f, 0.0f, -0.5f, 0.4f, 0.48f},    // the bias -0.2 inhibits
                      UpdateCase{0.5f, 0.1f, -0.5f, 0.4f, 0.49f},    // -0.1 net
                      UpdateCase{0.5f, 0.3f, -0.5f, 0.4f, 0.51f}));  // 0.1 net

TEST_F(LexiconTest, DecayTriggerActsWithinTheUpdateThatReachesIt) {
  RandomStream random;
  auto owned = lexiconOf({"a", "b", "c"});
  Lexicon& lexicon = *owned;
  for (float& net : lexicon.netInputs()) net = 0.5f;
  // Trigger 0: the first entry sets the flag and is not decayed; the rest are.
  lexicon.update(1.0f, 0.0f, 0.1f, 0.0f, 0.0f, 0.0f, random);
  EXPECT_TRUE(lexicon.decayFlag());
  EXPECT_FLOAT_EQ(lexicon.activation(0), 0.5f);
  EXPECT_FLOAT_EQ(lexicon.activation(1), 0.45f);
  EXPECT_FLOAT_EQ(lexicon.activation(2), 0.45f);
  // From now on every entry decays; a clamped 1 becomes 0.9 in the same update.
  for (float& net : lexicon.netInputs()) net = 20.0f;
  // Entry 0 would reach 0.5 + 0.2 * 20 * 0.5 = 2.5. It is clamped to 1 and then decayed to 0.9;
  // decaying first would give 2.25 and end at 1.
  lexicon.update(0.2f, 0.0f, 0.1f, 0.0f, 0.0f, 0.0f, random);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(lexicon.activation(i), 0.9f);
  lexicon.reset();
  EXPECT_FALSE(lexicon.decayFlag());
}

TEST_F(LexiconTest, DecayIsOffUntilTriggered) {
  RandomStream random;
  auto owned = lexiconOf({"a"});
  Lexicon& lexicon = *owned;
  lexicon.setNetInput(0, 0.5f);
  // The trigger 0.6 lies above the activation 0.5. Had decay been on, its rate of 0.5 would have
  // left 0.25.
  lexicon.update(1.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.6f, random);
  EXPECT_FALSE(lexicon.decayFlag());
  EXPECT_FLOAT_EQ(lexicon.activation(0), 0.5f);
}

TEST_F(LexiconTest, SumsCountActivationsAtOrAboveTheThreshold) {
  RandomStream random;
  // Lengths 2, 3 and 4 (the blank included).
  auto owned = lexiconOf({"a", "ab", "abc"});
  Lexicon& lexicon = *owned;
  lexicon.setNetInput(0, 0.25f);
  lexicon.setNetInput(1, 0.5f);
  lexicon.setNetInput(2, 0.125f);
  // The total is 0.25 + 0.5 + 0.125 = 0.875, but the other sums leave out the 0.125. An entry adds
  // its activation to every position it covers, its blank included, so "a" counts at positions 0
  // and 1.
  lexicon.update(1.0f, 0.0f, 0.0f, 0.0f, 0.25f, 2.0f, random);
  EXPECT_FLOAT_EQ(lexicon.totalActivation(), 0.875f);
  EXPECT_FLOAT_EQ(lexicon.totalAboveThreshold(), 0.75f);  // 0.25 equals the threshold
  EXPECT_FLOAT_EQ(lexicon.positionSum(0), 0.75f);
  EXPECT_FLOAT_EQ(lexicon.positionSum(1), 0.75f);
  EXPECT_FLOAT_EQ(lexicon.positionSum(2), 0.5f);   // only "ab" reaches position 2
  EXPECT_FLOAT_EQ(lexicon.positionSum(3), 0.0f);   // "abc" is below threshold
  lexicon.reset();
  EXPECT_EQ(lexicon.activation(1), 0.0f);
  EXPECT_EQ(lexicon.netInput(1), 0.0f);
  EXPECT_EQ(lexicon.totalActivation(), 0.0f);
  EXPECT_EQ(lexicon.totalAboveThreshold(), 0.0f);
  EXPECT_EQ(lexicon.positionSum(0), 0.0f);
}

TEST_F(LexiconTest, DecayOnlyShrinksActivationsAndLeavesNetInputsAndFlag) {
  auto owned = lexiconOf({"a", "ab"});
  Lexicon& lexicon = *owned;
  setActivations(lexicon, 0.5f);
  // Differs from the 0.5 that setActivations left, so a decayOnly that applied or cleared the net
  // input would be noticed.
  lexicon.setNetInput(0, 0.3f);
  // Each activation becomes 0.5 * (1 - 0.2) = 0.4. The threshold 0.45 lies between the old and new
  // values, so the zero sums show that they are taken after the decay.
  lexicon.decayOnly(0.2f, 0.45f);
  EXPECT_FLOAT_EQ(lexicon.activation(0), 0.4f);
  EXPECT_FLOAT_EQ(lexicon.activation(1), 0.4f);
  EXPECT_FLOAT_EQ(lexicon.totalActivation(), 0.8f);
  EXPECT_EQ(lexicon.totalAboveThreshold(), 0.0f);
  EXPECT_EQ(lexicon.positionSum(0), 0.0f);
  EXPECT_EQ(lexicon.netInput(0), 0.3f);
  EXPECT_FALSE(lexicon.decayFlag());
  // A negative rate makes activations grow: 0.4 * (1 + 2) = 1.2, held at 1. Both entries cover
  // position 1, hence the sum of 2.
  lexicon.decayOnly(-2.0f, 0.0f);  // clamped to 1
  EXPECT_EQ(lexicon.activation(0), 1.0f);
  EXPECT_FLOAT_EQ(lexicon.positionSum(1), 2.0f);
}

TEST_F(LexiconTest, NoiseZeroDrawsNothing) {
  auto owned = lexiconOf({"a", "b"});
  Lexicon& lexicon = *owned;
  RandomStream random(11);
  lexicon.update(0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, random);
  // A fresh stream with the same seed gives the value that comes first if the update took none.
  EXPECT_EQ(random.next(), RandomStream(11).next());
}

TEST_F(LexiconTest, NoiseDrawsOneSamplePerEntryInIndexOrder) {
  auto owned = lexiconOf({"a", "b", "c", "ab"});
  Lexicon& lexicon = *owned;
  RandomStream expectedDraws(5);
  std::vector<float> samples;
  // A twin stream with the same seed supplies in advance the samples that the update should draw,
  // entry by entry.
  for (int i = 0; i < 4; ++i) samples.push_back(gaussianNoise(expectedDraws, 0.5f));
  const int32_t next = expectedDraws.next();
  RandomStream random(5);
  lexicon.update(0.2f, 0.5f, 0.0f, 0.0f, 2.0f, 2.0f, random);
  // Equal next values show that exactly four samples were used; the activations below show that
  // they went to the entries in index order.
  EXPECT_EQ(random.next(), next);
  for (int i = 0; i < 4; ++i) {
    // The noise acts as net input on an activation of 0. A positive sample adds a fifth of itself,
    // while a negative one is scaled by the activation 0 and changes nothing.
    float expected = samples[i] >= 0.0f ? samples[i] * 0.2f : 0.0f;
    EXPECT_FLOAT_EQ(lexicon.activation(i), std::min(expected, 1.0f)) << i;
  }
}

}  // namespace
}  // namespace velm
