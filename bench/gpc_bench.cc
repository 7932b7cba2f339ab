// Speed of the GPC route: translateString over the words of a vocabulary, and
// the per-cycle translation the network runs (reset, letters with
// activations, translate, output rules).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/data_line.h"
#include "common/fields.h"
#include "common/files.h"
#include "gpc/gpc_route.h"
#include "language/language.h"

namespace velm {
namespace {

struct Setup {
  std::unique_ptr<Language> language;
  std::unique_ptr<GPCRoute> route;
  std::vector<std::string> words;
};

// The language of `directory` with its rules and the adapted spellings of
// its vocabulary; empty when the directory has no gpcrules.
Setup load(const std::string& directory) {
  Setup setup;
  if (!fileExists(directory + "/gpcrules")) return setup;
  setup.language = std::make_unique<Language>(directory);
  setup.route = std::make_unique<GPCRoute>(*setup.language, directory);
  std::ifstream in(directory + "/vocabulary");
  std::string line;
  while (readDataLine(in, line, "#")) {
    std::vector<std::string> fields = splitFields(line);
    if (!fields.empty()) setup.words.push_back(setup.language->adapt(fields[0]));
  }
  return setup;
}

void translateWords(benchmark::State& state, const std::string& directory) {
  Setup setup = load(directory);
  if (!setup.route || setup.words.empty()) {
    state.SkipWithError("no gpcrules or vocabulary");
    return;
  }
  for (auto _ : state) {
    for (const std::string& word : setup.words) {
      setup.route->translateString(word);
      benchmark::DoNotOptimize(setup.route->outputTotal());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(setup.words.size()));
}

// One cycle's route step for each word: letters with activations, complete.
void translateCycles(benchmark::State& state, const std::string& directory) {
  Setup setup = load(directory);
  if (!setup.route || setup.words.empty()) {
    state.SkipWithError("no gpcrules or vocabulary");
    return;
  }
  GPCRoute& route = *setup.route;
  for (auto _ : state) {
    for (const std::string& word : setup.words) {
      route.reset();
      for (char letter : word) route.addLetter(letter, 0.5f);
      route.addLetter('+', 0.9f);
      route.setComplete();
      route.translate();
      route.applyOutputRules();
      benchmark::DoNotOptimize(route.outputTotal());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(setup.words.size()));
}

BENCHMARK_CAPTURE(translateWords, tiny, std::string(TEST_DATA_DIR "/tiny"));
BENCHMARK_CAPTURE(translateCycles, tiny, std::string(TEST_DATA_DIR "/tiny"));
BENCHMARK_CAPTURE(translateWords, english,
                  std::string(SOURCE_DIR "/Languages/english-sem-1.1.7.1"));
BENCHMARK_CAPTURE(translateCycles, english,
                  std::string(SOURCE_DIR "/Languages/english-sem-1.1.7.1"));

}  // namespace
}  // namespace velm
