// UnitCommitter: writes out what units of work wrote in memory (unit_run.h)
// to the run's screen, RT file, statistics and activation files, unit after
// unit in the serial order, each as far as the run goes. Activation files
// are created as they come, so they get the serial run's names and numbers.
#ifndef VELM_DRIVER_UNIT_COMMIT_H_
#define VELM_DRIVER_UNIT_COMMIT_H_

#include <string_view>

#include "driver/unit_run.h"
#include "results/output_file.h"

namespace velm {

class ResultCounter;
class RTWriter;
class Screen;

class UnitCommitter {
 public:
  // All must outlive the committer; `rtWriter` may be null (--nofiles).
  UnitCommitter(Screen& screen, RTWriter* rtWriter, ResultCounter& statistics);
  UnitCommitter(const UnitCommitter&) = delete;
  UnitCommitter& operator=(const UnitCommitter&) = delete;

  // The next unit's output; it must stay alive while it is written.
  void begin(const UnitOutput& output);
  // Writes the output as far as `point`, one of its checkpoints (in order).
  void writeTo(const UnitCheckpoint& point);
  // Writes the rest of the output.
  void writeAll();
  // Closes the last activation file; raises WriteError when the system
  // reports a failure.
  void close() { file_.close(); }

 private:
  void writeFiles(size_t files, size_t lastFileSize);
  void writeToFile(const CapturedFile& captured, std::string_view text);
  void noteLastCycle(std::string_view text);

  Screen& screen_;
  RTWriter* rtWriter_;
  ResultCounter& statistics_;

  const UnitOutput* output_ = nullptr;
  UnitCheckpoint written_;
  // The activation file open now, and which of the unit's files it is
  // (files written so far - 1); it may go on in the unit's next piece.
  OutputFile file_;
  // The number of the last cycle written to file_.
  long lastCycle_ = 0;
};

}  // namespace velm

#endif  // VELM_DRIVER_UNIT_COMMIT_H_
