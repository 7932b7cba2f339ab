// Once its buffers have grown, a GPCRoute translation allocates nothing: the
// network runs one per cycle. This program counts every operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "gpc/gpc_route.h"
#include "gpc/rule_file.h"
#include "language/language.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// GCC takes free() in these replacements for a mismatch with new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velm {
namespace {

float quietNoise(float) { return 0.0f; }

TEST(GPCRouteAllocation, RepeatedTranslationsAllocateNothing) {
  const Language language(TEST_DATA_DIR "/tiny");
  GPCRoute route(language, TEST_DATA_DIR "/tiny");
  // Body rule, inner-slot-free multi-letter rules, an output rule that fires.
  const std::string words[] = {"beast", "teas", "assesses", "tax"};
  auto translateAll = [&] {
    for (const std::string& word : words) {
      route.reset();
      for (char letter : word) route.addLetter(letter, 0.5f);
      route.addLetter('+', 0.5f);
      route.setComplete();
      route.translate();
      route.applyOutputRules();
      route.addNoise(true, 0.1f, quietNoise);
    }
  };
  translateAll();
  long before = allocations.load();
  for (int i = 0; i < 10; ++i) translateAll();
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(route.trace(), "tax+ (A)t->t (A)a->a (A)x->ks") << "the last word was translated";
}

}  // namespace
}  // namespace velm
