/*
 * A non-empty description wins over the number, and value and streamPerUnit then go unprinted.
 */
#include "common/run_seed.h"

#include "common/format.h"

namespace velm {

std::string RunSeed::text() const {
  if (!described.empty()) return described;
  return formatMessage(streamPerUnit ? "%u (a stream per unit of work)" : "%u",
                       static_cast<unsigned>(value));
}

}  // namespace velm
