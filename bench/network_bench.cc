// One processing cycle of the shipped English network, as a batch runs it:
// 500 vocabulary words (every few entries of the orthographic lexicon), each
// run until it is named or reaches 250 cycles, with a reset after each. The
// change of word is left out of the timing (manual time). The optimised cycle is timed
// beside the term-by-term transcription of its equations on an identical
// network, and again with noise on every layer.
//
// For instructions per cycle count a batch under callgrind, which does not
// depend on the machine's load, e.g.
//   valgrind --tool=callgrind --toggle-collect='velm::Model::runCycle()'
//     build/velm -q --nofiles -b words.txt
// and divide the instructions by the cycles of the screen lines (the third
// field).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "language/language.h"
#include "network/gaussian_noise.h"
#include "network/model.h"
#include "network/reference_cycle.h"
#include "tests/support/activation_bits.h"

namespace velm {
namespace {

constexpr int kWords = 500;
constexpr int kCycleLimit = 250;
const char* const kNoiseParameters[] = {"LetterNoise",  "OrthlexNoise", "PhonlexNoise",
                                        "PhonemeNoise", "GPCNoise",     "SemanticsNoise"};

Language& english() {
  static Language language(std::string(SOURCE_DIR) + "/Languages/english-sem-1.1.7.1");
  return language;
}

// A Model of the English language walking through the benchmark's words.
class WordBatch {
 public:
  explicit WordBatch(float noise = 0.0f) : model_(english(), false, 0, 0) {
    if (noise != 0.0f) {
      for (const char* name : kNoiseParameters) model_.setParameter(name, noise);
      model_.seedNoise(1);
    }
    const int count = model_.orthographicLexicon().count();
    for (int i = 0; i < kWords; ++i)
      words_.push_back(model_.orthographicLexicon().spelling(i * count / kWords));
    model_.setStimulus(words_[0]);
  }
  Model& model() { return model_; }
  // True when the current word is done: named or at the cycle limit.
  bool wordDone() const { return model_.isNamed() || model_.cycleCount() >= kCycleLimit; }
  void nextWord() {
    next_ = (next_ + 1) % kWords;
    model_.reset();
    model_.setStimulus(words_[next_]);
  }

 private:
  Model model_;
  std::vector<std::string> words_;
  int next_ = 0;
};

// Runs `cycle` once per iteration and times only that cycle (manual time),
// changing words between iterations.
template <typename Cycle>
void runBatch(benchmark::State& state, WordBatch& batch, Cycle cycle) {
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    cycle(batch.model());
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (batch.wordDone()) batch.nextWord();
  }
}

void BM_Cycle(benchmark::State& state) {
  WordBatch batch;
  runBatch(state, batch, [](Model& m) { m.runCycle(); });
}
BENCHMARK(BM_Cycle)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReferenceCycle(benchmark::State& state) {
  WordBatch batch;
  runBatch(state, batch, [](Model& m) { runReferenceCycle(m); });
}
BENCHMARK(BM_ReferenceCycle)->UseManualTime()->Unit(benchmark::kMicrosecond);


// Both cycles alternately on two identical batches, so that the ratio is
// taken under the same conditions.
void BM_ReferenceOverOptimised(benchmark::State& state) {
  WordBatch optimised;
  WordBatch reference;
  std::chrono::duration<double> optimisedTime{0};
  std::chrono::duration<double> referenceTime{0};
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    optimised.model().runCycle();
    auto middle = std::chrono::steady_clock::now();
    runReferenceCycle(reference.model());
    auto end = std::chrono::steady_clock::now();
    optimisedTime += middle - start;
    referenceTime += end - middle;
    if (optimised.wordDone() != reference.wordDone()) {
      state.SkipWithError("the optimised cycle and the transcription differ");
      break;
    }
    if (optimised.wordDone()) {
      if (testing::activationBits(optimised.model()) != testing::activationBits(reference.model()))
        state.SkipWithError("the optimised cycle and the transcription differ");
      optimised.nextWord();
      reference.nextWord();
    }
  }
  state.counters["ratio"] = referenceTime.count() / optimisedTime.count();
  state.counters["optimised_us"] = optimisedTime.count() * 1e6 / state.iterations();
  state.counters["reference_us"] = referenceTime.count() * 1e6 / state.iterations();
}
BENCHMARK(BM_ReferenceOverOptimised)->Unit(benchmark::kMicrosecond);

// The same cycles with noise of 0.02 on every layer and the GPC route, from
// seed 1: one gaussianNoise sample per unit and entry.
void BM_CycleWithNoise(benchmark::State& state) {
  WordBatch batch(0.02f);
  runBatch(state, batch, [](Model& m) { m.runCycle(); });
}
BENCHMARK(BM_CycleWithNoise)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The noise of one such cycle alone: addGaussianNoise on arrays the sizes of
// the English network's noisy layers, called as their updates call it (the
// letters and phonemes one position at a time).
void BM_NoiseOfACycle(benchmark::State& state) {
  WordBatch batch;
  const Model& m = batch.model();
  std::vector<int> calls;
  for (const PositionalLayer* layer : {&m.letterLayer(), &m.phonemeLayer()})
    calls.insert(calls.end(), layer->positions(), layer->units());
  calls.push_back(m.orthographicLexicon().count());
  calls.push_back(m.phonologicalLexicon().count());
  if (m.semanticLayer() != nullptr) calls.push_back(m.semanticLayer()->units());
  int samples = 0;
  for (int n : calls) samples += n;
  std::vector<float> net(samples, 0.0f);
  RandomStream random(1);
  for (auto _ : state) {
    float* at = net.data();
    for (int n : calls) {
      addGaussianNoise(random, 0.02f, at, at, n);
      at += n;
    }
    benchmark::DoNotOptimize(net.data());
  }
  state.counters["samples"] = samples;
}
BENCHMARK(BM_NoiseOfACycle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velm
