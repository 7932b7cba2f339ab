// runBatch: the interpreter of batch files and console input. Each line is a
// stimulus to run or a command that changes the Model between stimuli (quit,
// reset, autoreset, decay, noinput, prime, semtarget, parameter changes).
//
// Errors of command lines are reported as "error: <message>" (on standard
// output and as an RT comment) and the pass goes on; errors of stimulus lines
// and failed writes of result files (WriteError) end the run.
#ifndef VELM_DRIVER_BATCH_INTERPRETER_H_
#define VELM_DRIVER_BATCH_INTERPRETER_H_

#include <istream>
#include <string>
#include <vector>

#include "driver/batch_session.h"

namespace velm {

class RTWriter;

// One pass over `input` from its current position: skips the lines before the
// --bpart start line, then runs lines until the input ends, quit, the stop
// file (both set the abort flag), the -x limit of WRONG results or the --bpart
// line count. A prime command whose target line lies beyond the skipped lines
// belongs to the part before, so that target line is passed over too.
void runBatch(std::istream& input, const BatchSession& session);

// Runs the stimulus line with these fields (at least one): its cycle limit,
// category labels and activation file, then runStimulus. Returns 1 when the
// result was WRONG, else 0.
int runStimulusLine(const std::vector<std::string>& fields, const BatchSession& session);

// Prints a non-empty `text` as a line and writes it as an RT comment.
void reportMessage(const std::string& text, RTWriter* rtWriter);

}  // namespace velm

#endif  // VELM_DRIVER_BATCH_INTERPRETER_H_
