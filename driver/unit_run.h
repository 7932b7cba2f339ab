// runUnit: a worker's run of one unit of work, with everything it writes
// held in memory until the parallel run writes it out in the serial run's
// order.
#ifndef VELM_DRIVER_UNIT_RUN_H_
#define VELM_DRIVER_UNIT_RUN_H_

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/work_plan.h"
#include "results/result_counter.h"

namespace velm {

class Model;

// An activation file a unit wrote: where the run is to create it, and its
// text. The cycles a unit runs before its first stimulus (decay, noinput)
// go on in the file the run has open: they are kept as a first file that
// continues it, with its cycles numbered from 1.
struct CapturedFile {
  bool continuesOpenFile = false;
  std::string base;
  std::string extension;
  bool numbered = false;
  std::string text;
};

// How far each kind of output had got when a stimulus line ended: where the
// serial run tests -x and the stop file, and may stop.
struct UnitCheckpoint {
  size_t screen = 0;
  size_t warnings = 0;
  size_t rt = 0;
  size_t files = 0;         // activation files started
  size_t lastFileSize = 0;  // the text of the last of them
  size_t results = 0;       // calls kept in the results
  int wrong = 0;            // WRONG results since the checkpoint before
  long failedCommands = 0;  // command lines that failed so far
};

struct UnitOutput {
  // Stopped: inside a long command, by the stop file or a stop signal.
  enum End { Finished, Quit, Failed, Unrated, Stopped };

  std::string screen;
  std::string warnings;  // for standard error
  std::string rt;
  std::deque<CapturedFile> files;
  RecordedResults results;
  std::vector<UnitCheckpoint> checkpoints;
  // WRONG results after the last checkpoint (of prime targets): the serial
  // run counts them towards -x at its next stimulus line.
  int trailingWrong = 0;
  long failedCommands = 0;  // in the whole unit
  End end = Finished;
  std::string message;  // the error of Failed and Unrated
};

// The seed of a unit's own noise stream, from the run's seed, the unit's
// first line and its stepping repetition: the same however the run is
// spread.
uint32_t unitSeed(uint32_t runSeed, long firstLine, int repetition);

// What a unit needs to know of the run besides its own start.
struct UnitSettings {
  const Options& options;
  uint32_t runSeed = 0;
  bool rtFile = false;  // the run writes an RT file
  // The output directory, for the names of the activation files.
  std::string directory;
};

// Gives `model` (a worker's, used by one thread) the unit's start and its
// own noise stream, then runs the unit's lines, or the stepping WORD when it
// has none. An error of the run ends the unit and is kept as its end.
UnitOutput runUnit(const WorkUnit& unit, Model& model, const UnitSettings& settings);

}  // namespace velm

#endif  // VELM_DRIVER_UNIT_RUN_H_
