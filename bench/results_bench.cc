// Cost of the activation-level file: one processing cycle of the English
// network with its block written at the minimum 0.0001 (-a -m 0.0001),
// against the same cycle with no file, in one run; the writer alone on a
// fixed network state; and the six-decimal formatting against snprintf.
//
// The network restarts "cat" every kCyclesPerStimulus cycles so that every
// iteration runs a cycle of an ordinary stimulus; a new file is started then
// and the previous one removed, outside the timing. With the language's
// parameters few entries besides "cat" reach the minimum; the "spread"
// variant sets LetterOrthlexInhibition to 0, so that every word sharing a
// letter is activated and blocks grow to hundreds of lines.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/files.h"
#include "language/language.h"
#include "network/model.h"
#include "results/activation_writer.h"
#include "results/number_format.h"
#include "driver/output_files.h"

namespace {

namespace fs = std::filesystem;
using velm::ActivationWriter;
using velm::Language;
using velm::Model;

constexpr int kCyclesPerStimulus = 60;
constexpr float kMinimum = 0.0001f;
constexpr const char* kStimulus = "cat";

// A scratch directory for the files and, when the English rules have not
// been generated, a copy of the English language with an empty rule file
// (the route then writes no GPC lines; every other layer is the real one).
class Scratch {
 public:
  Scratch() {
    char name[] = "/tmp/velm-results-bench-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = name;
    std::string english = std::string(SOURCE_DIR) + "/Languages/english-sem-1.1.7.1";
    language_ = english;
    if (!velm::fileExists(english + "/gpcrules")) {
      language_ = path_ + "/english";
      fs::copy(english, language_);
      std::FILE* rules = std::fopen((language_ + "/gpcrules").c_str(), "w");
      if (rules != nullptr) std::fclose(rules);
    }
  }
  ~Scratch() { fs::remove_all(path_); }

  std::string directory() const { return path_ + "/"; }
  const std::string& language() const { return language_; }

 private:
  std::string path_;
  std::string language_;
};

struct Network {
  Scratch scratch;
  Language language{scratch.language()};
  Model model{language, false, 0, 0};
};

Network& network() {
  static Network n;
  return n;
}

void setSpread(Model& model, bool spread) {
  model.setParameter("LetterOrthlexInhibition",
                     spread ? 0.0f : model.languageDefault("LetterOrthlexInhibition"));
}

void restartStimulus(Model& model) {
  model.reset();
  model.setStimulus(kStimulus);
}

// One cycle per iteration; with files, its block is written too.
void BM_Cycle(benchmark::State& state) {
  bool withFile = state.range(0) != 0;
  Network& n = network();
  setSpread(n.model, state.range(1) != 0);
  ActivationWriter writer(kMinimum, 1, velm::activationFileCreator(n.scratch.directory(), ".acts"));
  int64_t cycle = 0;
  double bytes = 0;
  auto dropFile = [&bytes](const std::string& path) {
    if (path.empty()) return;
    bytes += static_cast<double>(fs::file_size(path));
    fs::remove(path);
  };
  for (auto _ : state) {
    if (cycle % kCyclesPerStimulus == 0) {
      state.PauseTiming();
      std::string previous = writer.path();
      if (withFile) writer.startFile(n.model, kStimulus);
      dropFile(previous);
      restartStimulus(n.model);
      state.ResumeTiming();
    }
    n.model.runCycle();
    if (withFile) writer.writeCycle(n.model);
    ++cycle;
  }
  if (withFile) {
    writer.close();
    dropFile(writer.path());
    // Headers included; they are a small share of a 60-cycle file.
    state.counters["bytes_per_cycle"] = bytes / static_cast<double>(cycle);
  }
}
BENCHMARK(BM_Cycle)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"files", "spread"})
    ->Unit(benchmark::kMicrosecond);

// The writer alone, on the state after 40 cycles of the stimulus.
void BM_WriteCycle(benchmark::State& state) {
  Network& n = network();
  setSpread(n.model, state.range(0) != 0);
  restartStimulus(n.model);
  for (int c = 0; c < 40; ++c) n.model.runCycle();
  ActivationWriter writer(kMinimum, 1, velm::activationFileCreator(n.scratch.directory(), ".acts"));
  writer.startFile(n.model, "written");
  int64_t blocks = 0;
  for (auto _ : state) {
    if (++blocks % 1000 == 0) {
      state.PauseTiming();
      std::string previous = writer.path();
      writer.startFile(n.model, "written");
      fs::remove(previous);
      state.ResumeTiming();
    }
    writer.writeCycle(n.model);
  }
  writer.close();
  fs::remove(writer.path());
}
BENCHMARK(BM_WriteCycle)->Arg(0)->Arg(1)->ArgName("spread")->Unit(benchmark::kMicrosecond);

std::vector<float> sampleActivations() {
  std::mt19937 generator(7);
  std::uniform_real_distribution<float> activation(-0.2f, 1.0f);
  std::vector<float> values(4096);
  for (float& v : values) v = activation(generator);
  return values;
}

void BM_FormatAppendFixed(benchmark::State& state) {
  std::vector<float> values = sampleActivations();
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (float v : values) velm::appendFixed(out, v);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatAppendFixed);

void BM_FormatSnprintf(benchmark::State& state) {
  std::vector<float> values = sampleActivations();
  std::string out;
  char text[64];
  for (auto _ : state) {
    out.clear();
    for (float v : values) {
      int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
      out.append(text, static_cast<size_t>(length));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatSnprintf);

}  // namespace
