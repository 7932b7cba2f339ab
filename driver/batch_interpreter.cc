/*
 * Runs batch input as one serial BatchPass over its lines and supplies the steps that a line
 * needs. The main path is runStimulusLine: it parses the fields, prepares the stimulus, records
 * the labels, warns of excess length, sees to the activation file and runs the network. The
 * BatchSession carries the model, statistics, writers and screens between these steps. Its writers
 * may be null, which skips their output, and a null screen stands for the standard one.
 */
#include "driver/batch_interpreter.h"

#include "common/screen.h"
#include "driver/batch_input.h"
#include "driver/batch_lines.h"
#include "driver/batch_line.h"
#include "driver/batch_pass.h"
#include "driver/simulation.h"
#include "network/model.h"
#include "network/run_stimulus.h"
#include "results/activation_writer.h"
#include "results/result_counter.h"
#include "results/rt_writer.h"

namespace velm {

namespace {

std::string joined(const std::vector<std::string>& texts) {
  std::string result;
  // The blank goes in front of a text once the result holds something, so "a" and "b" give "a b"
  // with no blank at either end.
  for (const std::string& text : texts) result += (result.empty() ? "" : " ") + text;
  return result;
}

}  // namespace

void runBatch(std::istream& input, const BatchSession& session) {
  StreamLines lines(input, batchInputName(session.options));
  BatchPass(lines, session, PassMode::Serial).run();
}

int runStimulusLine(const std::vector<std::string>& fields, const BatchSession& s) {
  StimulusLine line = parseStimulusLine(fields, s.options.defaultMaxCycles);
  // The stimulus is checked before its labels are handed out, so that a
  // refused target line of a prime command leaves no labels behind for the
  // next stimulus.
  std::string stimulus = s.model.prepareStimulus(line.stimulus);
  for (const std::string& label : line.labels) s.statistics.addCategory(label);
  if (s.rtWriter != nullptr && !line.labels.empty()) s.rtWriter->setNote(joined(line.labels));
  // From here on the prepared stimulus is used, not the text of the line, so the length that is
  // checked is that of the text the network is given.
  warnOfLongStimulus(stimulus, s.model, warningsOf(s));
  startActivationFile(s, stimulus);
  runStimulus(stimulus, s.model, s.rtWriter, s.activationWriter, &s.statistics, line.cycleLimit,
              stimulusSettings(s));
  return s.model.isCorrect() ? 0 : 1;
}

void startActivationFile(const BatchSession& s, const std::string& stimulus) {
  ActivationWriter* writer = s.activationWriter;
  // With a file open and 5 cycles run, the stimulus continues in that file; at a count of 0,
  // startFile is called even if a file is open.
  if (writer == nullptr || (writer->isOpen() && s.model.cycleCount() > 0)) return;
  writer->startFile(s.model, stimulus);
}

void reportMessage(const std::string& text, const BatchSession& s) {
  if (text.empty()) return;
  // Only the screen line gets a newline here; the RT writer is given the bare text.
  screenOf(s).print(text + "\n");
  if (s.rtWriter != nullptr) s.rtWriter->writeComment(text);
}

Screen& warningsOf(const BatchSession& s) {
  return s.warnings != nullptr ? *s.warnings : Screen::standardError();
}

void warnOfLongStimulus(const std::string& stimulus, const Model& model, Screen& warnings) {
  int positions = model.letterLayer().positions();
  // The size is cast to int to keep the comparison signed. With 8 positions, a stimulus of 8
  // letters passes silently, while one of 10 is reported along with its first 8.
  if (static_cast<int>(stimulus.size()) <= positions) return;
  warnings.printFormatted(
      "velm: warning: the stimulus '%s' has %zu letters; the letter layer has %d, so only '%s' "
      "is read\n",
      stimulus.c_str(), stimulus.size(), positions, stimulus.substr(0, positions).c_str());
}

Screen& screenOf(const BatchSession& s) {
  return s.screen != nullptr ? *s.screen : Screen::standardOutput();
}

}  // namespace velm
