// runRequest: one request's run, on a Model of its own at the language's
// defaults: the parameter changes, then the semantic target and the seed,
// then the prime's cycles (as the batch command prime runs them) and the
// stimulus (as velm runs its WORD). The run keeps velm's activation file
// of it, in memory, and every unit's time series.
#ifndef VELMVIEW_STIMULUS_RUN_H_
#define VELMVIEW_STIMULUS_RUN_H_

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "velmview/run_request.h"
#include "velmview/series_collector.h"
#include "velmview/view_language.h"

namespace velmview {

// The largest activation file a run may write; the series take about as
// much again.
inline constexpr size_t kMaxActivationBytes = size_t{64} << 20;

struct StimulusRun {
  std::unique_ptr<velm::Model> model;  // holds the result
  std::string line;                    // velm's screen line, without the line feed
  std::string warnings;                // velm's warnings of the stimulus, each a line
  std::string activationFile;          // what velm -a writes for the run
  std::string fileName;                // the activation file's name, "pint.acts"
  uint32_t seed = 0;
  int primeCycles = 0;
  SeriesCollector series;
};

// Raises RequestError(400) with velm's message for a stimulus, target or
// prime velm refuses, and when the activation file outgrows
// kMaxActivationBytes.
StimulusRun runRequest(const ViewLanguage& language, const RunRequest& request);

// The body of POST /api/run.
nlohmann::json runAnswer(const StimulusRun& run);

}  // namespace velmview

#endif  // VELMVIEW_STIMULUS_RUN_H_
