/*
 * Builds a fresh Model for the default language, runs a fixed list of stimuli through it and turns
 * the cycle count and elapsed time into rates. Only the stimulus loop is timed; loading the
 * language and building the network happen before the stopwatch starts.
 */
#include "driver/speed_test.h"

#include <cstdio>

#include "common/console.h"
#include "common/format.h"
#include "common/stopwatch.h"
#include "common/version.h"
#include "language/find_language.h"
#include "language/language.h"
#include "network/model.h"

namespace velm {

const std::vector<std::string>& speedTestStimuli() {
  static const std::vector<std::string> stimuli = {
      "ACHED", "BATHED", "CHEF",   "CIKE",    "CZAR",   "CZARS",   "DJINN",  "DJINNS", "DUT",
      "FLATE", "FOUNN",  "FROS",   "GIBE",    "GIBED",  "GIBES",   "GYBE",   "GYBED",  "GYBES",
      "HEIRS", "HERV",   "ISLE",   "ISLES",   "JUPT",   "KROM",    "NEXTS",  "OFS",    "PHEM",
      "PLECE", "SCHIST", "SLINT",  "SPIEL",   "SPIELED", "SPIELS", "THAI",   "THOUGHS", "THREEN",
      "THRER", "TSAR",   "TSARS",  "WAYP",    "WELF",   "WHEM",    "WHORE",  "YENT",   "YOUTHS",
  };
  return stimuli;
}

void runSpeedTest(const Options& options) {
  if (!options.quiet) std::printf("%s\n", versionName().c_str());
  Language language(findLanguage(kDefaultLanguageName, options.quiet));
  Model model(language, false, 0, 0);
  // The command line is still being read, so the run's seed is not known:
  // a language whose defaults have noise draws from a seed of the time.
  model.seedNoise(timeSeed());
  const std::vector<std::string>& stimuli = speedTestStimuli();
  std::printf("Running speed test on %zu hard words and nonwords...\n", stimuli.size());
  // Shows the announcement before the long silent loop and keeps this output out of the measured
  // time.
  flushStandardOutput();

  Stopwatch stopwatch;
  stopwatch.startTiming();
  long cycles = runSpeedTestStimuli(model, stimuli, kSpeedTestCycleLimit);
  stopwatch.stopTiming();
  std::fputs(speedTestReport(cycles, stopwatch.elapsedSeconds(),
                             stopwatch.elapsedMillisecondPart())
                 .c_str(),
             stdout);
  flushStandardOutput();
}

long runSpeedTestStimuli(Model& model, const std::vector<std::string>& stimuli, int cycleLimit) {
  long total = 0;
  for (const std::string& stimulus : stimuli) {
    model.setStimulus(stimulus);
    // The test comes after the cycle, so each stimulus runs at least one cycle, even with a limit
    // of 0.
    do {
      model.runCycle();
    } while (model.cycleCount() < cycleLimit && !model.isNamed());
    total += model.cycleCount();
    // Resetting after each stimulus readies the Model for the next, but the first one relies on
    // the caller passing a reset Model.
    model.reset();
  }
  return total;
}

std::string speedTestReport(long cycles, long seconds, long milliseconds) {
  // For example, 9000 cycles in 13 s and 500 ms are 0.225 minutes, which gives 200 words and 40000
  // cycles per minute. The word count comes from the fixed list, so the rate holds only for a run
  // over all of it.
  double minutes = (static_cast<double>(seconds) + static_cast<double>(milliseconds) * 0.001) / 60;
  return formatMessage("%ld cycles completed in %ld seconds and %ld ms.\n", cycles, seconds,
                       milliseconds) +
         formatMessage("%g words per minute\n",
                       static_cast<double>(speedTestStimuli().size()) / minutes) +
         formatMessage("%g cycles per minute\n", static_cast<double>(cycles) / minutes);
}

}  // namespace velm
