/*
 * Turns counts of finished lines into a throttled status line. makeProgress decides whether the
 * run gets one and computes its total up front; add then accumulates counts and draws only when
 * the interval since the last draw has passed. finish draws regardless of the interval, so the
 * closing figures appear even after a short run.
 */
#include "driver/progress.h"

#include <unistd.h>

#include <fstream>

#include "common/data_line.h"
#include "common/format.h"
#include "driver/options.h"
#include "driver/stepping_plan.h"

namespace velm {

namespace {

constexpr auto kTerminalInterval = std::chrono::milliseconds(250);
constexpr auto kLogInterval = std::chrono::seconds(10);

// The data lines a pass over the batch file runs, as --bpart limits them.
long batchLines(const Options& options) {
  std::ifstream input(options.input);
  std::string line;
  long count = 0;
  while (readDataLine(input, line, "#")) ++count;
  // The start line counts from 1: with 100 data lines, a start of 21 leaves 80, and a line count
  // of 50 then cuts that to 50. A start beyond the end gives 0, not a negative total.
  count = std::max(0L, count - (options.batchStartLine - 1));
  if (options.batchLineCount > 0) count = std::min<long>(count, options.batchLineCount);
  return count;
}

}  // namespace

Progress::Progress(long total, bool terminal, std::FILE* out)
    : total_(total), terminal_(terminal), out_(out), start_(Clock::now()), lastDrawn_(start_) {}

Progress::~Progress() {
  if (open_) std::fputc('\n', out_);
}

void Progress::add(long lines) {
  done_ += lines;
  Clock::time_point now = Clock::now();
  if (now - lastDrawn_ >= (terminal_ ? Clock::duration(kTerminalInterval) : kLogInterval)) {
    draw(now);
  }
}

void Progress::finish() {
  draw(Clock::now());
  if (terminal_) std::fputc('\n', out_);
  // Cleared so that the destructor does not write a second line feed.
  open_ = false;
  std::fflush(out_);
}

std::string Progress::text(long done, long total, double seconds) {
  std::string line = formatMessage("velm: %ld of %ld lines", done, total);
  // Without elapsed time or finished lines there is no rate, and the divisions below would be by
  // zero. For 200 of 1000 lines after 4 seconds the rate is 50 lines/s, leaving 16 s.
  if (seconds <= 0 || done == 0) return line;
  double rate = done / seconds;
  line += formatMessage(", %.0f lines/s", rate);
  if (done < total) line += formatMessage(", %.0f s left", (total - done) / rate);
  return line;
}

void Progress::draw(Clock::time_point now) {
  lastDrawn_ = now;
  double seconds = std::chrono::duration<double>(now - start_).count();
  std::string line = text(done_, total_, seconds);
  // On a terminal the line is redrawn over itself, its tail cleared.
  if (terminal_) {
    std::fprintf(out_, "\r%s\033[K", line.c_str());
    open_ = true;
  } else {
    std::fprintf(out_, "%s\n", line.c_str());
  }
  std::fflush(out_);
}

std::unique_ptr<Progress> makeProgress(const Options& options) {
  bool batch = options.runMode == RunMode::Batch;
  bool stepping = !options.steppingRecords.empty();
  if (!batch && !stepping) return nullptr;
  // Console input cannot be counted beforehand, so it has no total.
  if (batch && options.input == "--") return nullptr;
  bool terminal = isatty(STDERR_FILENO) == 1;
  bool shown = options.showProgress ||
               (terminal && !options.quiet && isatty(STDOUT_FILENO) != 1);
  if (!shown) return nullptr;
  long repetitions = stepping ? SteppingPlan(options.steppingRecords).count() : 1;
  long perRepetition = batch ? batchLines(options) : 1;
  return std::make_unique<Progress>(perRepetition * repetitions, terminal);
}

}  // namespace velm
