#include "driver/batch_pass.h"

#include <array>

#include "common/error.h"
#include "common/format.h"
#include "common/screen.h"
#include "common/text.h"
#include "driver/batch_input.h"
#include "driver/batch_interpreter.h"
#include "driver/batch_line.h"
#include "driver/progress.h"
#include "driver/stop_signals.h"
#include "driver/simulation.h"
#include "language/language.h"
#include "network/model.h"
#include "results/activation_writer.h"
#include "results/rt_writer.h"

namespace velm {

namespace {

// The blank stimulus that noinput presents.
constexpr const char* kBlankStimulus = "+";

}  // namespace

BatchPass::BatchPass(LineSource& lines, const BatchSession& session, PassMode mode)
    : lines_(lines), s_(session), mode_(mode) {}

void BatchPass::run() {
  if (!skipLines()) return;
  std::string line;
  int reported = countedLines_;
  while (!lineCountReached() && nextLine(line)) {
    bool going = runLine(line);
    if (s_.progress != nullptr) s_.progress->add(countedLines_ - reported);
    reported = countedLines_;
    if (!going) return;
  }
}

bool BatchPass::skipLines() {
  std::string line;
  bool targetFollows = false;
  for (int i = 1; i < s_.options.batchStartLine; ++i) {
    if (!lines_.next(line)) return false;
    targetFollows = !targetFollows && takesTargetLine(line);
  }
  if (targetFollows && !nextLine(line)) return false;
  return true;
}

bool BatchPass::lineCountReached() const {
  int limit = s_.options.batchLineCount;
  return limit > 0 && countedLines_ >= limit;
}

bool BatchPass::runLine(const std::string& line) {
  BatchLine parsed = parseBatchLine(line);
  if (parsed.fields.empty()) return true;
  if (parsed.isCommand) return runCommandLine(parsed.fields);
  try {
    return runStimulus(parsed.fields);
  } catch (const RunEndingError&) {
    throw;
  } catch (const Error& error) {
    // The run ends here: the message names the line that ended it.
    throw Error(where() + ": " + error.what());
  }
}

// "<batch file>, line <number>" of the line last read.
std::string BatchPass::where() const {
  return formatMessage("%s, line %ld", batchInputName(s_.options).c_str(), lines_.lineNumber());
}

// The RT file names the batch line of the result that follows.
void BatchPass::nameLineInResults() {
  if (s_.rtWriter != nullptr) s_.rtWriter->setBatchLine(lines_.lineNumber());
}

bool BatchPass::nextLine(std::string& line) {
  if (!lines_.next(line)) return false;
  ++countedLines_;
  return true;
}

// True when `line` is a prime command that gets as far as reading its
// target line. Changes nothing.
bool BatchPass::takesTargetLine(const std::string& line) const {
  BatchLine parsed = parseBatchLine(line);
  if (!parsed.isCommand || parsed.fields.empty()) return false;
  try {
    if (findCommand(parsed.fields[0]) != BatchCommand::Prime) return false;
    primeCycles(parsed.fields);
    s_.model.prepareStimulus(parsed.fields[2]);
    primeFollowUp(parsed.fields);
    return true;
  } catch (const RunEndingError&) {
    throw;
  } catch (const Error&) {
    return false;
  }
}

// A stimulus line and the tests after it; false when the pass ends. A plan
// assumes the line runs: a stimulus line that fails ends the run anyway.
bool BatchPass::runStimulus(const std::vector<std::string>& fields) {
  atRest_ = false;
  startedStimulus_ = true;
  if (mode_ != PassMode::Plan) {
    nameLineInResults();
    incorrect_ += runStimulusLine(fields, s_);
  }
  if (observer_) {
    observer_(incorrect_ - reportedIncorrect_);
    reportedIncorrect_ = incorrect_;
  }
  int limit = s_.options.incorrectResultLimit;
  if (mode_ == PassMode::Serial && limit > 0 && incorrect_ >= limit) return false;
  if (s_.state.automaticReset) resetModel();
  if (mode_ == PassMode::Serial && stopRequested()) {
    s_.state.aborted = true;
    return false;
  }
  return true;
}

// Runs a command, reporting its message or its error; false after quit.
bool BatchPass::runCommandLine(const std::vector<std::string>& fields) {
  std::string message;
  try {
    if (runCommand(fields, message) == BatchCommand::Quit) return false;
    if (s_.state.aborted) return false;
  } catch (const RunEndingError&) {
    throw;
  } catch (const Error& error) {
    message = "error: " + where() + ": " + error.what();
    if (mode_ != PassMode::Plan) ++s_.state.failedCommands;
  }
  report(message);
  return true;
}

BatchCommand BatchPass::runCommand(const std::vector<std::string>& fields,
                                   std::string& message) {
  BatchCommand command = findCommand(fields[0]);
  switch (command) {
    case BatchCommand::Quit:
      checkNoArguments(fields, "quit");
      s_.state.aborted = true;
      screenOf(s_).print("Goodbye.\n");
      break;
    case BatchCommand::Reset:
      checkNoArguments(fields, "reset");
      resetModel();
      message = "VELM model reset";
      break;
    case BatchCommand::AutoReset:
      message = switchAutomaticReset(autoResetSwitch(fields));
      break;
    case BatchCommand::Decay:
    case BatchCommand::NoInput:
      message = runDecayCommand(checkDecayCommand(fields));
      break;
    case BatchCommand::Prime:
      prime(fields);
      break;
    case BatchCommand::SemTarget:
      checkSemTargetFields(fields);
      message = formatMessage("Error: '%s' is not in the semantics layer", fields[1].c_str());
      setSemanticTarget(fields[1], message);
      break;
    case BatchCommand::ChangeParameter:
      message = changeParameter(fields);
      break;
  }
  return command;
}

std::string BatchPass::switchAutomaticReset(bool on) {
  s_.state.automaticReset = on;
  if (!on) return "Automatic VELM reset disabled";
  resetModel();
  return "Automatic VELM reset enabled. VELM Model has been reset";
}

// Primes the Model with a stimulus, optionally lets it decay or run without
// input, then runs the stimulus of the next line. A plan makes every check
// the prime makes before its cycles and its target's run, in the same order,
// so that it reads the same lines and reports the same errors.
void BatchPass::prime(const std::vector<std::string>& fields) {
  int cycles = primeCycles(fields);
  std::string priming = s_.model.prepareStimulus(fields[2]);
  std::optional<DecayCommand> followUp = primeFollowUp(fields);

  std::string line;
  if (!nextLine(line)) throw Error("no stimulus line following PRIME command");
  BatchLine target = parseBatchLine(line);
  if (target.isCommand) {
    throw Error("a stimulus, not a command, must follow immediately after a PRIME command");
  }
  if (target.fields.empty()) throw Error("no stimulus line following PRIME command");
  std::string targetStimulus = s_.model.prepareStimulus(stimulusField(target.fields));

  atRest_ = false;
  startedStimulus_ = true;
  if (mode_ != PassMode::Plan) {
    startActivationFile(s_, targetStimulus);
    s_.model.setStimulus(priming);
    for (int cycle = 0; cycle < cycles; ++cycle) {
      s_.model.runCycle();
      writeCycle();
      if (stoppedWithin(cycle)) return;
    }
  }
  report(primeMessage(priming, cycles));
  if (followUp) report(runDecayCommand(*followUp));
  if (s_.state.aborted) return;
  incorrect_ += runTargetLine(target.fields);
  if (s_.state.automaticReset) resetModel();
}

// The prime's target line: run, or in a plan only checked as its run checks
// it before the first cycle. Returns 1 for a WRONG result.
int BatchPass::runTargetLine(const std::vector<std::string>& fields) {
  if (mode_ != PassMode::Plan) {
    nameLineInResults();
    return runStimulusLine(fields, s_);
  }
  s_.model.prepareStimulus(parseStimulusLine(fields, s_.options.defaultMaxCycles).stimulus);
  return 0;
}

// The decay or noinput cycles of a checked command, with its decay values in
// force while they run; returns the command's message.
std::string BatchPass::runDecayCommand(const DecayCommand& command) {
  atRest_ = false;
  if (mode_ == PassMode::Plan) return decayMessage(command);
  Model& model = s_.model;
  std::array<float, 5> previous{};
  if (command.values) {
    for (size_t i = 0; i < kDecayParameters.size(); ++i) {
      previous[i] = model.parameterValue(kDecayParameters[i]);
      model.setParameterValue(kDecayParameters[i], (*command.values)[i]);
    }
  }
  if (command.noInput) model.setStimulus(kBlankStimulus);
  for (int cycle = 0; cycle < command.cycles; ++cycle) {
    if (command.noInput) {
      model.runCycle();
    } else {
      model.runDecayCycle();
    }
    writeCycle();
    if (stoppedWithin(cycle)) break;
  }
  if (command.values) {
    for (size_t i = 0; i < kDecayParameters.size(); ++i) {
      model.setParameterValue(kDecayParameters[i], previous[i]);
    }
  }
  return decayMessage(command);
}

// The unit takes effect when the next stimulus starts. An unknown name
// leaves `message` as set by the caller and clears the target.
void BatchPass::setSemanticTarget(const std::string& name, std::string& message) {
  if (equalsIgnoreCase(name, "none")) {
    s_.model.setSemanticTarget(-1);
    s_.state.semanticTargetIndex = -1;
    message = "Semantics external excitation target cleared";
    return;
  }
  const Language& language = s_.model.language();
  int unit = findSemanticUnit(language, name);
  s_.state.semanticTargetIndex = unit;
  if (unit != -1) {
    message = formatMessage("External semantic excitation target set to %s",
                            language.semanticUnitName(unit).c_str());
  }
}

std::string BatchPass::changeParameter(const std::vector<std::string>& fields) {
  const std::string& name = fields[0];
  std::optional<float> given = parameterChangeValue(fields);
  float value = given ? *given : s_.model.languageDefault(name);
  checkParameterValue(name, value);
  s_.model.setParameter(name, value);
  if (s_.activationWriter != nullptr) s_.activationWriter->recordParameterChange(name, value);
  return formatMessage("Parameter %s set to %g", name.c_str(), static_cast<double>(value));
}

// Every 100 cycles of a long command, whether the run is asked to stop;
// then the abort flag is set and the pass ends after the command. A plan
// runs no cycle.
bool BatchPass::stoppedWithin(int cycle) {
  if (mode_ == PassMode::Plan || (cycle + 1) % kStopTestCycles != 0) return false;
  if (!stopRequested()) return false;
  s_.state.aborted = true;
  stopped_ = true;
  return true;
}

// A plan's Model runs no cycle, so it has nothing to reset.
void BatchPass::resetModel() {
  if (mode_ != PassMode::Plan) s_.model.reset();
  atRest_ = true;
}

void BatchPass::report(const std::string& text) { reportMessage(text, s_); }

void BatchPass::writeCycle() {
  if (s_.activationWriter != nullptr) s_.activationWriter->writeCycle(s_.model);
}

}  // namespace velm
