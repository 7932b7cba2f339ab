/*
 * Builds the output side of a run in dependent steps. The directory comes first because every
 * later path starts with it, and the parameters file precedes the RT writer because the writer is
 * given the name that file ended up with. The two writers are handed back to the caller, while the
 * statistics file is opened inside the caller's own collector.
 */
#include "driver/result_files.h"

#include <cstdio>

#include "driver/options.h"
#include "driver/output_files.h"
#include "driver/parameters_file.h"
#include "language/language_block.h"
#include "results/statistics_collector.h"

namespace velm {

// Either writer may be null. The statistics file is not closed here, as it belongs to the
// collector.
void ResultFiles::close() {
  if (rtWriter) rtWriter->close();
  if (activationWriter) activationWriter->close();
}

ResultFiles createResultFiles(const Options& options, const std::string& stem,
                              const Model& model, RunSeed randomSeed,
                              StatisticsCollector& statistics, const std::string& command) {
  ResultFiles files;
  if (options.noFiles) return files;
  files.directory = createOutputDirectory(options.resultDirectory, stem);
  std::printf("Output directory: %s\n", files.directory.c_str());
  std::string prefix = files.directory + "/";

  // A reused --rdir keeps the parameters file of an earlier run with other
  // values; the RT file then names the file of its own.
  std::string parameters = writeRunParametersFile(model, randomSeed, files.directory,
                                                  {command, options.steppingRecords});
  // Stays empty when the file got its usual name, so the RT writer receives a name only for a case
  // such as "parameters-1".
  std::string namedParameters;
  if (parameters != "parameters") {
    std::printf("%s already holds a parameters file with other values: this run's are in %s\n",
                files.directory.c_str(), (prefix + parameters).c_str());
    namedParameters = parameters;
  }

  bool batch = options.runMode == RunMode::Batch;
  std::string label = options.input == "--" ? "stdin" : stem;
  std::string block = languageBlock(model, "; ");
  files.rtWriter = std::make_unique<RTWriter>(
      createResultFile("RT", prefix + stem, options.rtExtension, false), randomSeed, block, batch,
      label, namedParameters);

  if (options.saveActivations) {
    files.activationWriter = std::make_unique<ActivationWriter>(
        options.minReportedActivation, randomSeed,
        activationFileCreator(prefix, options.activationExtension));
  }
  // A run that is neither a batch nor stepped gets no statistics file.
  if (batch || !options.steppingRecords.empty()) {
    statistics.startFile(createResultFile("STATS", prefix + stem, ".stats", false), randomSeed,
                         block);
  }
  return files;
}

}  // namespace velm
