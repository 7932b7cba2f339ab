// BatchInput: the batch file of -b FILE, or the console for "-b --", and the
// start-up steps around the batch run: opening the input (step 20), closing
// it (step 22) and reporting an aborted job (step 24).
#ifndef VELM_DRIVER_BATCH_INPUT_H_
#define VELM_DRIVER_BATCH_INPUT_H_

#include <fstream>
#include <istream>
#include <memory>
#include <string>

#include "driver/options.h"
#include "driver/run_state.h"

namespace velm {

class RTWriter;

// The name of the file whose presence stops a batch or stepping run.
inline constexpr const char* kStopFileName = "stopvelm";

// How messages name the batch input: its path, or "standard input" for
// "-b --".
std::string batchInputName(const Options& options);

// True when the stop file exists in the working directory. Raises "Error
// with file %s: %s" when the status query fails for another reason.
bool stopFileExists();

class BatchInput {
 public:
  // Step 20: for "--" the console, printing "To quit type !quit" (refused
  // with "Cannot use partial batch processing with stdin" under --bpart,
  // and with "Cannot use parallel processing (-j) with stdin" under -j);
  // else the file, or "Cannot open %s: %s".
  explicit BatchInput(const Options& options);
  BatchInput(const BatchInput&) = delete;
  BatchInput& operator=(const BatchInput&) = delete;

  std::istream& stream();
  bool isConsole() const { return console_; }
  // Back to the first line of the file, for the next stepping repetition.
  void rewind();
  // Step 22: closes the file; the console stays open.
  void close();

 private:
  bool console_;
  std::ifstream file_;
};

// Step 20 in Batch mode: the open batch input; null in other modes.
std::unique_ptr<BatchInput> openBatchInput(const Options& options);

// Step 24: when the run was aborted and its input was not the console,
// writes "Job aborted." to the RT file (if any) and prints "\nJob aborted.".
void reportAbortedJob(const RunState& state, const BatchInput* input, RTWriter* rtWriter);

}  // namespace velm

#endif  // VELM_DRIVER_BATCH_INPUT_H_
