/*
 * Checks the static lookups of Parameters, which turn names into indices and back and judge
 * whether a value is acceptable for a name. No model or file is involved: tests pass names and
 * values straight in and compare the index, the verdict or the error.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common/error.h"
#include "parameters/parameters.h"

namespace velm {
namespace {

TEST(Parameters, LookupIgnoresCaseAndFindsAliases) {
  EXPECT_EQ(Parameters::indexOf("ActivationRate"), 0);
  EXPECT_EQ(Parameters::indexOf("activationrate"), 0);
  EXPECT_EQ(Parameters::indexOf("ACTIVATIONRATE"), 0);
  EXPECT_EQ(Parameters::indexOf("imagscale"), param::ImageabilityScale);
  EXPECT_EQ(Parameters::indexOf("GPCRhymePhonemeExcitation"), param::GPCRimePhonemeExcitation);
  EXPECT_EQ(Parameters::indexOf("SemanticsThreshold"), 62);
  // The beginning of a name is not a match, although ActivationRate starts with it.
  EXPECT_FALSE(Parameters::indexOf("Activation"));
  EXPECT_FALSE(Parameters::exists(""));
}

TEST(Parameters, NamesRoundTripThroughLookup) {
  // This also fails if two names differ only in case, since lookup ignores case.
  for (int n = 0; n < kNumParameters; ++n) EXPECT_EQ(Parameters::indexOf(Parameters::name(n)), n);
  EXPECT_STREQ(Parameters::name(param::GPCOnset), "GPCOnset");
}

TEST(Parameters, UnknownNameIsReported) {
  try {
    Parameters::check("Bogus", 0);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Bogus: no such parameter");
  }
  EXPECT_THROW(Parameters::isInteger("Bogus"), Error);
}

TEST(Parameters, ValueChecks) {
  struct Case {
    const char* name;
    float value;
    ParameterCheck expected;
  };
  const Case cases[] = {
      {"GPCOnset", 0, ParameterCheck::Valid},
      {"GPCOnset", 7, ParameterCheck::Valid},
      {"GPCOnset", 1000, ParameterCheck::Valid},
      {"GPCOnset", 2.5f, ParameterCheck::NotInteger},
      {"GPCOnset", -1, ParameterCheck::Negative},
      {"SemanticsExternalOnset", 3e10f, ParameterCheck::Valid},
      {"GPCOnset", std::numeric_limits<float>::infinity(), ParameterCheck::NotInteger},
      {"LetterNoise", std::numeric_limits<float>::infinity(), ParameterCheck::AboveOne},
      {"LetterNoise", 0, ParameterCheck::Valid},
      {"LetterNoise", 1, ParameterCheck::Valid},
      {"LetterNoise", 1.5f, ParameterCheck::AboveOne},
      {"LetterNoise", -0.1f, ParameterCheck::Negative},
  };
  for (const Case& c : cases) EXPECT_EQ(Parameters::check(c.name, c.value), c.expected) << c.name;
  EXPECT_TRUE(Parameters::isInteger("gpconset"));
  EXPECT_FALSE(Parameters::isInteger("GPCNoise"));
}

}  // namespace
}  // namespace velm
