#include "driver/batch_interpreter.h"

#include <cstdio>

#include "common/console.h"
#include "common/data_line.h"
#include "common/error.h"
#include "common/format.h"
#include "common/text.h"
#include "driver/batch_command.h"
#include "driver/batch_input.h"
#include "driver/batch_line.h"
#include "driver/simulation.h"
#include "language/language.h"
#include "network/model.h"
#include "network/run_stimulus.h"
#include "results/activation_writer.h"
#include "results/output_file.h"
#include "results/rt_writer.h"
#include "results/statistics_collector.h"

namespace velm {

namespace {

// The blank stimulus that noinput presents.
constexpr const char* kBlankStimulus = "+";

std::string joined(const std::vector<std::string>& texts) {
  std::string result;
  for (const std::string& text : texts) result += (result.empty() ? "" : " ") + text;
  return result;
}

// Starts the activation file for `stimulus`, unless the open file belongs to
// cycles the Model has run since its last reset (automatic reset off, or the
// cycles of a prime command).
void startActivationFile(const BatchSession& s, const std::string& stimulus) {
  ActivationWriter* writer = s.activationWriter;
  if (writer == nullptr || (writer->isOpen() && s.model.cycleCount() > 0)) return;
  writer->startFile(s.model, stimulus);
}

void writeCycle(const BatchSession& s) {
  if (s.activationWriter != nullptr) s.activationWriter->writeCycle(s.model);
}

// The decay or noinput cycles of a checked command, with its decay values in
// force while they run; returns the command's message.
std::string runDecayCommand(const DecayCommand& command, const BatchSession& s) {
  std::array<float, 5> previous{};
  if (command.values) {
    for (size_t i = 0; i < kDecayParameters.size(); ++i) {
      previous[i] = s.model.parameterValue(kDecayParameters[i]);
      s.model.setParameterValue(kDecayParameters[i], (*command.values)[i]);
    }
  }
  if (command.noInput) s.model.setStimulus(kBlankStimulus);
  for (int cycle = 0; cycle < command.cycles; ++cycle) {
    if (command.noInput) {
      s.model.runCycle();
    } else {
      s.model.runDecayCycle();
    }
    writeCycle(s);
  }
  if (command.values) {
    for (size_t i = 0; i < kDecayParameters.size(); ++i) {
      s.model.setParameterValue(kDecayParameters[i], previous[i]);
    }
  }
  return decayMessage(command);
}

// One pass over the batch input.
class BatchPass {
 public:
  BatchPass(std::istream& input, const BatchSession& session) : input_(input), s_(session) {}

  void run() {
    if (!skipLines()) return;
    std::string line;
    while (!lineCountReached() && readCountedLine(line)) {
      BatchLine parsed = parseBatchLine(line);
      if (parsed.isCommand) {
        if (!parsed.fields.empty() && !runCommandLine(parsed.fields)) return;
      } else if (!parsed.fields.empty()) {
        if (!runStimulus(parsed.fields)) return;
      }
    }
  }

 private:
  // Reads and counts the next data line; false at the end of input.
  bool readCountedLine(std::string& line) {
    if (!readDataLine(input_, line, "#")) return false;
    ++countedLines_;
    return true;
  }

  bool lineCountReached() const {
    int limit = s_.options.batchLineCount;
    return limit > 0 && countedLines_ >= limit;
  }

  // Reads past the lines before the start line without running them. When
  // the last of them is a prime command that would take the next line as
  // its target, that line is passed over as well (counted, not run): the
  // part before ran it. Returns false when the pass is already over.
  bool skipLines() {
    std::string line;
    bool targetFollows = false;
    for (int i = 1; i < s_.options.batchStartLine; ++i) {
      if (!readDataLine(input_, line, "#")) return false;
      targetFollows = !targetFollows && takesTargetLine(line);
    }
    if (targetFollows && !readCountedLine(line)) return false;
    return true;
  }

  // True when `line` is a prime command that gets as far as reading its
  // target line. Changes nothing.
  bool takesTargetLine(const std::string& line) const {
    BatchLine parsed = parseBatchLine(line);
    if (!parsed.isCommand || parsed.fields.empty()) return false;
    try {
      if (findCommand(parsed.fields[0]) != BatchCommand::Prime) return false;
      primeCycles(parsed.fields);
      s_.model.prepareStimulus(parsed.fields[2]);
      primeFollowUp(parsed.fields);
      return true;
    } catch (const WriteError&) {
      throw;
    } catch (const Error&) {
      return false;
    }
  }

  // A stimulus line and the tests after it; false when the pass ends.
  bool runStimulus(const std::vector<std::string>& fields) {
    incorrect_ += runStimulusLine(fields, s_);
    int limit = s_.options.incorrectResultLimit;
    if (limit > 0 && incorrect_ >= limit) return false;
    if (s_.state.automaticReset) s_.model.reset();
    if (stopFileExists()) {
      s_.state.aborted = true;
      return false;
    }
    return true;
  }

