// runBatch: the interpreter of batch files and console input, and the
// pieces of a batch line's run that the batch pass and a parallel run's
// workers share. See batch_pass.h for what each line does.
#ifndef VELM_DRIVER_BATCH_INTERPRETER_H_
#define VELM_DRIVER_BATCH_INTERPRETER_H_

#include <istream>
#include <string>
#include <vector>

#include "driver/batch_session.h"

namespace velm {

class Model;
class Screen;

// One serial pass over `input` from its current position: skips the lines
// before the --bpart start line, then runs lines until the input ends, quit,
// the stop file (both set the abort flag), the -x limit of WRONG results or
// the --bpart line count. A prime command whose target line lies beyond the
// skipped lines belongs to the part before, so that target line is passed
// over too.
void runBatch(std::istream& input, const BatchSession& session);

// Runs the stimulus line with these fields (at least one): its cycle limit,
// category labels and activation file, then runStimulus. Returns 1 when the
// result was WRONG, else 0.
int runStimulusLine(const std::vector<std::string>& fields, const BatchSession& session);

// Starts the activation file for `stimulus`, unless the open file belongs to
// cycles the Model has run since its last reset (automatic reset off, or the
// cycles of a prime command).
void startActivationFile(const BatchSession& session, const std::string& stimulus);

// Prints a non-empty `text` as a line and writes it as an RT comment.
void reportMessage(const std::string& text, const BatchSession& session);

// The session's screen: standard output unless the session names another.
Screen& screenOf(const BatchSession& session);
// Where the session's warnings go: standard error unless it names another.
Screen& warningsOf(const BatchSession& session);

// Warns on `warnings` when `stimulus` is longer than the letter layer of
// `model`, which reads only its first letters.
void warnOfLongStimulus(const std::string& stimulus, const Model& model, Screen& warnings);

}  // namespace velm

#endif  // VELM_DRIVER_BATCH_INTERPRETER_H_
