// The decisions as a CSV table (velmld --csv): a header row, then one row
// per input with the columns file, orthography, decision, cycle, reason,
// updated, and the settings that decided it: entry_criterion, fast_guess,
// deadline, lengthened_deadline, reduced_fast_guess, update_fg_criterion,
// update_dl_criterion, update_cycle, orth_cycle, pedantic. An empty cell is
// a missing value: the orthography of an input without feature lines, the
// cycle of an UNDECIDED input; file is "-" for standard input.
#ifndef VELMLD_DECISION_TABLE_H
#define VELMLD_DECISION_TABLE_H

#include <string>
#include <vector>

#include "lexdecision/decision.h"
#include "lexdecision/decision_options.h"

namespace velmld {

const std::vector<std::string>& decisionColumns();

std::vector<std::string> decisionRow(const std::string& file, const Decision& decision,
                                     const DecisionOptions& options);

}  // namespace velmld

#endif
