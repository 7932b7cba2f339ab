/*
 * Composes a text summary of a loaded model and its language, one fact per line, each line
 * starting with the caller's prefix. Names and dates come from the language's properties, while
 * sizes and rule counts are asked of the model, its layers and its GPC route. The text is built
 * whole as a string, so it can be used as it is or written to a stream by printLanguageBlock.
 */
#include "language/language_block.h"

#include "common/format.h"
#include "language/language.h"
#include "network/model.h"

namespace velm {

namespace {

// Properties the block leaves out while they are unknown.
void appendKnownProperty(std::string& block, const char* format, const char* prefix,
                         const std::string& value) {
  // "Unknown" is what Language::property returns for an absent key, so a property whose value is
  // literally that word is left out too.
  if (value != "Unknown") block += formatMessage(format, prefix, value.c_str());
}

}  // namespace

std::string languageBlock(const Model& model, std::string_view prefixText) {
  // A string_view need not end in a null character, which %s requires, hence the copy. P points
  // into it, so the copy must live as long as P is used.
  const std::string prefixString(prefixText);
  const char* P = prefixString.c_str();
  const Language& language = model.language();
  const GPCRoute& route = model.gpcRoute();
  std::string block;
  // These four lines are always present, reading "Unknown" where the property is absent. A prefix
  // of "# " gives "# - Version: Unknown".
  block += formatMessage("%sLanguage: %s\n", P, language.property("name").c_str());
  block += formatMessage("%s- Version: %s\n", P, language.property("version").c_str());
  block += formatMessage("%s- Date: %s\n", P, language.property("releasedate").c_str());
  block += formatMessage("%s- Created by: %s\n", P, language.property("creator").c_str());
  appendKnownProperty(block, "%s- URL: %s\n", P, language.property("url"));
  appendKnownProperty(block, "%s- Status: %s\n", P, language.property("status"));
  block += formatMessage("%s- Letters: %d Visual Features: %d Phonemes: %d\n", P,
                         model.letterLayer().units(), language.featureCount(),
                         model.phonemeLayer().units());
  // Left without a newline so that the skipped count can follow on the same line; the format of
  // the phonological line begins with the missing "\n".
  block += formatMessage("%s- Orthographic Lexicon entries: %d", P,
                         model.orthographicLexicon().count());
  if (model.skippedEntries() > 0)
    block += formatMessage(" (skipped %ld that were too large)",
                           static_cast<long>(model.skippedEntries()));
  block += formatMessage("\n%s- Phonological Lexicon entries: %d (using %s entries for homophones)\n",
                         P, model.phonologicalLexicon().count(),
                         model.separateHomophones() ? "SEPARATE" : "COMBINED");
  block += formatMessage("%s- Semantics Layer entries: %d (%d lateral links)\n", P,
                         model.semanticUnitCount(), static_cast<int>(language.semanticLinkCount()));
  block += formatMessage(
      "%s- Multi-Letter rules: %d Context-Sensitive rules: %d Two-Letter rules: %d\n", P,
      route.ruleCount(kMultiLetter), route.ruleCount(kContextSensitive),
      route.ruleCount(kTwoLetter));
  block += formatMessage("%s- One-To-Multi rules: %d Single-Letter rules: %d Output rules: %d\n",
                         P, route.ruleCount(kOneToMulti), route.ruleCount(kSingleLetter),
                         route.outputRuleCount());
  block += formatMessage("%s- Body rules: %d\n", P, route.bodyRuleCount());
  block += formatMessage("%sSettings:\n", P);
  // Positions are the slots of a layer, as opposed to the units() printed above as alphabet sizes.
  block += formatMessage("%s- Visual Feature and Letter Layer units: %d Phoneme Layer: %d\n", P,
                         model.letterLayer().positions(), model.phonemeLayer().positions());
  return block;
}

void printLanguageBlock(std::FILE* out, const Model& model, std::string_view prefix) {
  // Written with fputs, not as a format, so a "%" in a property or prefix is printed unchanged.
  std::fputs(languageBlock(model, prefix).c_str(), out);
}

}  // namespace velm
