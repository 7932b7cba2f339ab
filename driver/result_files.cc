#include "driver/result_files.h"

#include <cstdio>

#include "driver/options.h"
#include "driver/output_files.h"
#include "driver/parameters_file.h"
#include "language/language_block.h"
#include "results/statistics_collector.h"

namespace velm {

void ResultFiles::close() {
  if (rtWriter) rtWriter->close();
  if (activationWriter) activationWriter->close();
}

ResultFiles createResultFiles(const Options& options, const std::string& stem,
                              const Model& model, RunSeed randomSeed,
                              StatisticsCollector& statistics) {
  ResultFiles files;
  if (options.noFiles) return files;
  files.directory = createOutputDirectory(options.resultDirectory, stem);
  std::printf("Output directory: %s\n", files.directory.c_str());
  std::string prefix = files.directory + "/";

  writeParametersFile(model, randomSeed, prefix + "parameters");

  bool batch = options.runMode == RunMode::Batch;
  std::string label = options.input == "--" ? "stdin" : stem;
  std::string block = languageBlock(model, "; ");
  files.rtWriter = std::make_unique<RTWriter>(prefix + stem, options.rtExtension, randomSeed,
                                              block, batch, label);

  if (options.saveActivations) {
    files.activationWriter = std::make_unique<ActivationWriter>(
        prefix, options.activationExtension, options.minReportedActivation, randomSeed);
  }
  if (batch || !options.steppingRecords.empty()) {
    statistics.openFile(prefix + stem, randomSeed, block);
  }
  return files;
}

}  // namespace velm
