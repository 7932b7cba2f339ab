/*
 * Turns one decision and the options it was made under into a row of text cells, and supplies the
 * matching column names. The two lists are tied by position alone, so a column added, removed or
 * moved in one needs the same change in the other. Cells are plain strings with no CSV quoting
 * applied.
 */
#include "lexdecision/decision_table.h"

#include <charconv>

namespace velmld {

namespace {

// The shortest text that reads back as the same double: 0.69, 10, 1e-05.
std::string realText(double value) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // 32 suffice. to_chars writes no terminating null, hence the string is built up to end.
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace

const std::vector<std::string>& decisionColumns() {
  static const std::vector<std::string> columns = {
      "file",         "orthography",        "decision",            "cycle",
      "reason",       "updated",            "entry_criterion",     "fast_guess",
      "deadline",     "lengthened_deadline", "reduced_fast_guess", "update_fg_criterion",
      "update_dl_criterion", "update_cycle", "orth_cycle",         "pedantic"};
  return columns;
}

std::vector<std::string> decisionRow(const std::string& file, const Decision& decision,
                                     const DecisionOptions& options) {
  // Leaves the cycle cell empty when undecided, so that a placeholder number is not read as a
  // cycle.
  bool decided = decision.verdict != Verdict::Undecided;
  return {file,
          decision.orthography,
          verdictWord(decision.verdict),
          decided ? std::to_string(decision.cycle) : "",
          reasonWord(decision.reason),
          updateWord(decision),
          realText(options.entryCriterion),
          realText(options.fastGuess),
          std::to_string(options.deadline),
          std::to_string(options.lengthenedDeadline),
          realText(options.reducedFastGuess),
          realText(options.updateFastGuessCriterion),
          realText(options.updateDeadlineCriterion),
          std::to_string(options.updateCycle),
          std::to_string(options.orthographyCycle),
          options.pedantic ? "yes" : "no"};
}

}  // namespace velmld
