// UnitCommitter: writes out what units of work wrote in memory (unit_run.h)
// to the run's screen, RT file, statistics and activation files, unit after
// unit in the serial order, each as far as the run goes. Activation files
// are created as they come, so they get the serial run's names and numbers.
#ifndef VELM_DRIVER_UNIT_COMMIT_H_
#define VELM_DRIVER_UNIT_COMMIT_H_

#include <string>
#include <string_view>
#include <vector>

#include "driver/unit_run.h"
#include "results/output_file.h"

namespace velm {

class ResultCounter;
class RTWriter;
class Screen;

// How a unit ends the serial run's pass over its lines.
struct UnitEnding {
  enum Kind {
    None,      // the pass goes on
    Limit,     // the -x limit was reached at `checkpoint`
    StopFile,  // the stop file was found at `checkpoint`
    Quit,      // the unit ended with quit
  };
  Kind kind = None;
  size_t checkpoint = 0;
};

struct CommitSettings {
  int incorrectLimit = -1;      // -x; 0 or less for none
  bool checksStopFile = true;   // the stop file ends the pass
  // A unit's first cycles are appended to the file the run has open; a
  // shard, whose open file belongs to another unit, leaves them to the merge.
  bool appendsContinuations = true;
};

class UnitCommitter {
 public:
  // All must outlive the committer; `rtWriter` may be null (--nofiles).
  UnitCommitter(Screen& screen, RTWriter* rtWriter, ResultCounter& statistics,
                CommitSettings settings);
  UnitCommitter(const UnitCommitter&) = delete;
  UnitCommitter& operator=(const UnitCommitter&) = delete;

  // A new pass over the batch lines: -x counts from 0 again.
  void startPass() { incorrect_ = 0; }
  // Writes as much of `output` as the serial run writes: up to the
  // checkpoint where the WRONG results reach the -x limit or where the stop
  // file is found, else all of it. Raises the error that ended the unit
  // (Error, or UnratedStimulus) once what came before it is written.
  UnitEnding commit(const UnitOutput& output);
  // Command lines that failed in what the commits so far wrote.
  long failedCommands() const { return failedCommands_; }
  // The paths of the activation files the last commit created, one per
  // captured file ("" for a continuation).
  const std::vector<std::string>& createdFiles() const { return created_; }
  // Closes the last activation file; raises WriteError when the system
  // reports a failure.
  void close() { file_.close(); }

 private:
  void writeTo(const UnitCheckpoint& point);
  void writeAll();
  void writeFiles(size_t files, size_t lastFileSize);
  void writeToFile(const CapturedFile& captured, std::string_view text);
  void noteLastCycle(std::string_view text);

  Screen& screen_;
  RTWriter* rtWriter_;
  ResultCounter& statistics_;
  CommitSettings settings_;
  int incorrect_ = 0;
  long failedCommands_ = 0;
  std::vector<std::string> created_;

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
