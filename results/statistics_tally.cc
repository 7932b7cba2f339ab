/*
 * Gathers cycle counts as a running count, sum and sum of squares, from which mean and deviation
 * follow without the single results being kept. Each result goes into its total group and one of
 * that group's two halves.
 */
#include "results/statistics_tally.h"

#include <cmath>

namespace velm {

void CycleSummary::add(int64_t cycles) {
  count += 1;
  sum += cycles;
  squares += cycles * cycles;
}

double CycleSummary::mean() const {
  return static_cast<double>(sum) / static_cast<double>(count);
}

float CycleSummary::deviation() const { return standardDeviation(count, sum, squares); }

float standardDeviation(int64_t count, int64_t sum, int64_t squares) {
  if (count == 0) return 0.0f;
  double n = static_cast<double>(count);
  double s = static_cast<double>(sum);
  // The values 2 and 4 give (20 - 6 * 6 / 2) / 2 = 1.
  double variance = (static_cast<double>(squares) - s * s / n) / n;
  // Rounding can leave a variance a hair below zero when all values are equal.
  if (variance < 0.0) variance = 0.0;
  return static_cast<float>(std::sqrt(variance));
}

void ResultTally::add(int cycles, bool named, bool isCorrect) {
  if (isCorrect) {
    correct.add(cycles);
    (named ? correctNamed : correctLowac).add(cycles);
  } else {
    wrong.add(cycles);
    (named ? wrongNamed : wrongLowac).add(cycles);
  }
}

}  // namespace velm
