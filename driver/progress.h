// Progress: one line on standard error that tells how far a batch or
// stepping run has got: the lines done of the total, the rate and the time
// left. On a terminal the line is redrawn in place at most four times a
// second and ends with a line feed when the run ends; for a log a line is
// written at most once every ten seconds, and once at the end. It never
// goes into result files or standard output.
#ifndef VELM_DRIVER_PROGRESS_H_
#define VELM_DRIVER_PROGRESS_H_

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace velm {

struct Options;

class Progress {
 public:
  using Clock = std::chrono::steady_clock;

  // `total` lines to do; `terminal` when `out` is a terminal.
  Progress(long total, bool terminal, std::FILE* out = stderr);
  // Ends a line left open on a terminal, so that an error message after it
  // starts on a line of its own.
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // `lines` more are done; redraws the line when it is due.
  void add(long lines);
  // The final line.
  void finish();

  // The text of the line for `done` lines after `seconds`.
  static std::string text(long done, long total, double seconds);

 private:
  void draw(Clock::time_point now);

  long total_;
  bool terminal_;
  std::FILE* out_;
  long done_ = 0;
  Clock::time_point start_;
  Clock::time_point lastDrawn_;
  bool open_ = false;  // a line is drawn on the terminal and not ended
};

// The progress line of a batch or stepping run, or null: shown when
// --progress asks for it, or when standard error is a terminal, the run is
// not quiet and standard output goes elsewhere (on the same terminal the
// result lines already show the progress, and would break the line up).
// Counts the batch file's lines (within --bpart) for every repetition.
std::unique_ptr<Progress> makeProgress(const Options& options);

}  // namespace velm

#endif  // VELM_DRIVER_PROGRESS_H_
