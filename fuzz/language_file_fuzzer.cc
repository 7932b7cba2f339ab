// Fuzzes one file of a language directory, named by LANGUAGE_FILE at build
// time (properties, letters, phonemes, default.parameters, adaptations,
// vocabulary, semantics): the input replaces that file of the tiny language,
// then the language and the network are built the way start-up builds them,
// a few of its letters are adapted and presented, and a few cycles run.
// Faults of the file must come out as velm::Error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/error.h"
#include "fuzz/sandbox.h"
#include "language/language.h"
#include "network/model.h"

namespace {

constexpr int kCycles = 4;

// Up to three letters of the language after the blank.
std::string someLetters(const velm::Language& language) {
  return language.letters().substr(1, 3);
}

void buildAndRun(const std::string& directory) {
  velm::Language language(directory);
  velm::Model model(language, false, 0, 0);
  model.setStimulus(model.prepareStimulus(someLetters(language) + "ck"));
  for (int cycle = 0; cycle < kCycles; ++cycle) model.runCycle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const velm::fuzz::Sandbox& sandbox = velm::fuzz::Sandbox::instance();
  sandbox.writeLanguageFile(LANGUAGE_FILE, velm::fuzz::asText(data, size));
  try {
    buildAndRun(sandbox.languageDirectory());
  } catch (const velm::Error&) {
    // A clear error is the right answer to a bad file.
  }
  return 0;
}
