// ResultTally: counts and cycle sums of classified results, the building block
// of every statistics table.
//
// All counters are 64-bit: a batch of a few thousand results of 1000 cycles
// already overflows a 32-bit sum of squares.
#ifndef VELM_RESULTS_STATISTICS_TALLY_H_
#define VELM_RESULTS_STATISTICS_TALLY_H_

#include <cstdint>

namespace velm {

// Count, sum and sum of squares of the cycle counts of one group of results.
struct CycleSummary {
  int64_t count = 0;
  int64_t sum = 0;
  int64_t squares = 0;

  void add(int64_t cycles);
  // sum / count in double precision; only meaningful when count > 0.
  double mean() const;
  // Population standard deviation, computed in double precision and rounded
  // to single precision; 0 when count is 0.
  float deviation() const;
};

// Population standard deviation of `count` values with the given sum and sum
// of squares (double precision, rounded to single); 0 when count is 0.
float standardDeviation(int64_t count, int64_t sum, int64_t squares);

// The six groups of a tally: CORRECT and WRONG results, each in total and
// split into NAMED and LOWAC.
struct ResultTally {
  CycleSummary correct;
  CycleSummary correctNamed;
  CycleSummary correctLowac;
  CycleSummary wrong;
  CycleSummary wrongNamed;
  CycleSummary wrongLowac;

  void add(int cycles, bool named, bool isCorrect);
};

}  // namespace velm

#endif  // VELM_RESULTS_STATISTICS_TALLY_H_
