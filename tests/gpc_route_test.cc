// Translation of letter strings by a GPCRoute: rule priority, contexts,
// activations, body rules, output rules, noise and the trace.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "common/error.h"
#include "gpc/gpc_route.h"
#include "gpc/rule_file.h"
#include "language/language.h"

namespace velm {
namespace {

// Letters a b c e s t x (vowels a, e); phonemes a E i b k s t z (vowels a, E, i).
const Language& tiny() {
  // Built on the first call and kept until the program exits, so all tests share one Language and
  // no rule list read against it can outlive it.
  static const Language language(TEST_DATA_DIR "/tiny");
  return language;
}

// Rules are read in the order of the text, which matters wherever two rules of the same list match
// the same letters.
std::unique_ptr<GPCRoute> routeFor(const std::string& rules) {
  std::istringstream in(rules);
  return std::make_unique<GPCRoute>(readGPCRules(in, tiny()));
}

// Offers `letters` with their activations; marks the input complete when asked.
void offer(GPCRoute& route, const std::string& letters, const std::vector<float>& activations,
           bool complete) {
  // The order of calls matters. The reset clears what an earlier offer left in a reused route, the
  // complete mark must be set before translate because end rules depend on it, and output rules
  // work on the phonemes that translate wrote. `activations` needs at least one entry per letter.
  route.reset();
  for (size_t i = 0; i < letters.size(); ++i) route.addLetter(letters[i], activations[i]);
  if (complete) route.setComplete();
  route.translate();
  route.applyOutputRules();
}

// There is no rule for x, which the test of uncovered letters relies on. Most tests put the rule
// under test in front of these, and they read whatever letters it leaves: "abc" alone gives "abk".
const char* const kSingleLetters =
    "A single a a - 1.0\n"
    "A single b b - 1.0\n"
    "A single c k - 1.0\n"
    "A single e E - 1.0\n"
    "A single s s - 1.0\n"
    "A single t t - 1.0\n";

TEST(GPCRouteTranslate, ListsTakePriorityInOrderWhateverTheirLength) {
  // Each rule appears in the file after the lists it loses to.
  auto route = routeFor(std::string(kSingleLetters) +
                        "A twoletter ab t - 1.0\n"
                        "A mphon abc z - 1.0\n"
                        "A cs a[b] k - 1.0\n"
                        "A multiletter a i - 1.0\n"
                        "A multiletter a E - 1.0\n");
  // At the a, both longer rules, the context rule, the two multiletter rules and the single rule
  // all match. The multiletter list is asked first, and within it the earlier line wins, so a
  // gives i and not E. Only the a is consumed, which leaves b and c to their single rules.
  route->translateString("abc");
  EXPECT_EQ(route->output(), "ibk");
  EXPECT_EQ(route->trace(), "abc (A)a->i (A)b->b (A)c->k");
}

TEST(GPCRouteTranslate, UncoveredLettersAreMarkedAndSkipped) {
  auto route = routeFor(kSingleLetters);
  // The x writes no phoneme, so three letters give two phonemes and b lands at output position 1,
  // not 2.
  route->translateString("axb");
  EXPECT_EQ(route->output(), "ab");
  EXPECT_EQ(route->trace(), "axb (A)a->a x->? (A)b->b");
}

TEST(GPCRouteTranslate, EmptyRuleListsTranslateOnlyBlanks) {
  auto route = routeFor("# nothing\n");
  // The a has no rule and leaves no phoneme, so the blanks move up to positions 0 and 1 and keep
  // their own activations, 0.2 and 0.3. They are marked protected and get no entry in the trace.
  offer(*route, "a++", {0.1f, 0.2f, 0.3f}, false);
  EXPECT_EQ(route->output(), "++");
  EXPECT_EQ(route->trace(), "a++ a->?");
  EXPECT_FLOAT_EQ(route->outputActivation(1), 0.3f);
  EXPECT_TRUE(route->outputProtected(0));
}

TEST(GPCRouteTranslate, InnerSlotsAreReadNotConsumed) {
  // The rule consumes a and e and skips the t between them. Translation then goes back to the t,
  // but not to the e, which would otherwise add an E at the end.
  auto route = routeFor(std::string("A multi a.e ai - 1.0\n") + kSingleLetters);
  route->translateString("ate");
  EXPECT_EQ(route->output(), "ait") << "the letter between comes after the rule's phonemes";
  EXPECT_EQ(route->trace(), "ate (A)a.e->ai (A)t->t");
}

TEST(GPCRouteTranslate, SilentRulesConsumeTheirLetters) {
  // The star stands for no output. The e rule still consumes its letter, which keeps the single
  // rule e->E from turning "kat" into "katE".
  auto route = routeFor(std::string("e single e * - 1.0\n") + kSingleLetters);
  route->translateString("cate");
  EXPECT_EQ(route->output(), "kat");
  EXPECT_EQ(route->trace(), "cate (A)c->k (A)a->a (A)t->t (e)e->*");
}

TEST(GPCRouteTranslate, EndRulesWaitForTheCompleteInput) {
  auto route = routeFor(std::string("e multi b i - 1.0\nm multi s z - 1.0\n") + kSingleLetters);
  // While more letters may come, b is not known to be the last one, so the end rule is passed over
  // and the single rule reads it. The same letters marked complete give i.
  offer(*route, "ab", {0, 0}, false);
  EXPECT_EQ(route->output(), "ab");
  offer(*route, "ab", {0, 0}, true);
  EXPECT_EQ(route->output(), "ai");
  // A middle rule reaching the last letter holds until the input is complete.
  offer(*route, "as", {0, 0}, false);
  // Another letter could still follow the s, so it counts as a middle letter and becomes z. Once
  // the input is complete it is the last letter, and the single rule gives s.
  EXPECT_EQ(route->output(), "az");
  offer(*route, "as", {0, 0}, true);
  EXPECT_EQ(route->output(), "as");
}

TEST(GPCRouteTranslate, BeginningRuleWithLeftContextAppliesAtItsEnd) {
  // The slot has to fall on the first letter of the word, so the a must be the second. In "bab" it
  // is and becomes i; in "bbab" the slot would fall on the second b, so the single rule reads the
  // a.
  auto route = routeFor(std::string("b multi .a i - 1.0\n") + kSingleLetters);
  route->translateString("bab");
  EXPECT_EQ(route->output(), "bib");
  route->translateString("bbab");
  EXPECT_EQ(route->output(), "bbab");
}

TEST(GPCRouteTranslate, ActivationsAreStrengthTimesMeanOfTheCoreLetters) {
  auto route = routeFor("A multi ab ai - 0.5\nA multi c.e k - 1.0\nA single t t - 1.0\n");
  offer(*route, "abcte", {0.2f, 0.6f, 0.4f, 0.9f, 0.8f}, true);
  ASSERT_EQ(route->output(), "aikt");
  // Strength 0.5 times the mean of 0.2 and 0.6 is 0.2, and both phonemes of the rule get that full
  // value. The c.e rule averages 0.4 and 0.8 to 0.6; counting the t in its slot would give 0.7.
  EXPECT_FLOAT_EQ(route->outputActivation(0), 0.2f);
  EXPECT_FLOAT_EQ(route->outputActivation(1), 0.2f);
  EXPECT_FLOAT_EQ(route->outputActivation(2), 0.6f) << "the inner slot is not averaged";
  EXPECT_FLOAT_EQ(route->outputActivation(3), 0.9f);
  EXPECT_FLOAT_EQ(route->outputTotal(), 1.9f);
  route->translateString("abcte");
  EXPECT_EQ(route->outputTotal(), 0.0f);
}

TEST(GPCRouteTranslate, BodyRuleWritesTheBodyOutputFromItsStart) {
  // A body rule does not consume letters: the trace shows ea, s and t still read one by one after
  // it. Its phonemes go to a separate body output that starts at position 1, after the phoneme of
  // b, and takes in the trailing blanks with their own activations.
  auto route = routeFor(std::string("e body east ist - 0.5\nA multi ea i - 1.0\n") +
                        kSingleLetters);
  offer(*route, "beast++", {1, 1, 1, 0.5f, 0.5f, 0.2f, 0.3f}, true);
  EXPECT_EQ(route->trace(), "beast++ (A)b->b {(e)east->ist} (A)ea->i (A)s->s (A)t->t");
  EXPECT_EQ(route->output(), "bist++");
  EXPECT_EQ(route->bodyStart(), 1);
  EXPECT_EQ(route->bodyOutput(), "ist++");
  EXPECT_FLOAT_EQ(route->bodyActivation(0), 0.375f);  // 0.5 x mean(1, 0.5, 0.5, 1)
  EXPECT_FLOAT_EQ(route->bodyActivation(4), 0.3f);
  EXPECT_FLOAT_EQ(route->bodyTotal(), 3 * 0.375f + 0.2f + 0.3f);
  // Incomplete input: end-of-word body rules do not apply.
  offer(*route, "beast", {0, 0, 0, 0, 0}, false);
  // A start of -1 means that no body rule applied. It also shows that the reset cleared the body
  // left by the previous offer.
  EXPECT_EQ(route->bodyStart(), -1);
  EXPECT_EQ(route->bodyOutputLength(), 0);
}

TEST(GPCRouteTranslate, OnlyTheFirstMatchingBodyRuleApplies) {
  // Both rules fit the end of "bat". The one for "at" comes first in the file and also starts at
  // the earlier letter; after it the t rule is not applied, so the body output stays a lone E.
  auto route = routeFor(std::string("e body at E - 1.0\ne body t i - 1.0\n") + kSingleLetters);
  route->translateString("bat");
  EXPECT_EQ(route->bodyOutput(), "E");
  EXPECT_EQ(route->bodyStart(), 1);
  EXPECT_EQ(route->trace(), "bat (A)b->b {(e)at->E} (A)a->a (A)t->t");
}

// --- Output rules ---

TEST(GPCRouteOutputRules, ReplaceInPlace) {
  // The two rules undo each other on purpose: the final s first becomes z, since no s stands
  // before it, and the output rule then turns z after i back into s. Only the trace shows that
  // both ran.
  auto route = routeFor(std::string("A output [i]z s - 1.0\nA multi ea i - 1.0\n"
                                    "e cs [~s]s z - 1.0\n") + kSingleLetters);
  route->translateString("teas");
  EXPECT_EQ(route->output(), "tis");
  EXPECT_EQ(route->trace(), "teas (A)t->t (A)ea->i (e)[~s]s->z (out,A)[i]z->s");
}

TEST(GPCRouteOutputRules, OneToTwoInsertsWithTheSameActivation) {
  // The inserted s gets a copy of the 0.4 of k, not a share of it, and the phonemes behind it move
  // up with their activations, so the 0.5 of a is found at position 2.
  auto route = routeFor(std::string("A output k ts - 1.0\n") + kSingleLetters);
  offer(*route, "cat", {0.4f, 0.5f, 0.6f}, true);
  ASSERT_EQ(route->output(), "tsat");
  EXPECT_FLOAT_EQ(route->outputActivation(0), 0.4f);
  EXPECT_FLOAT_EQ(route->outputActivation(1), 0.4f);
  EXPECT_FLOAT_EQ(route->outputActivation(2), 0.5f);
  EXPECT_EQ(route->trace(), "cat (A)c->k (A)a->a (A)t->t (out,A)k->ts");
}

TEST(GPCRouteOutputRules, RightContextStopsReapplicationAfterGrowth) {
  // After the first change the k is followed by s, so the context [~s] fails and the rule stops
  // there. Without that context it would match its own k again and again.
  auto route = routeFor(std::string("A output k[~s] ks - 1.0\n") + kSingleLetters);
  route->translateString("caca");
  EXPECT_EQ(route->output(), "ksaksa");
}

TEST(GPCRouteOutputRules, ProtectedPhonemesAreNeverRewritten) {
  auto route = routeFor(
      "A output k E - 1.0\nA output t Es p 1.0\nA output E i - 1.0\nA output s z - 1.0\n"
      "A single c k p 1.0\nA single t t - 1.0\nA single a a - 1.0\n");
  route->translateString("cat");
  // k comes from a protected rule. t is replaced by E, which keeps t's
  // unprotected bit (so E becomes i), and the protected rule's inserted s
  // stays.
  EXPECT_EQ(route->output(), "kais");
  EXPECT_EQ(route->trace(), "cat (A)c->k (A)a->a (A)t->t (out,A)t->Es (out,A)E->i");
  const bool expected[] = {true, false, false, true};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(route->outputProtected(i), expected[i]) << i;
}

TEST(GPCRouteOutputRules, NeverMatchOrChangeTrailingBlanks) {
  // One rule would need a blank as its right context and the other names the blank itself. Neither
  // applies, so the trace ends with the letter rules.
  auto route = routeFor(std::string("A output t[\\C] k - 1.0\nA output + k - 1.0\n") +
                        kSingleLetters);
  route->translateString("at++");
  EXPECT_EQ(route->output(), "at++");
  EXPECT_EQ(route->trace(), "at++ (A)a->a (A)t->t");
}

TEST(GPCRouteOutputRules, DeletingRulesRemovePhonemesAndTheirActivations) {
  // The tiny language does not allow deleting output rules in its file, so
  // the rule is built directly.
  std::istringstream in(kSingleLetters);
  GPCRuleLists lists = readGPCRules(in, tiny());
  lists.outputRules.push_back(std::make_unique<OutputRule>(tiny(), "k", "*", 'A', false));
  GPCRoute route(std::move(lists));
  offer(route, "cccat", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, true);
  // Each deletion moves the next k into the same position, which must be looked at again before
  // moving on, or every second k would survive. The activations move along, so the 0.4 of a ends
  // up at position 0.
  EXPECT_EQ(route.output(), "at");
  EXPECT_FLOAT_EQ(route.outputActivation(0), 0.4f);
  EXPECT_EQ(route.trace(), "cccat (A)c->k (A)c->k (A)c->k (A)a->a (A)t->t"
                           " (out,A)k->* (out,A)k->* (out,A)k->*");
}

TEST(GPCRouteOutputRules, ARuleRematchingItsOwnOutputIsStoppedWithAnError) {
  // Each application leaves an a in the same place with no context to stop it, so only the limit
  // of 1000 ends the loop. The message counts phonemes from 1: the a of "ta" is phoneme 2.
  auto route = routeFor(std::string("A output a ab - 1.0\n") + kSingleLetters);
  try {
    route->translateString("ta");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Output rule (out,A)a->ab keeps matching its own output at phoneme 2 of the rule "
              "pronunciation of 'ta' (applied 1000 times there)");
  }
  // The route is usable again after a reset.
  auto fine = routeFor(kSingleLetters);
  fine->translateString("ta");
  EXPECT_EQ(fine->output(), "ta");
}

// --- Noise ---

TEST(GPCRouteNoise, ZeroDeviationChangesNothing) {
  auto route = routeFor(std::string("e body at E - 1.0\n") + kSingleLetters);
  offer(*route, "bat", {0.5f, 0.5f, 0.5f}, true);
  int calls = 0;
  // The callback would add 1.0 if it were ever asked, so the unchanged totals, 3 x 0.5 for the
  // output and 0.5 for the single body phoneme, confirm that nothing was drawn.
  route->addNoise(true, 0.0f, [&](float) { ++calls; return 1.0f; });
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(route->outputTotal(), 1.5f);
  EXPECT_FLOAT_EQ(route->bodyTotal(), 0.5f);
}

// Only a deviation of exactly 0 leaves the route alone; a small one draws
// like any other.
TEST(GPCRouteNoise, ASmallDeviationStillDraws) {
  auto route = routeFor(kSingleLetters);
  offer(*route, "bat", {0.5f, 0.5f, 0.5f}, true);
  std::vector<float> drawnWith;
  // The callback records the deviation it is given, one entry for each of the three phonemes, and
  // its fixed return value makes the sum exact: 0.5 + 0.001.
  route->addNoise(false, 0.001f, [&](float sd) {
    drawnWith.push_back(sd);
    return 0.001f;
  });
  EXPECT_EQ(drawnWith, (std::vector<float>{0.001f, 0.001f, 0.001f}));
  EXPECT_FLOAT_EQ(route->outputActivation(0), 0.501f);
}

TEST(GPCRouteNoise, AddsOneClampedSamplePerActivation) {
  auto route = routeFor(std::string("e body at E - 1.0\n") + kSingleLetters);
  offer(*route, "bat", {0.1f, 0.5f, 0.9f}, true);
  // The first three samples serve the first call: 0.1 - 0.3 is raised to 0, 0.5 + 0.2 gives 0.7,
  // and 0.9 + 0.3 is cut to 1. The other four serve the second call, with `next` counting across
  // both.
  std::vector<float> samples = {-0.3f, 0.2f, 0.3f, 0.0f, 0.0f, 0.0f, 0.05f};
  size_t next = 0;
  NoiseSource noise = [&](float sd) {
    EXPECT_EQ(sd, 0.25f);
    return samples[next++];
  };
  route->addNoise(false, 0.25f, noise);
  EXPECT_FLOAT_EQ(route->outputActivation(0), 0.0f);
  EXPECT_FLOAT_EQ(route->outputActivation(1), 0.7f);
  EXPECT_FLOAT_EQ(route->outputActivation(2), 1.0f);
  EXPECT_FLOAT_EQ(route->outputTotal(), 1.7f);
  // The mean of the a and t activations, 0.5 and 0.9, unchanged because the first argument of
  // addNoise was false.
  EXPECT_FLOAT_EQ(route->bodyActivation(0), 0.7f) << "body left alone";
  route->addNoise(true, 0.25f, noise);
  EXPECT_EQ(next, 7u) << "three output samples, then one for the body";
}

}  // namespace
}  // namespace velm
