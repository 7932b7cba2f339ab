// Model::makeWorker: a worker starts at rest with its prototype's parameters,
// runs a batch exactly as the prototype does, runs on its own thread beside
// other workers and the prototype, outlives the prototype, and shares what
// was built from the language instead of copying it.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/activation_bits.h"
#include "tests/support/language_copy.h"
#include "tests/support/tiny_network.h"

namespace {
// Bytes allocated by the process while `counting` is set.
std::atomic<bool> counting{false};
std::atomic<long> allocatedBytes{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting) allocatedBytes += static_cast<long>(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Not inlined: GCC would otherwise see free() take what operator new gave.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velm {
namespace {

using testing::activationBits;
using testing::LanguageCopy;
using testing::TinyNetwork;

// Noise everywhere and a few changed parameters, so that a worker that
// missed a value or a draw would differ.
void makeNoisy(Model& m) {
  testing::switchOnNoise(m, 0.03f);
  m.setParameter("ActivationRate", 0.25f);
  m.setParameter("OrthlexDecayTrigger", 0.5f);
  m.setParameter("OrthlexDecay", 0.02f);
}

// What a run leaves after every cycle: the activations and the texts.
struct Trace {
  std::vector<std::vector<uint32_t>> states;
  std::string texts;
  bool operator==(const Trace&) const = default;
};

// A batch as the driver runs it: reset, semantic target, stimulus, cycles
// until named or 60; one stimulus follows its predecessor without a reset,
// and a decay cycle comes between two.
Trace runBatch(Model& m) {
  Trace trace;
  const char* stimuli[] = {"cat", "bass", "east", "tax", "sees", "bat"};
  int n = 0;
  for (const char* stimulus : stimuli) {
    if (n != 2) m.reset();
    m.setSemanticTarget(n % 3 == 0 ? 0 : -1);
    m.setStimulus(stimulus);
    do {
      m.runCycle();
      trace.states.push_back(activationBits(m));
    } while (!m.isNamed() && m.cycleCount() < 60);
    if (n == 4) m.runDecayCycle();
    trace.texts += m.outputPronunciation() + "|" + m.gpcRoute().trace() + "|" +
                   std::to_string(m.cycleCount()) + "\n";
    ++n;
  }
  return trace;
}

std::vector<uint32_t> parameterBits(const Model& m) {
  std::vector<uint32_t> bits;
  for (int n = 0; n < kNumParameters; ++n)
    bits.push_back(std::bit_cast<uint32_t>(m.parameterValue(n)));
  return bits;
}

TEST(WorkerTest, StartsAtRestWithThePrototypesParametersAndSizes) {
  // Separate homophones and positions other than the language's.
  TinyNetwork network(testing::tinyLanguageDirectory(), true, 7, 6);
  Model& prototype = network.model;
  makeNoisy(prototype);
  runBatch(prototype);
  ASSERT_GT(prototype.orthographicLexicon().totalActivation(), 0.0f);

  std::unique_ptr<Model> worker = prototype.makeWorker();
  EXPECT_EQ(parameterBits(*worker), parameterBits(prototype));
  EXPECT_TRUE(worker->separateHomophones());
  EXPECT_EQ(worker->skippedEntries(), prototype.skippedEntries());
  EXPECT_EQ(worker->featureLayer().positions(), 7);
  EXPECT_EQ(worker->letterLayer().positions(), 7);
  EXPECT_EQ(worker->phonemeLayer().positions(), 6);
  EXPECT_EQ(worker->phonologicalLexicon().count(), prototype.phonologicalLexicon().count());
  EXPECT_EQ(&worker->language(), &prototype.language());

  prototype.reset();
  EXPECT_EQ(activationBits(*worker), activationBits(prototype));
  EXPECT_EQ(worker->stimulus(), "");
  EXPECT_EQ(worker->outputPronunciation(), "");
  EXPECT_EQ(worker->cycleCount(), 0);
  EXPECT_EQ(worker->semanticTarget(), -1);
  EXPECT_FALSE(worker->gpcStarted());

  // The parameters are the worker's own from then on.
  worker->setParameter("ActivationRate", 0.4f);
  EXPECT_EQ(prototype.parameterValue("ActivationRate"), 0.25f);
}

TEST(WorkerTest, RunsABatchBitForBitAsThePrototype) {
  TinyNetwork network;
  Model& prototype = network.model;
  makeNoisy(prototype);
  prototype.seedNoise(42);
  // The worker's stream starts from the prototype's seed.
  std::unique_ptr<Model> worker = prototype.makeWorker();
  const Trace expected = runBatch(prototype);
  ASSERT_GT(expected.states.size(), 100u);
  EXPECT_EQ(runBatch(*worker), expected);

  // Seeded alike later, they draw alike again.
  prototype.seedNoise(7);
  worker->seedNoise(7);
  const Trace again = runBatch(prototype);
  EXPECT_NE(again, expected);
  EXPECT_EQ(runBatch(*worker), again);
}

// Two workers and the prototype, each on a thread of its own at once, give
// what each gives alone. Run under the sanitizers too.
TEST(WorkerTest, WorkersOnThreadsGiveWhatEachGivesAlone) {
  TinyNetwork network;
  Model& prototype = network.model;
  makeNoisy(prototype);
  constexpr uint32_t kSeeds[] = {11, 12, 13};
  auto alone = [&prototype](uint32_t seed) {
    std::unique_ptr<Model> m = prototype.makeWorker();
    m->seedNoise(seed);
    return runBatch(*m);
  };
  const Trace expected[] = {alone(kSeeds[0]), alone(kSeeds[1]), alone(kSeeds[2])};
  ASSERT_NE(expected[0], expected[1]);

  std::unique_ptr<Model> workers[] = {prototype.makeWorker(), prototype.makeWorker()};
  Trace traces[3];
  for (int i = 0; i < 2; ++i) workers[i]->seedNoise(kSeeds[i]);
  prototype.seedNoise(kSeeds[2]);
  std::thread first([&] { traces[0] = runBatch(*workers[0]); });
  std::thread second([&] { traces[1] = runBatch(*workers[1]); });
  traces[2] = runBatch(prototype);
  first.join();
  second.join();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(traces[i], expected[i]) << "model " << i;
}

TEST(WorkerTest, OutlivesItsPrototype) {
  TinyNetwork network;
  makeNoisy(network.model);
  std::unique_ptr<Model> prototype = network.model.makeWorker();
  std::unique_ptr<Model> witness = prototype->makeWorker();
  std::unique_ptr<Model> worker = prototype->makeWorker();
  prototype.reset();
  EXPECT_EQ(runBatch(*worker), runBatch(*witness));
}

TEST(WorkerTest, SharesTheStructureBuiltFromTheLanguage) {
  TinyNetwork network;
  Model& prototype = network.model;
  std::unique_ptr<Model> worker = prototype.makeWorker();
  std::unique_ptr<Model> workerOfWorker = worker->makeWorker();
  EXPECT_TRUE(worker->sharesStructureWith(prototype));
  EXPECT_TRUE(workerOfWorker->sharesStructureWith(prototype));
  // The same arrays, not equal copies.
  for (const Model* m : {worker.get(), workerOfWorker.get()}) {
    EXPECT_EQ(m->orthographicLexicon().codeRow(3), prototype.orthographicLexicon().codeRow(3));
    EXPECT_EQ(&m->phonologicalLexicon().spelling(2), &prototype.phonologicalLexicon().spelling(2));
    EXPECT_EQ(m->gpcRoute().rules().get(), prototype.gpcRoute().rules().get());
  }
  // A Model built anew from the same language has structure of its own.
  Language language(testing::tinyLanguageDirectory());
  Model other(language, false, 0, 0);
  EXPECT_FALSE(other.sharesStructureWith(prototype));
}

// A language whose structure alone grows (many more GPC rules and semantic
// links, the same units and entries) makes a prototype that allocates more
// but a worker that allocates not one byte more: the worker copies neither.
TEST(WorkerTest, AllocatesOnlyItsStateNotTheRulesOrLinks) {
  LanguageCopy larger;
  std::string rules = "A single a a - 1.0\n";
  std::string allRules;
  for (int i = 0; i < 300; ++i) allRules += rules;
  larger.write("gpcrules", allRules + "A single b b - 1.0\nA single c k - 1.0\n"
                                      "A single e E - 1.0\nA single s s - 1.0\n"
                                      "A single t t - 1.0\n");
  const char* units[] = {"cat-kat",  "bat-bat",  "tab-tab",    "sea-si",      "see-si",
                         "bass-bas", "bass-bEs", "east-ist", "beast-bist", "assesses-asEsEz"};
  std::string links;
  for (const char* from : units) {
    for (const char* to : units) {
      if (std::string(from) != to) links += std::string(from) + " " + to + " 0.1\n";
    }
  }
  larger.write("semantics", links);

  struct Allocation {
    long prototype;
    long worker;
  };
  auto allocation = [](const std::string& directory) {
    Language language(directory);
    allocatedBytes = 0;
    counting = true;
    Model prototype(language, false, 0, 0);
    const long prototypeBytes = allocatedBytes.exchange(0);
    std::unique_ptr<Model> worker = prototype.makeWorker();
    counting = false;
    EXPECT_EQ(language.semanticUnitCount(), 10);
    return Allocation{prototypeBytes, allocatedBytes.load()};
  };
  const Allocation tiny = allocation(testing::tinyLanguageDirectory());
  const Allocation grown = allocation(larger.path());
  EXPECT_GT(grown.prototype, tiny.prototype + 300 * 100);
  EXPECT_GT(tiny.worker, 0);
  EXPECT_EQ(grown.worker, tiny.worker);
}

}  // namespace
}  // namespace velm
