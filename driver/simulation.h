// The start-up steps that finish setting up a simulation once the Model is
// built: the semantic target (step 10), the -P parameter changes (13), the
// WORD (15), the semantic target report (18), the "Results:" heading (19)
// and the single-stimulus branch of the dispatch (21). The start-up sequence
// calls them in that order; every error ends the run.
#ifndef VELM_DRIVER_SIMULATION_H_
#define VELM_DRIVER_SIMULATION_H_

#include <string_view>

#include "driver/batch_session.h"
#include "driver/options.h"
#include "driver/run_state.h"
#include "network/run_stimulus.h"

namespace velm {

class ActivationWriter;
class Language;
class Model;
class RTWriter;
class StatisticsCollector;

// The first semantic unit whose full name ("spelling-pronunciation"), or the
// part of it before the first "-", equals `name` without regard to letter
// case; -1 when none does.
int findSemanticUnit(const Language& language, std::string_view name);

// Step 10: a -T name other than "none" becomes state.semanticTargetIndex.
// Raises "'%s' is not in the semantic system" for a name no unit has.
void resolveSemanticTarget(const Options& options, const Language& language, RunState& state);

// Step 13: prints "Parameter changes:" and applies the -P changes from the
// last to the first, printing "- NAME set to VALUE" after each. Raises the
// Model's parameter errors; changes made before a failing one stay.
void applyCommandLineParameterChanges(const Options& options, Model& model);

// Step 15, single-stimulus mode only: replaces the WORD by its adapted form.
// Raises "illegal character '%c' encountered in input '%s'".
void prepareSingleWord(Options& options, const Model& model);

// Step 18: with a semantic target, prints "Semantics external excitation
// target set to NAME" and writes it as a comment to the RT file, if any.
void reportSemanticTarget(const RunState& state, const Language& language, RTWriter* rtWriter);

// Step 19: "Results:" unless quiet.
void printResultsHeading(const Options& options);

// The settings runStimulus reads, from the session's options, run state
// and screen.
StimulusSettings stimulusSettings(const BatchSession& session);

// Step 21 for the WORD, alone or as a stepping repetition: warns of a WORD
// longer than the letter layer, starts its activation file when there is a
// writer, then runs it for at most the maximum cycles.
void runWord(const BatchSession& session);

}  // namespace velm

#endif  // VELM_DRIVER_SIMULATION_H_
