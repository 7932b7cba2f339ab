// RunSeed: the seed of a run's random draws and how they were drawn. Every
// result file records it, so that the run can be repeated.
#ifndef VELM_COMMON_RUN_SEED_H_
#define VELM_COMMON_RUN_SEED_H_

#include <cstdint>
#include <string>

namespace velm {

struct RunSeed {
  RunSeed() = default;
  // A run whose draws all come from one stream seeded with `value`.
  RunSeed(uint32_t value) : value(value) {}  // NOLINT: a plain seed converts
  RunSeed(uint32_t value, bool streamPerUnit) : value(value), streamPerUnit(streamPerUnit) {}

  // The seed as the files record it: "42" for one stream, or
  // "42 (a stream per unit of work)" when every unit of a parallel run
  // draws from its own stream seeded from this one.
  std::string text() const;

  uint32_t value = 0;
  bool streamPerUnit = false;
  // When not empty, the text instead: the seeds of merged shards.
  std::string described;
};

}  // namespace velm

#endif  // VELM_COMMON_RUN_SEED_H_
