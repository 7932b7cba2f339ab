// One processing cycle at a realistic size: 8,000 orthographic and 7,000
// phonological entries on 8 letter and 8 phoneme positions, 5,000 semantic
// units with 20,000 lateral links. The language is generated into a
// temporary directory. The optimised cycle is timed beside the term-by-term
// transcription of its equations on an identical network.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "language/language.h"
#include "network/model.h"
#include "network/reference_cycle.h"

namespace velm {
namespace {

constexpr int kOrthographicEntries = 8000;
constexpr int kPhonologicalEntries = 7000;
constexpr int kSemanticUnits = 5000;
constexpr int kLinks = 20000;
constexpr int kPositions = 8;
constexpr int kFeatures = 14;
const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";
const std::string kPhonemes = "abdefghijklmnoprstuvwzABCDEFGHIJKLMNOPQR";

std::string randomText(std::mt19937& rng, const std::string& alphabet, int minLength,
                       int maxLength) {
  std::uniform_int_distribution<int> length(minLength, maxLength);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string text(length(rng), ' ');
  for (char& c : text) c = alphabet[pick(rng)];
  return text;
}

// Distinct random texts; sorting them by length first is not needed.
std::vector<std::string> distinctTexts(std::mt19937& rng, int count, const std::string& alphabet,
                                       int minLength, int maxLength) {
  std::set<std::string> seen;
  std::vector<std::string> texts;
  while (static_cast<int>(texts.size()) < count) {
    std::string text = randomText(rng, alphabet, minLength, maxLength);
    if (seen.insert(text).second) texts.push_back(text);
  }
  return texts;
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

// Writes the generated language into `directory`.
void generateLanguage(const std::string& directory) {
  std::mt19937 rng(12345);
  writeFile(directory + "/properties",
            "name=Bench\ndefaultnumorthanalysisunits=8\ndefaultnumphonemeunits=8\n");
  std::ifstream defaults(std::string(TEST_DATA_DIR) + "/tiny/default.parameters");
  writeFile(directory + "/default.parameters",
            std::string(std::istreambuf_iterator<char>(defaults), {}));

  std::string letters;
  std::set<std::string> vectors;
  for (char c : kLetters) {
    std::string features;
    do {
      features.clear();
      for (int k = 0; k < kFeatures; ++k) features += rng() % 2 ? " 1" : " 0";
    } while (!vectors.insert(features).second);
    letters += std::string(1, c) + (std::string("aeiou").find(c) != std::string::npos ? " V" : " C") +
               " L" + features + "\n";
  }
  writeFile(directory + "/letters", letters);
  std::string phonemes;
  for (char c : kPhonemes) phonemes += std::string(1, c) + (c < 'f' ? " V\n" : " C\n");
  writeFile(directory + "/phonemes", phonemes);

  std::string rules;
  for (size_t i = 0; i < kLetters.size(); ++i)
    rules += std::string("A single ") + kLetters[i] + " " + kPhonemes[i % kPhonemes.size()] +
             " - 1.0\n";
  writeFile(directory + "/gpcrules", rules);

  std::vector<std::string> spellings =
      distinctTexts(rng, kOrthographicEntries, kLetters, 3, kPositions);
  std::vector<std::string> pronunciations =
      distinctTexts(rng, kPhonologicalEntries, kPhonemes, 2, kPositions - 1);
  std::uniform_int_distribution<int> frequency(1, 10000);
  std::uniform_int_distribution<int> imageability(100, 700);
  std::string vocabulary;
  std::vector<std::string> unitNames;
  for (int i = 0; i < kOrthographicEntries; ++i) {
    // The last 1,000 spellings are homophones of the first 1,000.
    const std::string& pronunciation = pronunciations[i % kPhonologicalEntries];
    const bool semantic = i < kSemanticUnits;
    vocabulary += spellings[i] + " " + pronunciation + (semantic ? " OSP " : " OP ") +
                  std::to_string(frequency(rng)) + " " + std::to_string(frequency(rng));
    if (semantic) {
      vocabulary += " " + std::to_string(imageability(rng));
      unitNames.push_back(spellings[i] + "-" + pronunciation);
    }
    vocabulary += "\n";
  }
  writeFile(directory + "/vocabulary", vocabulary);

  std::set<std::pair<int, int>> linked;
  std::uniform_int_distribution<int> unit(0, kSemanticUnits - 1);
  std::uniform_real_distribution<float> strength(-1.0f, 1.0f);
  std::string semantics;
  while (static_cast<int>(linked.size()) < kLinks) {
    int from = unit(rng);
    int to = unit(rng);
    if (from == to || !linked.insert({from, to}).second) continue;
    char value[32];
    std::snprintf(value, sizeof value, "%.3f", strength(rng));
    semantics += unitNames[from] + " " + unitNames[to] + " " + value + "\n";
  }
  writeFile(directory + "/semantics", semantics);
}

// The generated language and a Model on it, mid-way through a word.
class Network {
 public:
  explicit Network(const std::string& directory)
      : language_(directory), model_(language_, false, 0, 0) {
    model_.setParameter("GPCOnset", 5);
    model_.setStimulus(model_.orthographicLexicon().spelling(0));
    for (int i = 0; i < 30; ++i) model_.runCycle();
  }
  Model& model() { return model_; }

 private:
  Language language_;
  Model model_;
};

// The generated language, made once per process and removed at exit.
struct GeneratedLanguage {
  GeneratedLanguage() {
    char pattern[] = "/tmp/velm-bench-XXXXXX";
    path = mkdtemp(pattern);
    generateLanguage(path);
  }
  ~GeneratedLanguage() { std::filesystem::remove_all(path); }
  std::string path;
};

const std::string& languageDirectory() {
  static const GeneratedLanguage language;
  return language.path;
}

void setCounters(benchmark::State& state) {
  state.counters["per_orth_entry"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kOrthographicEntries,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Cycle(benchmark::State& state) {
  Network network(languageDirectory());
  for (auto _ : state) network.model().runCycle();
  setCounters(state);
}
BENCHMARK(BM_Cycle)->Unit(benchmark::kMicrosecond);

void BM_ReferenceCycle(benchmark::State& state) {
  Network network(languageDirectory());
  for (auto _ : state) runReferenceCycle(network.model());
  setCounters(state);
}
BENCHMARK(BM_ReferenceCycle)->Unit(benchmark::kMicrosecond);

// Every activation of the network, as bits.
std::vector<uint32_t> activationBits(const Model& m) {
  std::vector<uint32_t> bits;
  auto add = [&bits](float x) { bits.push_back(std::bit_cast<uint32_t>(x)); };
  for (const PositionalLayer* layer : {&m.letterLayer(), &m.phonemeLayer()}) {
    for (int p = 0; p < layer->positions(); ++p) {
      for (int u = 0; u < layer->units(); ++u) add(layer->activation(p, u));
    }
  }
  for (const Lexicon* lexicon : {&m.orthographicLexicon(), &m.phonologicalLexicon()}) {
    for (float a : lexicon->activations()) add(a);
  }
  for (float a : m.semanticLayer()->activations()) add(a);
  return bits;
}

// Both cycles alternately on two identical networks, so that the ratio is
// taken under the same conditions.
void BM_ReferenceOverOptimised(benchmark::State& state) {
  Network optimised(languageDirectory());
  Network reference(languageDirectory());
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
  }
  if (activationBits(optimised.model()) != activationBits(reference.model()))
    state.SkipWithError("the optimised cycle and the transcription differ");
  state.counters["ratio"] = referenceTime.count() / optimisedTime.count();
  state.counters["optimised_us"] = optimisedTime.count() * 1e6 / state.iterations();
  state.counters["reference_us"] = referenceTime.count() * 1e6 / state.iterations();
}
BENCHMARK(BM_ReferenceOverOptimised)->Unit(benchmark::kMicrosecond);

// The same cycle with every noise parameter on: one gaussianNoise sample per
// unit and entry.
void BM_CycleWithNoise(benchmark::State& state) {
  Network network(languageDirectory());
  for (const char* name :
       {"LetterNoise", "OrthlexNoise", "PhonlexNoise", "PhonemeNoise", "SemanticsNoise", "GPCNoise"})
    network.model().setParameter(name, 0.01f);
  for (auto _ : state) network.model().runCycle();
  setCounters(state);
}
BENCHMARK(BM_CycleWithNoise)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velm
