/*
 * Opens the batch input and hands it out as a stream, either the file or std::cin. The constructor
 * refuses options that do not go with the console and files that do not open, so an existing
 * BatchInput is ready to be read. Rewinding and closing do nothing for the console. After the run,
 * reportAbortedJob tells of an abort unless the input was typed.
 */
#include "driver/batch_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "common/console.h"
#include "common/error.h"
#include "common/files.h"
#include "common/format.h"
#include "results/rt_writer.h"

namespace velm {

std::string batchInputName(const Options& options) {
  return options.input == "--" ? "standard input" : options.input;
}

bool stopFileExists() { return fileExists(kStopFileName); }

BatchInput::BatchInput(const Options& options) : console_(options.input == "--") {
  if (console_) {
    if (options.batchStartLine != 1 || options.batchLineCount != 0) {
      throw Error("Cannot use partial batch processing with stdin");
    }
    // A parallel run reads ahead of the lines it has run, which typed
    // input cannot give.
    if (options.jobs) throw Error("Cannot use parallel processing (-j) with stdin");
    std::printf("To quit type !quit\n");
    flushStandardOutput();
    return;
  }
  // Cleared first, so that an error left by an earlier call is not blamed on this open; if the
  // open fails without setting errno, EIO is reported.
  errno = 0;
  file_.open(options.input, std::ios::binary);
  if (!file_.is_open()) {
    throw Error(formatMessage("Cannot open %s: %s", options.input.c_str(),
                              std::strerror(errno != 0 ? errno : EIO)));
  }
}

std::istream& BatchInput::stream() { return console_ ? std::cin : file_; }

void BatchInput::rewind() {
  if (console_) return;
  // Reading to the end leaves the stream in a failed state in which seekg has no effect, so the
  // state is cleared before seeking.
  file_.clear();
  file_.seekg(0);
}

void BatchInput::close() {
  if (!console_) file_.close();
}

std::unique_ptr<BatchInput> openBatchInput(const Options& options) {
  if (options.runMode != RunMode::Batch) return nullptr;
  return std::make_unique<BatchInput>(options);
}

void reportAbortedJob(const RunState& state, const BatchInput* input, RTWriter* rtWriter) {
  // A null input means there was no batch input at all, and an abort is then still reported.
  if (!state.aborted || (input != nullptr && input->isConsole())) return;
  if (rtWriter != nullptr) rtWriter->writeComment("Job aborted.");
  std::printf("\nJob aborted.\n");
  flushStandardOutput();
}

}  // namespace velm
