// TinyNetwork: a Language and the Model built from it, for the network tests.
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

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_TINY_NETWORK_H_