  // Runs a command, reporting its message or its error; false after quit.
  bool runCommandLine(const std::vector<std::string>& fields) {
    std::string message;
    try {
      if (runCommand(fields, message) == BatchCommand::Quit) return false;
    } catch (const WriteError&) {
      throw;
    } catch (const Error& error) {
      message = formatMessage("error: %s", error.what());
    }
    reportMessage(message, s_.rtWriter);
    return true;
  }

  BatchCommand runCommand(const std::vector<std::string>& fields, std::string& message) {
    BatchCommand command = findCommand(fields[0]);
    switch (command) {
      case BatchCommand::Quit:
        checkNoArguments(fields, "quit");
        s_.state.aborted = true;
        std::printf("Goodbye.\n");
        flushStandardOutput();
        break;
      case BatchCommand::Reset:
        checkNoArguments(fields, "reset");
        s_.model.reset();
        message = "VELM model reset";
        break;
      case BatchCommand::AutoReset:
        message = switchAutomaticReset(autoResetSwitch(fields));
        break;
      case BatchCommand::Decay:
      case BatchCommand::NoInput:
        message = runDecayCommand(checkDecayCommand(fields), s_);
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

  std::string switchAutomaticReset(bool on) {
    s_.state.automaticReset = on;
    if (!on) return "Automatic VELM reset disabled";
    s_.model.reset();
    return "Automatic VELM reset enabled. VELM Model has been reset";
  }

  // Primes the Model with a stimulus, optionally lets it decay or run without
  // input, then runs the stimulus of the next line.
  void prime(const std::vector<std::string>& fields) {
    int cycles = primeCycles(fields);
    std::string priming = s_.model.prepareStimulus(fields[2]);
    std::optional<DecayCommand> followUp = primeFollowUp(fields);

    std::string line;
    if (!readCountedLine(line)) throw Error("no stimulus line following PRIME command");
    BatchLine target = parseBatchLine(line);
    if (target.isCommand) {
      throw Error("a stimulus, not a command, must follow immediately after a PRIME command");
    }
    if (target.fields.empty()) throw Error("no stimulus line following PRIME command");
    startActivationFile(s_, s_.model.prepareStimulus(stimulusField(target.fields)));

    s_.model.setStimulus(priming);
    for (int cycle = 0; cycle < cycles; ++cycle) {
      s_.model.runCycle();
      writeCycle(s_);
    }
    reportMessage(primeMessage(priming, cycles), s_.rtWriter);
    if (followUp) reportMessage(runDecayCommand(*followUp, s_), s_.rtWriter);
    incorrect_ += runStimulusLine(target.fields, s_);
    if (s_.state.automaticReset) s_.model.reset();
  }

  // The unit takes effect when the next stimulus starts. An unknown name
  // leaves `message` as set by the caller and clears the target.
  void setSemanticTarget(const std::string& name, std::string& message) {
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

  std::string changeParameter(const std::vector<std::string>& fields) {
    const std::string& name = fields[0];
    std::optional<float> given = parameterChangeValue(fields);
    float value = given ? *given : s_.model.languageDefault(name);
    checkParameterValue(name, value);
    s_.model.setParameter(name, value);
    if (s_.activationWriter != nullptr) s_.activationWriter->recordParameterChange(name, value);
    return formatMessage("Parameter %s set to %g", name.c_str(), static_cast<double>(value));
  }

  std::istream& input_;
  const BatchSession& s_;
  int countedLines_ = 0;
  int incorrect_ = 0;
};

}  // namespace

void runBatch(std::istream& input, const BatchSession& session) {
  BatchPass(input, session).run();
}

int runStimulusLine(const std::vector<std::string>& fields, const BatchSession& s) {
  StimulusLine line = parseStimulusLine(fields, s.options.defaultMaxCycles);
  // The stimulus is checked before its labels are handed out, so that a
  // refused target line of a prime command leaves no labels behind for the
  // next stimulus.
  std::string stimulus = s.model.prepareStimulus(line.stimulus);
  for (const std::string& label : line.labels) s.statistics.addCategory(label);
  if (s.rtWriter != nullptr && !line.labels.empty()) s.rtWriter->setNote(joined(line.labels));
  startActivationFile(s, stimulus);
  runStimulus(stimulus, s.model, s.rtWriter, s.activationWriter, &s.statistics, line.cycleLimit,
              stimulusSettings(s.options, s.state));
  return s.model.isCorrect() ? 0 : 1;
}

void reportMessage(const std::string& text, RTWriter* rtWriter) {
  if (text.empty()) return;
  std::printf("%s\n", text.c_str());
  flushStandardOutput();
  if (rtWriter != nullptr) rtWriter->writeComment(text);
}

}  // namespace velm
