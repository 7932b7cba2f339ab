// RandomStream and the Model's own noise stream: a stream gives the numbers
// of the C library's `random` after `srandom`, Models seeded alike draw
// alike, and one Model's seeding or drawing never reaches another's.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "network/gaussian_noise.h"
#include "network/random_stream.h"
#include "tests/support/activation_bits.h"
#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::activationBits;
using testing::TinyNetwork;

const VectorPath kPaths[] = {VectorPath::Generic, VectorPath::Avx2};

// On every vector path, over several computed blocks.
TEST(RandomStreamTest, GivesTheNumbersOfRandomAfterSrandom) {
  for (VectorPath path : kPaths) {
    if (!vectorPathAvailable(path)) continue;
    // 0 is srandom's alias of 1; the others reach the ends of the seed range.
    for (uint32_t seed : {0u, 1u, 2u, 12345u, 2147483648u, 4294967295u}) {
      srandom(seed);
      RandomStream stream(seed, path);
      for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(stream.next(), random()) << vectorPathName(path) << " " << seed << " draw " << i;
      // Restarting gives the same numbers again.
      srandom(seed);
      stream.seed(seed);
      for (int i = 0; i < 100; ++i)
        ASSERT_EQ(stream.next(), random()) << vectorPathName(path) << " " << seed << " again " << i;
    }
  }
}

// After `offset` draws, a peek of `count` words on `path` shows the numbers
// of next() on the generic path, and skipping `skipped` of them leaves the
// stream where as many next() calls leave it.
void checkPeek(VectorPath path, int offset, int count, int skipped) {
  SCOPED_TRACE(::testing::Message() << vectorPathName(path) << " offset " << offset << " count "
                                    << count << " skipped " << skipped);
  RandomStream one(7, VectorPath::Generic);
  RandomStream peeking(7, path);
  for (int i = 0; i < offset; ++i) ASSERT_EQ(one.next(), peeking.next());
  const uint32_t* words = peeking.peek(count);
  const std::vector<uint32_t> shown(words, words + count);
  peeking.skip(skipped);
  for (int i = 0; i < count; ++i) {
    const int32_t expected = one.next();
    ASSERT_EQ(RandomStream::numberOf(shown[i]), expected) << i;
    if (i >= skipped) {
      ASSERT_EQ(peeking.next(), expected) << i;
    }
  }
  for (int i = 0; i < 2 * RandomStream::kMaxPeek + 40; ++i) ASSERT_EQ(peeking.next(), one.next());
}

// Peeks of every size, on every vector path, from every position of the
// state's ring and around the ends of the computed block.
TEST(RandomStreamTest, PeeksShowTheNumbersOfNext) {
  std::vector<int> offsets;
  for (int offset = 0; offset < 62; ++offset) offsets.push_back(offset);
  for (int offset = RandomStream::kMaxPeek - 40; offset < RandomStream::kMaxPeek + 40; ++offset)
    offsets.push_back(offset);
  for (VectorPath path : kPaths) {
    if (!vectorPathAvailable(path)) continue;
    for (int offset : offsets) {
      for (int count : {0, 1, 2, 3, 4, 30, 31, 32, 100, RandomStream::kMaxPeek}) {
        for (int skipped : {0, count / 2, count - 1, count}) {
          if (skipped >= 0) checkPeek(path, offset, count, skipped);
          if (::testing::Test::HasFatalFailure()) return;
        }
      }
    }
  }
}

