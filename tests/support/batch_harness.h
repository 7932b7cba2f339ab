// BatchHarness: the objects a batch or stepping run works on, built the way
// start-up builds them, over the tiny test language, with the result files in
// a temporary directory that is also the working directory (where the stop
// file is looked for) while a pass runs. Standard output of a pass is
// captured and returned.
#ifndef VELM_TESTS_SUPPORT_BATCH_HARNESS_H_
#define VELM_TESTS_SUPPORT_BATCH_HARNESS_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver/batch_session.h"
#include "driver/options.h"
#include "driver/run_state.h"
#include "results/activation_writer.h"
#include "results/rt_writer.h"
#include "results/statistics_collector.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tiny_network.h"

namespace velm::testing {

// Runs `action` with standard output going to a file; returns what it wrote.
std::string captureStandardOutput(const std::function<void()>& action);

class BatchHarness {
 public:
  // Options are the defaults in Batch mode; change them before openFiles.
  BatchHarness();
  ~BatchHarness();

  // Creates the RT writer, the activation writer (with `activations`) and
  // the statistics file in the temporary directory, with the stem "batch".
  void openFiles(bool activations = false);

  // One batch pass over `text`; returns the standard output.
  std::string runBatch(const std::string& text);
  // Runs `action` in the temporary directory with standard output captured.
  std::string run(const std::function<void()>& action);

  BatchSession session();

  // The RT file's lines after its header (the results and comments of the
  // run), the result lines alone, and the text of any file in the directory.
  std::vector<std::string> rtBody() const;
  std::vector<std::string> rtResults() const;
  std::string fileText(const std::string& name) const;
  // The names of the files of the temporary directory, sorted.
  std::vector<std::string> fileNames() const;

  TempDirectory directory;
  TinyNetwork network;
  Options options;
  RunState state;
  std::unique_ptr<RTWriter> rtWriter;
  std::unique_ptr<ActivationWriter> activationWriter;
  StatisticsCollector statistics;
};

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_BATCH_HARNESS_H_
