/*
 * Takes one stimulus through the Model and reports the outcome. The imageability check comes first
 * and can end the run; then the semantic target and the stimulus are set, and cycles run in a
 * timed loop. What the Model holds after the last cycle is copied into a StimulusResult, which
 * feeds the writer, the statistics and the second half of a screen line begun before the loop.
 */
#include "network/run_stimulus.h"

#include <string>

#include "common/format.h"
#include "common/screen.h"
#include "common/stopwatch.h"
#include "common/text.h"
#include "language/language.h"
#include "network/model.h"
#include "results/activation_writer.h"
#include "results/rt_writer.h"
#include "results/result_counter.h"

namespace velm {

namespace {

// The model cannot simulate a stimulus whose meaning has no imageability
// rating while the imageability bias is on: end the run.
void checkImageability(std::string_view stimulus, const Model& model) {
  if (model.parameterValue(param::ImageabilityScale) == 0.0f) return;
  const Language& language = model.language();
  for (int u = 0; u < language.semanticUnitCount(); ++u) {
    // The word is the unit's name up to its first '-', so "bank-river" gives "bank"; without a
    // '-', find returns npos and substr keeps the whole name.
    const std::string& name = language.semanticUnitName(u);
    std::string_view word = std::string_view(name).substr(0, name.find('-'));
    // A value above 0 marks a missing rating; the semantic step adds a bias only where the value
    // is at or below 0.
    if (equalsIgnoreCase(word, stimulus) && language.imageability(u) > 0.0f) {
      throw UnratedStimulus(formatMessage(
          "VELM error: %.*s has no imageability rating. Cannot simulate with\n"
          "ImageabilityScale > 0\n",
          static_cast<int>(stimulus.size()), stimulus.data()));
    }
  }
}

// NONWORD takes precedence: isHeterophonic counts only for a word.
const char* stimulusClass(bool isWord, bool isHeterophonic) {
  if (!isWord) return "NONWORD";
  return isHeterophonic ? "HETEROPHONIC" : "WORD";
}

}  // namespace

void runStimulus(std::string_view stimulus, Model& model, RTWriter* rtWriter,
                 ActivationWriter* activationWriter, ResultCounter* statistics,
                 int cycleLimit, const StimulusSettings& settings) {
  checkImageability(stimulus, model);
  Screen& screen = settings.screen != nullptr ? *settings.screen : Screen::standardOutput();
  // With -1, or in a Model without semantic units, no target is set here and the Model keeps what
  // it had.
  if (settings.semanticTarget != -1 && model.semanticUnitCount() >= 1)
    model.setSemanticTarget(settings.semanticTarget);
  model.setStimulus(stimulus);
  const bool isWord = model.isWord(stimulus);
  const bool isHeterophonic = model.isHeterophonic();

  screen.printFormatted("%s ", model.stimulus().c_str());
  if (settings.extraOutput) screen.printFormatted("%s ", stimulusClass(isWord, isHeterophonic));

  Stopwatch stopwatch;
  stopwatch.startTiming();
  // The conditions are tested after the cycle, so even a cycleLimit of 0 runs one. The stopwatch
  // also covers the activation writer and afterCycle.
  do {
    model.runCycle();
    if (activationWriter) activationWriter->writeCycle(model);
    if (settings.afterCycle) settings.afterCycle(model);
  } while (model.cycleCount() < cycleLimit &&
           (settings.continueAfterNaming || !model.isNamed()));
  stopwatch.stopTiming();

  StimulusResult result;
  result.stimulus = model.stimulus();
  result.pronunciation = model.outputPronunciation();
  // With continueAfterNaming this is the count at which the limit stopped the loop, not the cycle
  // of naming.
  result.cycles = model.cycleCount();
  result.named = model.isNamed();
  result.correct = model.isCorrect();
  result.isWord = isWord;
  result.isHeterophonic = isHeterophonic;
  result.outputIsWord = model.outputIsWord();
  result.target = model.targetPronunciation();
  result.matching = model.matchCount();
  result.targetLength = static_cast<int>(result.target.size());
  result.mismatching = model.mismatchCount();
  result.milliseconds = settings.reportDuration ? stopwatch.elapsedMilliseconds() : 0;

  if (rtWriter) rtWriter->writeResult(result, settings.extraOutput);
  if (statistics)
    statistics->addResult(result.cycles, result.named, result.correct, isWord, isHeterophonic,
                          result.outputIsWord);

  // LOWAC means the limit ended the loop with the stimulus still unnamed.
  if (settings.extraOutput)
    screen.printFormatted("%s %s %d %s %s %s %d %d %d", result.pronunciation.c_str(),
                          result.outputIsWord ? "PWORD" : "PNONWORD", result.cycles,
                          result.named ? "NAMED" : "LOWAC", result.correct ? "CORRECT" : "WRONG",
                          result.target.c_str(), result.matching, result.targetLength,
                          result.mismatching);
  else
    screen.printFormatted("%s %d %s %s", result.pronunciation.c_str(), result.cycles,
                          result.named ? "NAMED" : "LOWAC", result.correct ? "CORRECT" : "WRONG");
  if (settings.reportDuration) screen.printFormatted(" (~%ldms)", stopwatch.elapsedMilliseconds());
  screen.print("\n");
}

}  // namespace velm
