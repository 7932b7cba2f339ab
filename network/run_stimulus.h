// runStimulus: simulates one stimulus from start to end, whichever mode asked
// for it. Presents the stimulus to the Model, runs cycles until it is named
// (or the cycle limit), prints the result line on standard output and hands
// the result to the writers and the statistics that exist.
#ifndef VELM_NETWORK_RUN_STIMULUS_H_
#define VELM_NETWORK_RUN_STIMULUS_H_

#include <functional>
#include <string>
#include <string_view>

namespace velm {

class ActivationWriter;
class Model;
class ResultCounter;
class RTWriter;
class Screen;

// Raised when a stimulus cannot be simulated at all: its meaning has no
// imageability rating while the imageability bias is on. The run ends with
// status 1 after `message()` on standard error. It is not an Error, so no
// batch line that goes on after errors catches it.
class UnratedStimulus {
 public:
  explicit UnratedStimulus(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// The run settings one stimulus reads.
struct StimulusSettings {
  int semanticTarget = -1;           // set on the Model first unless -1
  bool extraOutput = false;          // -e: classes, target and phoneme counts
  bool continueAfterNaming = false;  // -c: always run cycleLimit cycles
  bool reportDuration = false;       // -t: the cycle loop's milliseconds
  Screen* screen = nullptr;          // the screen lines; null for standard output
  // Called with the Model after every cycle, once the activation writer has
  // written it: a caller that keeps the cycles in another form than the
  // activation file (velmview's time series) reads them here.
  std::function<void(const Model&)> afterCycle;
};

// Runs `stimulus` on `model` for at least one and at most `cycleLimit` cycles.
// Any of the three outputs may be null. Afterwards the Model holds the result.
// Errors of the semantic target and of an illegal character are raised before
// anything of the line is printed. With ImageabilityScale not 0, a stimulus
// that names a semantic unit without an imageability rating raises
// UnratedStimulus before anything is printed.
void runStimulus(std::string_view stimulus, Model& model, RTWriter* rtWriter,
                 ActivationWriter* activationWriter, ResultCounter* statistics,
                 int cycleLimit, const StimulusSettings& settings);

}  // namespace velm

#endif  // VELM_NETWORK_RUN_STIMULUS_H_
