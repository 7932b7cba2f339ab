// Fuzzes the gpcrules reader together with the translation: the input is a
// word (up to its first line feed) and a rule file (the rest). The rules are
// read for the tiny language; when they load, the word is translated as the
// rule utilities translate it (adapted first) and also as it stands, and the
// noise step runs over the result. Faults must come out as velm::Error.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "common/error.h"
#include "fuzz/sandbox.h"
#include "gpc/gpc_route.h"
#include "gpc/rule_file.h"
#include "language/language.h"

namespace {

const velm::Language& tinyLanguage() {
  static const velm::Language language(TINY_LANGUAGE_DIR);
  return language;
}

void readAndTranslate(std::string_view word, std::string_view rules) {
  const velm::Language& language = tinyLanguage();
  std::istringstream in{std::string(rules)};
  velm::GPCRoute route(velm::readGPCRules(in, language));
  route.translateString(language.adapt(word));
  route.addNoise(true, 0.1f, [](float sd) { return sd; });
  route.translateString(word);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velm::fuzz::Sandbox::instance();
  std::string_view text = velm::fuzz::asText(data, size);
  size_t end = text.find('\n');
  std::string_view word = text.substr(0, end);
  std::string_view rules = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  try {
    readAndTranslate(word, rules);
  } catch (const velm::Error&) {
    // A clear error is the right answer to a bad rule or a looping rule set.
  }
  return 0;
}
