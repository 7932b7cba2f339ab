// The settings of one velmld process, filled with the built-in defaults and
// then changed by the command line (see command_line.h). The decision
// procedure only reads them.
#ifndef VELMLD_DECISION_OPTIONS_H
#define VELMLD_DECISION_OPTIONS_H

#include <cstdint>

namespace velmld {

struct DecisionOptions {
  double entryCriterion = 0.69;           // activation one orthographic entry must reach
  double fastGuess = 10.0;                // initial threshold for the orthographic total
  int32_t deadline = 42;                  // initial decision deadline (cycle)
  int32_t lengthenedDeadline = 48;        // deadline after a deadline update
  double reducedFastGuess = 1.98;         // fast-guess criterion after a fast-guess update
  double updateFastGuessCriterion = 0.2;  // total at the update cycle that lowers the fast guess
  double updateDeadlineCriterion = 0.112; // total at the update cycle that lengthens the deadline
  int32_t updateCycle = 20;               // the cycle whose total decides both updates
  int32_t orthographyCycle = 1;           // the cycle whose feature lines spell the orthography
  bool pedantic = false;                  // entry criterion counts only for the orthography's own entry
  bool csv = false;                       // decisions as CSV rows under a header row
};

}  // namespace velmld

#endif
