// Runs the decision over whole streams and files and writes the result lines.
#ifndef VELMLD_DECIDER_H
#define VELMLD_DECIDER_H

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "lexdecision/decision.h"
#include "lexdecision/decision_options.h"

namespace velmld {

// Reads lines until a decision is made or the input ends (or fails) and
// returns the decision. Lines after the deciding one are not examined.
Decision decide(std::istream& input, const DecisionOptions& options);

// decide, then writes the result line and a line feed to out and flushes it
// (with --csv the decision's row, naming the file "-").
// When the input held no line the decision reads, writes
// "velmld: NAME: no activation lines found" to errors as well.
void decideStream(std::istream& input, const std::string& name, const DecisionOptions& options,
                  std::ostream& out, std::ostream& errors);

// Opens the file and writes "PATH " and its result line to out (with --csv
// the decision's row). When the file
// cannot be opened (a directory counts as such), writes
// "velmld: PATH: SYSTEM ERROR TEXT" to errors and returns false.
bool decideFile(const std::string& path, const DecisionOptions& options, std::ostream& out,
                std::ostream& errors);

// Decides standard input when files is empty, else each file in order,
// stopping once out has failed. With --csv the header row comes first.
// Returns the exit status: 1 when some file
// could not be opened, else 0.
int decideAll(const std::vector<std::string>& files, const DecisionOptions& options,
              std::istream& standardInput, std::ostream& out, std::ostream& errors);

}  // namespace velmld

#endif
