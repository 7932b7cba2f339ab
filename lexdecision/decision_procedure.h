// The decision for one stream: fed the matched lines of an activation-level
// file in order, it applies the entry criterion, the fast guess and the
// deadline, with the updates at the update cycle, until one of them decides.
// A fresh object is needed for every stream.
#ifndef VELMLD_DECISION_PROCEDURE_H
#define VELMLD_DECISION_PROCEDURE_H

#include <cstdint>
#include <string>

#include "lexdecision/decision.h"
#include "lexdecision/decision_options.h"
#include "lexdecision/line_patterns.h"

namespace velmld {

class DecisionProcedure {
 public:
  // options must outlive this object.
  explicit DecisionProcedure(const DecisionOptions& options);

  // Takes the match of the next line, as matchLine gives it. Kind None, and a
  // cycle or number too large for its type, leave everything unchanged.
  // Returns true once a decision is made; no further line must be given then.
  bool accept(const LineMatch& match) {
    return match.kind != LineKind::None && acceptActivationLine(match);
  }

  // The decision made, or UNDECIDED at cycle -1 with REACHED-EOD when the
  // input ended first; the orthography is the one read so far.
  Decision result() const;

 private:
  bool acceptActivationLine(const LineMatch& match);
  bool featureLine(const LineMatch& match);
  void addToOrthography(char letter);
  bool entryLine(const LineMatch& match);
  bool entryCriterionMet(const LineMatch& match);
  bool totalLine(const LineMatch& match);
  bool decide(Verdict verdict, DecisionReason reason, int32_t cycle);
  std::string_view orthographyWithoutBlanks() const;

  const DecisionOptions& options_;
  std::string orthography_;
  double fastGuessCriterion_;
  int32_t deadline_;
  Decision decision_;
};

}  // namespace velmld

#endif
