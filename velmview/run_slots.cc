/*
 * Takes a run slot without waiting, or refuses with status 503 when all are taken.
 */
#include "velmview/run_slots.h"

#include <string>

#include "velmview/error.h"

namespace velmview {

RunSlots::Slot::Slot(RunSlots& slots) : slots_(slots) {
  int taken = slots_.taken_.load();
  do {
    // A failed exchange reloads `taken`, so the limit is tested again on the current count before
    // each new attempt.
    if (taken >= slots_.count_) {
      throw RequestError(503, "busy: " + std::to_string(taken) + " runs are running, try again");
    }
  } while (!slots_.taken_.compare_exchange_weak(taken, taken + 1));
}

}  // namespace velmview
