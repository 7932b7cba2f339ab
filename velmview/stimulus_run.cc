/*
 * Takes one request from a fresh model to its JSON answer. runRequest creates the StimulusRun,
 * runStimulusOf fills it, and runAnswer later reads it. The cycles of prime and stimulus alike are
 * first written to the activation file held in the run and then passed to addCycle, which extends
 * the series and checks the file's size. The writer and the cycle callback refer to the run, so it
 * has to stay in place until runStimulusOf returns.
 */
#include "velmview/stimulus_run.h"

#include "common/error.h"
#include "common/screen.h"
#include "common/stopwatch.h"
#include "driver/batch_interpreter.h"
#include "driver/output_files.h"
#include "driver/run_state.h"
#include "driver/simulation.h"
#include "network/run_stimulus.h"
#include "results/activation_writer.h"
#include "velmview/error.h"

namespace velmview {

namespace {

// The -P changes from the last to the first, as velm applies them.
void applyParameterChanges(const velm::Options& options, velm::Model& model) {
  // A name listed twice thus ends with the value of its first entry, which is set last.
  for (auto change = options.parameterChanges.rbegin(); change != options.parameterChanges.rend();
       ++change) {
    model.setParameter(change->name, change->value);
  }
}

// Keeps the cycle `model` has just run, whose block the activation writer
// has written. A run whose activation file grows beyond kMaxActivationBytes
// (a minimum near 0 reports every unit of every lexicon, some 600 KB a
// cycle) is ended, so that one request cannot take the machine's memory.
void addCycle(StimulusRun& run, const velm::Model& model) {
  run.series.addCycle(model);
  // Checked after the cycle is written, so the file can pass the limit by the block of one cycle
  // before the run ends.
  if (run.activationFile.size() > kMaxActivationBytes) {
    throw RequestError(400, "the run reports more than " +
                                std::to_string(kMaxActivationBytes >> 20) +
                                " MB of activations; raise the minimum or lower the cycle limit");
  }
}

// The screen line without its line feed, and without the figures of -t,
// which velmview does not ask for.
std::string screenLine(const velm::Screen& screen) {
  std::string line = screen.text();
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

void runPrime(StimulusRun& run, const std::string& stimulus, int cycles,
              velm::ActivationWriter& writer) {
  velm::Model& model = *run.model;
  model.setStimulus(stimulus);
  for (int cycle = 0; cycle < cycles; ++cycle) {
    model.runCycle();
    writer.writeCycle(model);
    addCycle(run, model);
  }
  // The series count these cycles first: after a prime of 20 cycles, the stimulus begins at cycle
  // 21.
  run.primeCycles = cycles;
}

void runStimulusOf(StimulusRun& run, const ViewLanguage& language, const RunRequest& request) {
  const velm::Options& options = request.options;
  velm::Model& model = *run.model;
  applyParameterChanges(options, model);
  velm::RunState state;
  velm::resolveSemanticTarget(options, language.language(), state);
  // A seed of 0 in the request counts as given. The seed is kept in the run and answered, so a run
  // seeded from the time can be repeated.
  run.seed = options.randomSeed ? *options.randomSeed : velm::timeSeed();
  model.seedNoise(run.seed);

  // Both are prepared ahead of the first cycle, so an error from either ends the request before
  // anything has run.
  std::string stimulus = model.prepareStimulus(options.input);
  std::string prime = request.prime ? model.prepareStimulus(request.prime->stimulus) : "";
  run.fileName = velm::fileNameOfStimulus(stimulus) + options.activationExtension;
  velm::ActivationWriter writer(
      options.minReportedActivation, velm::RunSeed(run.seed),
      [&run](const std::string&, bool) { return velm::OutputFile(&run.activationFile, run.fileName); });
  velm::Screen warnings(velm::Screen::Captured);
  velm::warnOfLongStimulus(stimulus, model, warnings);
  run.warnings = warnings.text();
  writer.startFile(model, stimulus);
  if (request.prime) runPrime(run, prime, request.prime->cycles, writer);

  velm::Screen screen(velm::Screen::Captured);
  velm::StimulusSettings settings;
  settings.semanticTarget = state.semanticTargetIndex;
  settings.screen = &screen;
  settings.afterCycle = [&run](const velm::Model& m) { addCycle(run, m); };
  velm::runStimulus(stimulus, model, nullptr, &writer, nullptr, options.defaultMaxCycles,
                    settings);
  writer.close();
  run.line = screenLine(screen);
}

}  // namespace

StimulusRun runRequest(const ViewLanguage& language, const RunRequest& request) {
  // Initialized by position, so this list must follow the member order of StimulusRun. The series
  // get the same minimum as the activation writer, which keeps both to one threshold.
  StimulusRun run{language.newModel(), "", "", "", "", 0, 0,
                  SeriesCollector(request.options.minReportedActivation)};
  try {
    runStimulusOf(run, language, request);
  } catch (const velm::UnratedStimulus& unrated) {
    std::string message = unrated.message();
    while (!message.empty() && message.back() == '\n') message.pop_back();
    throw RequestError(400, message);
  } catch (const velm::RunEndingError&) {
    throw;  // a fault of the server, not of the request
  } catch (const velm::Error& error) {
    // The handlers above have to stay first, as this one would also catch anything derived from
    // velm::Error.
    throw RequestError(400, error.what());
  }
  return run;
}

nlohmann::json runAnswer(const StimulusRun& run) {
  const velm::Model& model = *run.model;
  nlohmann::json result = {{"line", run.line},
                           {"stimulus", model.stimulus()},
                           {"pronunciation", model.outputPronunciation()},
                           {"cycles", model.cycleCount()},
                           {"naming", model.isNamed() ? "NAMED" : "LOWAC"},
                           {"correctness", model.isCorrect() ? "CORRECT" : "WRONG"}};
  nlohmann::json warnings = nlohmann::json::array();
  // Two warnings, each ended by a line feed, give two entries: after the second, start equals the
  // size and the loop ends without adding an empty one. A last line with no line feed is kept too.
  for (size_t start = 0; start < run.warnings.size();) {
    size_t end = run.warnings.find('\n', start);
    if (end == std::string::npos) end = run.warnings.size();
    warnings.push_back(run.warnings.substr(start, end - start));
    start = end + 1;
  }
  return {{"result", result},
          {"warnings", warnings},
          {"cycleCount", run.series.cycleCount()},
          {"primeCycles", run.primeCycles},
          {"seed", run.seed},
          {"layers", run.series.layers(model)},
          {"series", run.series.series(model)}};
}

}  // namespace velmview
