// Fuzzes the lexical decision of velmld on an activation stream. The first
// bytes choose the settings a command line could give (pedantic, the
// orthography and update cycles, the deadline); the rest is the stream. The
// decision is then formatted as velmld prints it, and a decision made
// without any line of the three kinds ends the run as a crash.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "lexdecision/decider.h"
#include "lexdecision/decision.h"
#include "lexdecision/decision_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  velmld::DecisionOptions options;
  if (provider.ConsumeBool()) {
    options.pedantic = provider.ConsumeBool();
    options.orthographyCycle = provider.ConsumeIntegralInRange<int32_t>(-1, 60);
    options.updateCycle = provider.ConsumeIntegralInRange<int32_t>(-1, 60);
    options.deadline = provider.ConsumeIntegralInRange<int32_t>(-1, 60);
    options.lengthenedDeadline = provider.ConsumeIntegralInRange<int32_t>(-1, 60);
  }
  std::istringstream stream(provider.ConsumeRemainingBytesAsString());
  velmld::Decision decision = velmld::decide(stream, options);
  velmld::formatDecision(decision);
  // Only a line the decision reads can decide.
  if (decision.verdict != velmld::Verdict::Undecided && !decision.activationLinesFound) {
    __builtin_trap();
  }
  return 0;
}
