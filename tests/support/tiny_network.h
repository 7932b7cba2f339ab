// TinyNetwork: a Language and the Model built from it, for the network tests;
// switchOnNoise, for the tests of the Model's noise stream.
#ifndef VELM_TESTS_SUPPORT_TINY_NETWORK_H_
#define VELM_TESTS_SUPPORT_TINY_NETWORK_H_

#include <string>

#include "language/language.h"
#include "network/model.h"
#include "tests/support/language_copy.h"

namespace velm::testing {

struct TinyNetwork {
  explicit TinyNetwork(const std::string& directory = tinyLanguageDirectory(),
                       bool separateHomophones = false, int letterPositions = 0,
                       int phonemePositions = 0)
      : language(directory),
        model(language, separateHomophones, letterPositions, phonemePositions) {}

  Language language;
  Model model;
};

// Every noise parameter at `sd` and both GPC probabilities on, so that every
// cycle draws in every layer and in the GPC route.
inline void switchOnNoise(Model& model, float sd) {
  for (const char* name : {"LetterNoise", "OrthlexNoise", "PhonlexNoise", "PhonemeNoise",
                           "SemanticsNoise", "GPCNoise"})
    model.setParameter(name, sd);
  model.setParameter("GPCEarlyOnsetProbability", 0.2f);
  model.setParameter("GPCEarlyLetterProbability", 0.3f);
}

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_TINY_NETWORK_H_
