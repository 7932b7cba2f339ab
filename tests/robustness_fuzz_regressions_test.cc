// Inputs the fuzz harnesses (fuzz/) found to crash or hang a reader, cut down
// to the smallest input that shows the fault, each with the answer it must
// now get.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/error.h"
#include "gpc/gpc_route.h"
#include "gpc/rule_file.h"
#include "language/language.h"
#include "network/model.h"
#include "tests/support/language_copy.h"

namespace velm {
namespace {

const Language& tiny() {
  static const Language language(std::string(TEST_DATA_DIR) + "/tiny");
  return language;
}

std::string translationError(const std::string& rules, const std::string& word) {
  std::istringstream in(rules);
  GPCRoute route(readGPCRules(in, tiny()));
  try {
    route.translateString(word);
  } catch (const Error& error) {
    return error.what();
  }
  return "no error; output " + route.output();
}

// gpcrules_fuzzer: an output rule whose output holds its own phoneme further
// on ("s" becomes "ts") matched what it had just written one place to the
// right, again and again, and lengthened the output until memory ran out.
TEST(FuzzRegression, OutputRuleChasingItsOwnOutputEndsWithAnError) {
  EXPECT_EQ(translationError("A single s s - 1.0\nA output s ts - 1.0\n", "s"),
            "Output rule (out,A)s->ts keeps matching its own output at phoneme 1 of the rule "
            "pronunciation of 's' (applied 1000 times in a row)");
  EXPECT_EQ(translationError("A single s s - 1.0\nA single a a - 1.0\nA output s tss - 1.0\n",
                             "sas"),
            "Output rule (out,A)s->tss keeps matching its own output at phoneme 1 of the rule "
            "pronunciation of 'sas' (applied 1000 times in a row)");
}

// The guard leaves alone a rule that lengthens the output at each of more
// phonemes than the limit without ever matching what it wrote.
TEST(FuzzRegression, OutputRuleLengtheningManyPhonemesOnceEachStillApplies) {
  std::string expected;
  for (int i = 0; i < 1500; ++i) expected += "zt";
  EXPECT_EQ(translationError("A single s s - 1.0\nA single a a - 1.0\nA output s zt - 1.0\n",
                             std::string(1500, 's') + "a"),
            "no error; output " + expected + "a");
}

// language_properties_fuzzer: a default number of letter positions of half
// a billion in the properties file (or the same with -no or -np) asked for
// gigabytes before anything was refused. The Model refuses a size beyond
// the longest data line before it sizes any layer; that size itself works.
TEST(FuzzRegression, HugeLayerSizesAreRefusedWithAnError) {
  testing::LanguageCopy copy;
  copy.write("properties", "defaultnumorthanalysisunits=555425542\n");
  Language fromProperties(copy.path());
  EXPECT_THROW(Model(fromProperties, false, 0, 0), Error);
  Language tiny(testing::tinyLanguageDirectory());
  EXPECT_THROW(Model(tiny, false, 555425542, 0), Error);
  EXPECT_THROW(Model(tiny, false, 0, 555425542), Error);
  EXPECT_THROW(Model(tiny, false, 1024, 0), Error);
  EXPECT_NO_THROW(Model(tiny, false, 1023, 1023));
}

}  // namespace
}  // namespace velm
