// The summary tables of the result statistics, as text. Each function returns
// the exact bytes written to the statistics file and to standard output.
#ifndef VELM_RESULTS_STATISTICS_TABLES_H_
#define VELM_RESULTS_STATISTICS_TABLES_H_

#include <map>
#include <string>

#include "results/statistics_tally.h"

namespace velm {

// The CORRECT/WRONG table of one tally: counts, means and deviations of the
// NAMED, LOWAC and total results of each half, then the "Total Count" line.
std::string correctWrongTable(const ResultTally& tally);

// One column per category label in ascending byte order: correct named,
// correct lowac and wrong counts, and mean and deviation of the correct named
// results. Ends with an empty line. Empty text when there are no categories.
std::string categoryTable(const std::map<std::string, ResultTally>& categories);

// The tallies of the class table, in its column order.
struct ClassTallies {
  const ResultTally& words;
  const ResultTally& heterophonicWords;
  const ResultTally& otherWords;
  const ResultTally& nonwords;
  const ResultTally& pwords;
  const ResultTally& pnonwords;
};

// The stimulus-class table shown with extra output. Ends with an empty line.
std::string classTable(const ClassTallies& classes);

}  // namespace velm

#endif  // VELM_RESULTS_STATISTICS_TABLES_H_
