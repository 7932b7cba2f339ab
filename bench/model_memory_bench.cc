// Memory of the English network: what the Language, the prototype Model and
// each worker (Model::makeWorker) add to the process, as heap bytes in use
// (mallinfo2) and as resident memory (VmRSS of /proc/self/status), so that
// the peak of a run with N workers can be predicted: the process before the
// Language, plus the Language, plus the prototype, plus N times a worker.
//
// Each figure is taken once, on a fresh object, in a single iteration; the
// workers run one stimulus first, so that every page they own has been
// touched as in a run.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "language/language.h"
#include "network/model.h"

namespace velm {
namespace {

constexpr int kWorkers = 8;

// Resident memory of the process in bytes.
double residentBytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0.0;
  char line[256];
  double kilobytes = 0.0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kilobytes = std::strtod(line + 6, nullptr);
  }
  std::fclose(status);
  return kilobytes * 1024.0;
}

double heapBytes() { return static_cast<double>(mallinfo2().uordblks); }

struct Usage {
  double heap = heapBytes();
  double resident = residentBytes();
};

void runOneStimulus(Model& model) {
  model.setStimulus("cat");
  for (int i = 0; i < 100; ++i) model.runCycle();
  model.reset();
}

void BM_EnglishModelMemory(benchmark::State& state) {
  const std::string directory = std::string(SOURCE_DIR) + "/Languages/english-sem-1.1.7.1";
  for (auto _ : state) {
    Usage start;
    auto language = std::make_unique<Language>(directory);
    Usage withLanguage;
    auto prototype = std::make_unique<Model>(*language, false, 0, 0);
    runOneStimulus(*prototype);
    // The prototype's figure includes the semantic units and links it loads
    // into the Language.
    Usage withPrototype;
    std::vector<std::unique_ptr<Model>> workers;
    for (int i = 0; i < kWorkers; ++i) {
      workers.push_back(prototype->makeWorker());
      runOneStimulus(*workers.back());
    }
    Usage withWorkers;
    state.counters["language_heap_MB"] = (withLanguage.heap - start.heap) / 1e6;
    state.counters["prototype_heap_MB"] = (withPrototype.heap - withLanguage.heap) / 1e6;
    state.counters["language_and_prototype_rss_MB"] =
        (withPrototype.resident - start.resident) / 1e6;
    state.counters["worker_heap_MB"] = (withWorkers.heap - withPrototype.heap) / kWorkers / 1e6;
    state.counters["worker_rss_MB"] =
        (withWorkers.resident - withPrototype.resident) / kWorkers / 1e6;
    state.counters["process_before_MB"] = start.resident / 1e6;
  }
}
BENCHMARK(BM_EnglishModelMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velm