TEST(RandomStreamTest, NewStreamIsRandomBeforeAnySrandom) {
  RandomStream fresh;
  RandomStream one(1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(fresh.next(), one.next());
}

// The chunked noise of a whole array, on every vector path, gives the
// samples of gaussianNoise called once per element, in order, and leaves the
// stream where they leave it; lengths around the chunk size, in-place use
// and every position of the stream's ring and computed block included.
TEST(GaussianNoiseTest, ArrayNoiseDrawsWhatOneSampleAtATimeDraws) {
  for (VectorPath path : kPaths) {
    if (!vectorPathAvailable(path)) continue;
    for (int n : {0, 1, 7, 27, 255, 256, 257, 513, 6847}) {
      for (int offset : {0, 1, 2, 30, 500, 1023, 1024}) {
        for (float sd : {0.02f, 1.0f, 0.0f}) {
          RandomStream one(42, VectorPath::Generic);
          RandomStream array(42, path);
          for (int i = 0; i < offset; ++i) ASSERT_EQ(one.next(), array.next());
          std::vector<float> in(n);
          for (int i = 0; i < n; ++i) in[i] = 0.001f * static_cast<float>(i % 97) - 0.03f;
          std::vector<float> expected(n);
          for (int i = 0; i < n; ++i) expected[i] = in[i] + gaussianNoise(one, sd);
          std::vector<float> out(n);
          addGaussianNoiseOn(path, array, sd, in.data(), out.data(), n);
          for (int i = 0; i < n; ++i) {
            ASSERT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(expected[i]))
                << vectorPathName(path) << " " << n << " " << offset << " " << sd << " " << i;
          }
          ASSERT_EQ(one.next(), array.next()) << vectorPathName(path) << " " << n << " " << offset;
          RandomStream again(42, path);
          for (int i = 0; i < offset; ++i) again.next();
          addGaussianNoiseOn(path, again, sd, in.data(), in.data(), n);
          ASSERT_EQ(in, out) << vectorPathName(path) << " " << n << " " << offset;
        }
      }
    }
  }
}

// The state after each of `cycles` cycles of "cat".
std::vector<std::vector<uint32_t>> trace(Model& m, int cycles) {
  std::vector<std::vector<uint32_t>> states;
  m.setStimulus("cat");
  for (int i = 0; i < cycles; ++i) {
    m.runCycle();
    states.push_back(activationBits(m));
  }
  return states;
}

class ModelNoiseTest : public ::testing::Test {
 protected:
  ModelNoiseTest() {
    for (Model* m : {&a_.model, &b_.model}) testing::switchOnNoise(*m, 0.05f);
  }
  TinyNetwork a_;
  TinyNetwork b_;
};

TEST_F(ModelNoiseTest, ModelsSeededAlikeDrawAlike) {
  a_.model.seedNoise(77);
  b_.model.seedNoise(77);
  const auto first = trace(a_.model, 40);
  EXPECT_EQ(trace(b_.model, 40), first);
  // Another seed moves the network otherwise, so the draws do reach it.
  a_.model.reset();
  a_.model.seedNoise(78);
  EXPECT_NE(trace(a_.model, 40), first);
  // Reseeding restarts the stream.
  a_.model.reset();
  a_.model.seedNoise(77);
  EXPECT_EQ(trace(a_.model, 40), first);
}

// Two Models cycled in turn, each seeded in between, give what each gives
// alone: neither the other's draws nor its seeding reach a Model's stream.
TEST_F(ModelNoiseTest, InterleavedModelsGiveWhatEachGivesAlone) {
  a_.model.seedNoise(5);
  const auto aloneA = trace(a_.model, 40);
  b_.model.seedNoise(6);
  const auto aloneB = trace(b_.model, 40);
  a_.model.reset();
  b_.model.reset();

  a_.model.seedNoise(5);
  b_.model.seedNoise(6);
  a_.model.setStimulus("cat");
  b_.model.setStimulus("cat");
  for (int i = 0; i < 40; ++i) {
    a_.model.runCycle();
    // Seeding or drawing from the C library's generator reaches no Model.
    srandom(static_cast<unsigned>(i));
    random();
    b_.model.runCycle();
    ASSERT_EQ(activationBits(a_.model), aloneA[i]) << "cycle " << i + 1;
    if (i < 20) {
      ASSERT_EQ(activationBits(b_.model), aloneB[i]) << "cycle " << i + 1;
    }
    // From here on b draws another stream; a must not notice.
    if (i == 19) b_.model.seedNoise(99);
  }
  EXPECT_NE(activationBits(b_.model), aloneB.back());
}

}  // namespace
}  // namespace velm
