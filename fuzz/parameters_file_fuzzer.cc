// Fuzzes parameters files (-p): the input becomes a file in the sandbox,
// applied to a network of the tiny language whose parameters start at the
// language's defaults for every input; the text of the parameters file is
// then made from whatever values the input left. Faults must come out as
// velm::Error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/error.h"
#include "driver/parameters_file.h"
#include "fuzz/sandbox.h"
#include "language/language.h"
#include "network/model.h"

namespace {

struct TinyNetwork {
  TinyNetwork() : language(TINY_LANGUAGE_DIR), model(language, false, 0, 0) {}
  velm::Language language;
  velm::Model model;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const velm::fuzz::Sandbox& sandbox = velm::fuzz::Sandbox::instance();
  static TinyNetwork network;
  std::string path = sandbox.writeFile("fuzzed.parameters", velm::fuzz::asText(data, size));
  network.model.loadDefaultParameters();
  try {
    velm::readParametersFile(network.model, path);
  } catch (const velm::Error&) {
    // The lines before the faulty one stay applied; the text below shows them.
  }
  velm::parametersFileText(network.model, 1);
  return 0;
}
