// runStimulus: simulates one stimulus from start to end, whichever mode asked
// for it. Presents the stimulus to the Model, runs cycles until it is named
// (or the cycle limit), prints the result line on standard output and hands
// the result to the writers and the statistics that exist.
#ifndef VELM_NETWORK_RUN_STIMULUS_H_
#define VELM_NETWORK_RUN_STIMULUS_H_

#include <string_view>

namespace velm {

class ActivationWriter;
class Model;
class RTWriter;
class StatisticsCollector;

// The run settings one stimulus reads.
struct StimulusSettings {
  int semanticTarget = -1;           // set on the Model first unless -1
  bool extraOutput = false;          // -e: classes, target and phoneme counts
  bool continueAfterNaming = false;  // -c: always run cycleLimit cycles
  bool reportDuration = false;       // -t: the cycle loop's milliseconds
};

// Runs `stimulus` on `model` for at least one and at most `cycleLimit` cycles.
// Any of the three outputs may be null. Afterwards the Model holds the result.
// Errors of the semantic target and of an illegal character are raised before
// anything of the line is printed. With ImageabilityScale not 0, a stimulus
// that names a semantic unit without an imageability rating ends the process
// with status 1 after a message on standard error.
void runStimulus(std::string_view stimulus, Model& model, RTWriter* rtWriter,
                 ActivationWriter* activationWriter, StatisticsCollector* statistics,
                 int cycleLimit, const StimulusSettings& settings);

}  // namespace velm

#endif  // VELM_NETWORK_RUN_STIMULUS_H_
