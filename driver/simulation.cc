/*
 * Carries out the single set-up steps around a built Model and runs one stimulus. The semantic
 * target index in RunState links them: resolving the name sets it, and the report and the stimulus
 * settings read it later, with -1 for no target. The word must be adapted before it is run, as
 * runWord takes options.input as it stands.
 */
#include "driver/simulation.h"

#include <cstdio>
#include <string>

#include "common/error.h"
#include "common/format.h"
#include "common/text.h"
#include "driver/batch_interpreter.h"
#include "language/language.h"
#include "network/model.h"
#include "results/activation_writer.h"
#include "results/rt_writer.h"

namespace velm {

int findSemanticUnit(const Language& language, std::string_view name) {
  for (int u = 0; u < language.semanticUnitCount(); ++u) {
    const std::string& fullName = language.semanticUnitName(u);
    // Without a "-", find gives npos and the piece is the whole name. Units are tried in index
    // order, so when several share a spelling, the lowest index wins.
    std::string_view firstPiece = std::string_view(fullName).substr(0, fullName.find('-'));
    if (equalsIgnoreCase(name, firstPiece) || equalsIgnoreCase(name, fullName)) return u;
  }
  return -1;
}

void resolveSemanticTarget(const Options& options, const Language& language, RunState& state) {
  const std::string& name = options.semanticTargetName;
  // Leaves the index as it was, so the state must already hold -1 for "no target".
  if (name.empty() || equalsIgnoreCase(name, "none")) return;
  int unit = findSemanticUnit(language, name);
  if (unit == -1) throw Error(formatMessage("'%s' is not in the semantic system", name.c_str()));
  state.semanticTargetIndex = unit;
}

void applyCommandLineParameterChanges(const Options& options, Model& model) {
  if (options.parameterChanges.empty()) return;
  std::printf("Parameter changes:\n");
  // Going backwards lets the earlier entry win when a name is listed twice: with A=1 then A=2, A
  // is set to 2 and then to 1.
  for (auto change = options.parameterChanges.rbegin(); change != options.parameterChanges.rend();
       ++change) {
    model.setParameter(change->name, change->value);
    std::printf("- %s set to %g\n", change->name.c_str(), change->value);
  }
}

void prepareSingleWord(Options& options, const Model& model) {
  // In other modes the input may be a batch file's path, which must not be adapted like a word.
  if (options.runMode != RunMode::Single) return;
  options.input = model.prepareStimulus(options.input);
}

void reportSemanticTarget(const RunState& state, const Language& language, RTWriter* rtWriter) {
  if (state.semanticTargetIndex == -1) return;
  std::string message =
      formatMessage("Semantics external excitation target set to %s",
                    language.semanticUnitName(state.semanticTargetIndex).c_str());
  std::printf("%s\n", message.c_str());
  if (rtWriter) rtWriter->writeComment(message);
}

void printResultsHeading(const Options& options) {
  if (!options.quiet) std::printf("Results:\n");
}

StimulusSettings stimulusSettings(const BatchSession& s) {
  StimulusSettings settings;
  settings.semanticTarget = s.state.semanticTargetIndex;
  settings.extraOutput = s.options.extraInformation;
  settings.continueAfterNaming = s.options.continueAfterNaming;
  settings.reportDuration = s.options.reportDurations;
  settings.screen = s.screen;
  return settings;
}

void runWord(const BatchSession& s) {
  const std::string& word = s.options.input;
  warnOfLongStimulus(word, s.model, warningsOf(s));
  // The file is started before the run, so that the writer handed to runStimulus has this word's
  // file to write to.
  if (s.activationWriter != nullptr) s.activationWriter->startFile(s.model, word);
  runStimulus(word, s.model, s.rtWriter, s.activationWriter, &s.statistics,
              s.options.defaultMaxCycles, stimulusSettings(s));
}

}  // namespace velm
