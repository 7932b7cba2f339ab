// The outcome of deciding one activation-level file, and its result line.
#ifndef VELMLD_DECISION_H
#define VELMLD_DECISION_H

#include <cstdint>
#include <string>

namespace velmld {

// The numbers are those of the original enumeration; each is written as a word.
enum class DecisionReason { ReachedEndOfData = 0, DeadlineReached = 1, EntryCriterion = 2, FastGuess = 3 };

enum class Verdict { Yes, No, Undecided };

struct Decision {
  std::string orthography;  // the letters of the orthography cycle, trailing "+" removed
  Verdict verdict = Verdict::Undecided;
  DecisionReason reason = DecisionReason::ReachedEndOfData;
  int32_t cycle = -1;
  bool fastGuessUpdated = false;
  bool deadlineUpdated = false;
  // Some line was a feature, orthographic entry or orthographic total line.
  // Without one the input is no activation-level file (or an empty one).
  bool activationLinesFound = false;
};

// "ORTHOGRAPHY VERDICT CYCLE REASON UPDATE-updated" without a line feed; the
// orthography is "?" when empty, the update word one of neither, fast-guess,
// deadline and both.
std::string formatDecision(const Decision& decision);

// The words of the result line: YES, NO or UNDECIDED; REACHED-EOD,
// DEADLINE-REACHED, ENTRY-CRITERION or FAST-GUESS; neither, fast-guess,
// deadline or both.
const char* verdictWord(Verdict verdict);
const char* reasonWord(DecisionReason reason);
const char* updateWord(const Decision& decision);

}  // namespace velmld

#endif
