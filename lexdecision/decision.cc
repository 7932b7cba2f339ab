/*
 * Spells a Decision as its result line, built from fixed words that are also available singly.
 */
#include "lexdecision/decision.h"

namespace velmld {

const char* verdictWord(Verdict verdict) {
  switch (verdict) {
    case Verdict::Yes: return "YES";
    case Verdict::No: return "NO";
    // Leaves the switch for the return below it, which therefore also covers a value outside the
    // enumeration.
    case Verdict::Undecided: break;
  }
  return "UNDECIDED";
}

const char* reasonWord(DecisionReason reason) {
  switch (reason) {
    case DecisionReason::DeadlineReached: return "DEADLINE-REACHED";
    case DecisionReason::EntryCriterion: return "ENTRY-CRITERION";
    case DecisionReason::FastGuess: return "FAST-GUESS";
    case DecisionReason::ReachedEndOfData: break;
  }
  return "REACHED-EOD";
}

const char* updateWord(const Decision& decision) {
  // Tested first, since either single test below would also hold when both updates happened.
  if (decision.fastGuessUpdated && decision.deadlineUpdated) return "both";
  if (decision.fastGuessUpdated) return "fast-guess";
  if (decision.deadlineUpdated) return "deadline";
  return "neither";
}

std::string formatDecision(const Decision& decision) {
  // A Decision with its initial values gives "? UNDECIDED -1 REACHED-EOD neither-updated".
  std::string line = decision.orthography.empty() ? "?" : decision.orthography;
  line += ' ';
  line += verdictWord(decision.verdict);
  line += ' ';
  line += std::to_string(decision.cycle);
  line += ' ';
  line += reasonWord(decision.reason);
  line += ' ';
  line += updateWord(decision);
  line += "-updated";
  return line;
}

}  // namespace velmld
