// parseRunRequest: the JSON body of POST /api/run and /api/export, checked
// as velm checks the same settings on its command line: the parameter
// changes as -P, the semantic target as -T, the reporting minimum as -m,
// the seed as --seed, the cycle limit as MAXCYCLES (and at most
// kMaxCycleLimit), the prime as the batch command prime. Faults raise
// RequestError(400) with velm's message.
#ifndef VELMVIEW_RUN_REQUEST_H_
#define VELMVIEW_RUN_REQUEST_H_

#include <optional>
#include <string>

#include "driver/options.h"

namespace velmview {

inline constexpr int kMaxCycleLimit = 5000;

struct Prime {
  std::string stimulus;  // as given; prepared when the run starts
  int cycles = 0;
};

struct RunRequest {
  // The stimulus (input), the parameter changes, the semantic target name,
  // the cycle limit, the reporting minimum and the seed, with velm's
  // defaults for what the body leaves out.
  velm::Options options;
  std::optional<Prime> prime;
  // "acts", "csv" or "svg" for an export; empty for a run.
  std::string format;
};

// `allowFormat`: the body may (and then must) name a "format".
RunRequest parseRunRequest(const std::string& body, bool allowFormat);

}  // namespace velmview

#endif  // VELMVIEW_RUN_REQUEST_H_
