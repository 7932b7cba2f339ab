// Run: what one run of velm holds from start-up to its end. The entry owns it;
// every start-up step reads and fills it.
#ifndef VELM_DRIVER_RUN_H_
#define VELM_DRIVER_RUN_H_

#include <memory>
#include <string>
#include <vector>

#include "driver/batch_input.h"
#include "driver/options.h"
#include "driver/result_files.h"
#include "driver/run_state.h"
#include "language/language.h"
#include "network/model.h"
#include "results/statistics_collector.h"

namespace velm {

struct Run {
  // The name the program was invoked by, and all arguments including it.
  std::string programName;
  std::vector<std::string> arguments;
  Options options;
  RunState state;
  // The directory of the language in use, found by the language search.
  std::string languageDirectory;
  // The objects of a simulation run, created in start-up order; any of them
  // may be absent when start-up ended early.
  std::unique_ptr<StatisticsCollector> statistics;
  std::unique_ptr<Language> language;
  std::unique_ptr<Model> model;
  std::string fileStem;
  ResultFiles files;
  std::unique_ptr<BatchInput> batchInput;
  // What the run is doing, for a report of running out of memory.
  std::string activity = "reading the command line";
};

}  // namespace velm

#endif  // VELM_DRIVER_RUN_H_
