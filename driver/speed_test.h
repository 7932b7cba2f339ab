// The speed test of --speedtest: times the network on a fixed set of 45 hard
// words and nonwords in the default language and reports cycles and speed.
#ifndef VELM_DRIVER_SPEED_TEST_H_
#define VELM_DRIVER_SPEED_TEST_H_

#include <string>
#include <vector>

#include "driver/options.h"

namespace velm {

class Model;

// The 45 stimuli of the speed test, in the order they run.
const std::vector<std::string>& speedTestStimuli();

// The most cycles a speed-test stimulus runs.
inline constexpr int kSpeedTestCycleLimit = 500;

// Prints the banner unless quiet was set before --speedtest, finds the
// default language (whatever -l says), builds its Model with the language's
// defaults, runs the stimuli and prints the report. Raises the errors of the
// language search and of building the Model.
void runSpeedTest(const Options& options);

// Runs each stimulus from a reset Model until it is named or has run
// `cycleLimit` cycles; returns the total number of cycles run.
long runSpeedTestStimuli(Model& model, const std::vector<std::string>& stimuli, int cycleLimit);

// The report lines for `cycles` run in `seconds` and `milliseconds` (the
// whole milliseconds beyond the seconds): the cycles and time, then words
// and cycles per minute. A time of 0 gives rates of "inf".
std::string speedTestReport(long cycles, long seconds, long milliseconds);

}  // namespace velm

#endif  // VELM_DRIVER_SPEED_TEST_H_
