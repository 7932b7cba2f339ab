// Fuzzes batch input through runBatch on a network of the tiny language,
// with the result files of a run (parameters, RT, activation and statistics
// files) made as start-up makes them, in a directory of the sandbox that is
// removed after every input. Every input starts from the
// same state: default parameters, a reset network, a fresh run state.
//
// Left out, as they are not faults of the reader: numbers of three or more
// digits (a stimulus or decay line may rightly ask for millions of cycles,
// and a few hundred lines of 999 cycles each would pass the time limit), and
// the imageability scale, which with an unrated word ends the process on
// purpose.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "common/error.h"
#include "driver/batch_interpreter.h"
#include "driver/batch_session.h"
#include "driver/options.h"
#include "driver/run_state.h"
#include "fuzz/sandbox.h"
#include "driver/result_files.h"
#include "language/language.h"
#include "network/model.h"
#include "results/statistics_collector.h"

namespace {

constexpr int kMaxCycles = 60;
constexpr uint32_t kSeed = 1;
constexpr const char* kResultDirectory = "results";

struct TinyNetwork {
  TinyNetwork() : language(TINY_LANGUAGE_DIR), model(language, false, 0, 0) {}
  velm::Language language;
  velm::Model model;
};

bool isRunnable(std::string_view text) {
  int digits = 0;
  for (char c : text) {
    digits = std::isdigit(static_cast<unsigned char>(c)) ? digits + 1 : 0;
    if (digits >= 3) return false;
  }
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("imag") == std::string::npos;
}

velm::Options batchOptions() {
  velm::Options options;
  options.runMode = velm::RunMode::Batch;
  options.input = "fuzzed.batch";
  options.defaultMaxCycles = kMaxCycles;
  options.saveActivations = true;
  options.resultDirectory = kResultDirectory;
  return options;
}

void runOnce(TinyNetwork& network, std::string_view text) {
  static const velm::Options options = batchOptions();
  velm::RunState state;
  network.model.loadDefaultParameters();
  network.model.reset();
  velm::StatisticsCollector statistics;
  velm::ResultFiles files =
      velm::createResultFiles(options, "fuzzed", network.model, kSeed, statistics);
  velm::BatchSession session{options,    state, network.model, files.rtWriter.get(),
                             files.activationWriter.get(), statistics};
  std::istringstream input{std::string(text)};
  velm::runBatch(input, session);
  statistics.writeOverall(false);
  statistics.close();
  files.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const velm::fuzz::Sandbox& sandbox = velm::fuzz::Sandbox::instance();
  static TinyNetwork network;
  std::string_view text = velm::fuzz::asText(data, size);
  if (!isRunnable(text)) return -1;
  try {
    runOnce(network, text);
  } catch (const velm::Error&) {
    // Stimulus lines with faults end the run with an error.
  }
  std::filesystem::remove_all(sandbox.path() + "/" + kResultDirectory);
  return 0;
}
