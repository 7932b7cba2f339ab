// The result files of a simulation run, made in one step of start-up: the
// output directory, then the parameters file, the RT writer, the
// activation-level writer and the statistics file, in this order.
#ifndef VELM_DRIVER_RESULT_FILES_H_
#define VELM_DRIVER_RESULT_FILES_H_

#include <cstdint>
#include <memory>
#include <string>

#include "results/activation_writer.h"
#include "results/rt_writer.h"

namespace velm {

class Model;
class StatisticsCollector;
struct Options;

struct ResultFiles {
  // The output directory; empty with --nofiles.
  std::string directory;
  // Absent with --nofiles; the activation writer also without -a and -A.
  std::unique_ptr<RTWriter> rtWriter;
  std::unique_ptr<ActivationWriter> activationWriter;

  // Closes the writers' files, reporting a failed close as WriteError. For
  // the end of a run, before the writers are destroyed.
  void close();
};

// With --nofiles, returns an empty ResultFiles and creates nothing. Else
// creates the output directory for `stem` (fileStem of the input) and prints
// "Output directory: %s" for it; writes its "parameters" file for `model`;
// creates the RT writer (batch label "stdin" for the console batch "--",
// else the stem) and, with activation files on, the activation writer; and
// in Batch mode or with stepping records opens the statistics file of
// `statistics`. Every one of these files records `randomSeed`, the seed of
// the random generator in force; the parameters file also records
// `command`, the run's command line (commandLineText), and the ranges of the
// stepped parameters. Raises the errors of each of them.
ResultFiles createResultFiles(const Options& options, const std::string& stem,
                              const Model& model, RunSeed randomSeed,
                              StatisticsCollector& statistics, const std::string& command = "");

}  // namespace velm

#endif  // VELM_DRIVER_RESULT_FILES_H_
