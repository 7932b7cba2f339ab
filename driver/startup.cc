#include "driver/startup.h"

#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>

#include "common/console.h"
#include "common/stopwatch.h"
#include "common/version.h"
#include "driver/batch_interpreter.h"
#include "driver/batch_session.h"
#include "driver/command_line.h"
#include "driver/command_record.h"
#include "driver/option_file.h"
#include "driver/option_parser.h"
#include "driver/output_files.h"
#include "driver/parallel_run.h"
#include "driver/unit_run.h"
#include "driver/parameters_file.h"
#include "driver/program_end.h"
#include "driver/shard_record.h"
#include "driver/progress.h"
#include "driver/run.h"
#include "driver/simulation.h"
#include "driver/stop_signals.h"
#include "driver/batch_input.h"
#include "driver/stepping.h"
#include "driver/stepping_plan.h"
#include "gpc/rule_utilities.h"
#include "language/find_language.h"
#include "language/language_block.h"
#include "network/run_stimulus.h"

namespace velm {

namespace {

// The steps of a run, in the order runStartupSequence calls them.

// Step 1: the statistics collector exists for the whole run, also when a
// later step fails.
void createStatistics(Run& run) { run.statistics = std::make_unique<StatisticsCollector>(); }

// Step 2: the seed of the run, from the time of day. The Model's noise
// stream starts from it (step 9) and the result files record it.
void seedRandomGenerator(Run& run) { run.state.randomSeed = timeSeed(); }

// Step 2, completed once the command line is read: --seed replaces the time
// seed before the Model is built.
void applyGivenSeed(Run& run) {
  if (run.options.randomSeed) run.state.randomSeed = *run.options.randomSeed;
}

// Step 3: ~/.velmdefaults, read before the command line so that the command
// line can override it. The notice is printed even in quiet mode. A file
// that cannot be read (HOME of another user) is passed over with a warning:
// it must not stop every run.
void readDefaultsFile(Run& run) {
  std::string path = defaultsFilePath();
  if (path.empty()) return;
  if (!isReadableFile(path)) {
    std::fprintf(stderr, "velm: warning: cannot read the defaults file %s: %s; it is skipped\n",
                 path.c_str(), std::strerror(errno != 0 ? errno : EACCES));
    return;
  }
  OptionParser parser(run.options, run.programName);
  readOptionsFile(path, parser);
  std::printf("Parsed default options file '%s'\n", path.c_str());
}

// Step 4.
void readCommandLine(Run& run) { parseCommandLine(run.arguments, run.options); }

// Step 5.
void printBanner(Run& run) {
  if (!run.options.quiet) std::printf("%s\n", versionName().c_str());
}

// Step 6: the directory of the language named by -l.
void findLanguageDirectory(Run& run) {
  run.languageDirectory = findLanguage(run.options.languageName, run.options.quiet);
}

// Step 7: in a rule utility mode the utility runs here on the language
// directory and the WORD, and the program ends without building a network.
void runRuleUtility(Run& run) {
  const std::string& directory = run.languageDirectory;
  const std::string& word = run.options.input;
  switch (run.options.runMode) {
    case RunMode::Single:
    case RunMode::Batch:
      return;
    case RunMode::Reg:
      runReg(directory, word, std::cin, std::cout);
      break;
    case RunMode::RegList:
      runRegList(directory, std::cout);
      break;
    case RunMode::IrregList:
      runIrregList(directory, std::cout);
      break;
    case RunMode::RegCheck:
      runRegCheck(directory, std::cout);
      break;
    case RunMode::Whammies:
      runWhammies(directory, word, std::cin, std::cout);
      break;
  }
  std::cout.flush();
  throw ProgramEnd(EXIT_SUCCESS);
}

// Step 8.
void loadLanguage(Run& run) { run.language = std::make_unique<Language>(run.languageDirectory); }

// Step 9: 0 positions mean the language's own numbers. Every noise sample
// and probability draw of the run comes from the Model's stream.
void buildModel(Run& run) {
  const Options& options = run.options;
  run.model = std::make_unique<Model>(*run.language, options.separateHomophones,
                                      options.featureLetterUnits, options.phonemeUnits);
  run.model->seedNoise(run.state.randomSeed);
}

// Step 10: the index of the -T unit into run.state.semanticTargetIndex.
void lookUpSemanticTarget(Run& run) {
  resolveSemanticTarget(run.options, *run.language, run.state);
}

// Step 11.
void printLanguageInformation(Run& run) {
  if (!run.options.quiet) printLanguageBlock(stdout, *run.model, "");
}

// Step 12: the -p file.
void loadParametersFile(Run& run) {
  const std::string& path = run.options.parametersFile;
  if (path.empty()) return;
  readParametersFile(*run.model, path);
  std::printf("Parameters loaded from file '%s'\n", path.c_str());
}

// Step 13: the -P changes, last to first.
void applyParameterChanges(Run& run) { applyCommandLineParameterChanges(run.options, *run.model); }

// Step 14.
void printSteppingPlan(Run& run) { velm::printSteppingPlan(run.options.steppingRecords); }

// Step 15.
void prepareWord(Run& run) {
  if (run.options.runMode == RunMode::Single) prepareSingleWord(run.options, *run.model);
}

// Step 16: from the adapted WORD, or the batch path as typed.
void deriveFileStem(Run& run) { run.fileStem = fileStem(run.options.input); }

// Step 17: the output directory, then the parameters file, the RT writer,
// the activation-level writer and the statistics file.
void createOutputFiles(Run& run) {
  RunSeed seed(run.state.randomSeed, run.options.jobs || run.options.shard);
  run.files = createResultFiles(run.options, run.fileStem, *run.model, seed, *run.statistics,
                                commandLineText(run.arguments));
}

// Step 18.
void reportSemanticTarget(Run& run) {
  velm::reportSemanticTarget(run.state, *run.language, run.files.rtWriter.get());
}

// Step 19.
void printResultsHeading(Run& run) { velm::printResultsHeading(run.options); }

// Step 20.
void openBatchInput(Run& run) { run.batchInput = velm::openBatchInput(run.options); }

// The header of a shard's record: what identifies its job and what the
// merged files' headers are made of.
ShardHeader shardHeader(const Run& run) {
  const Options& options = run.options;
  ShardHeader header;
  header.index = options.shard->index;
  header.count = options.shard->count;
  header.job = shardJob(run.arguments, options);
  header.seed = run.state.randomSeed;
  header.stem = run.fileStem;
  header.rtExtension = options.rtExtension;
  header.batchLabel = run.fileStem;
  header.batch = options.runMode == RunMode::Batch;
  header.stepping = !options.steppingRecords.empty();
  header.extended = options.extraInformation;
  header.activationFiles = options.saveActivations;
  header.incorrectLimit = options.incorrectResultLimit;
  header.steppingHeader = options.steppingHeader;
  header.languageBlock = languageBlock(*run.model, "; ");
  // The merged run's parameters file names the run the shards make up.
  RunDescription merged{commandLineText(mergedRunArguments(run.arguments)),
                        options.steppingRecords};
  header.parametersText =
      parametersFileText(*run.model, RunSeed(run.state.randomSeed, true), merged);
  std::string statistics = run.statistics->path();
  header.statisticsFile = statistics.substr(statistics.rfind('/') + 1);
  return header;
}

// A stop file left from an earlier run would end this one after its first
// stimulus: the run honours it, but says so.
void warnOfStopFile() {
  if (!stopFileExists()) return;
  std::fprintf(stderr,
               "velm: warning: the stop file '%s' exists, so the run stops after its first "
               "stimulus; remove it to run the whole batch\n",
               kStopFileName);
}

// Step 21 with -j or --shard: a batch or stepping run spread over worker
// threads; a single stimulus draws from the stream a one-line run's unit
// would.
void dispatchParallelRun(Run& run, const BatchSession& session) {
  const Options& options = run.options;
  uint32_t seed = run.state.randomSeed;
  if (options.steppingRecords.empty() && options.runMode == RunMode::Single) {
    run.model->seedNoise(unitSeed(seed, 1, 0));
    runWord(session);
    return;
  }
  int jobs = options.jobs.value_or(1);
  int workers = jobs == 0 ? availableProcessors() : jobs;
  if (!options.shard) {
    runParallel(session, *run.statistics, run.batchInput.get(), workers, seed,
                run.files.directory);
    return;
  }
  ShardRecordWriter record(run.files.directory + "/" + kShardRecordName, shardHeader(run));
  ShardRun shard{options.shard->index, options.shard->count, &record, run.files.directory};
  runParallel(session, *run.statistics, run.batchInput.get(), workers, seed, run.files.directory,
              &shard);
  record.close();
}

// Step 21: stepping, else batch, else the single stimulus.
void dispatchRun(Run& run) {
  if (run.options.runMode == RunMode::Batch || !run.options.steppingRecords.empty()) {
    warnOfStopFile();
    catchStopSignals();
  }
  std::unique_ptr<Progress> progress = makeProgress(run.options);
  BatchSession session{run.options, run.state, *run.model, run.files.rtWriter.get(),
                       run.files.activationWriter.get(), *run.statistics};
  session.progress = progress.get();
  if (run.options.jobs || run.options.shard) {
    dispatchParallelRun(run, session);
  } else if (!run.options.steppingRecords.empty()) {
    runStepping(session, *run.statistics, run.batchInput.get());
  } else if (run.options.runMode == RunMode::Batch) {
    runBatch(run.batchInput->stream(), session);
  } else {
    runWord(session);
  }
  if (progress) progress->finish();
}

// Step 22.
void closeBatchFile(Run& run) {
  if (run.batchInput) run.batchInput->close();
}

bool collectsStatistics(const Options& options) {
  return options.runMode == RunMode::Batch || !options.steppingRecords.empty();
}

// Step 23.
void writeOverallStatistics(Run& run) {
  if (collectsStatistics(run.options)) run.statistics->writeOverall(run.options.extraInformation);
}

// Step 24.
void reportAbortedJob(Run& run) {
  velm::reportAbortedJob(run.state, run.batchInput.get(), run.files.rtWriter.get());
}

// A batch whose command lines failed must not look like a success to a
// script: their number goes to standard error, and the run's status is 1
// (a shard's failures are left to the merge, which reports them all).
void reportFailedCommands(Run& run) {
  long failed = run.state.failedCommands;
  if (failed == 0) return;
  flushStandardOutput();
  std::fprintf(stderr, "velm: %ld batch command line%s failed (the lines beginning \"error:\")\n",
               failed, failed == 1 ? "" : "s");
  if (run.options.shard) run.state.failedCommands = 0;
}

// Closing the result files is the last step that can fail: a write that
// the system refused only shows when the file is closed, and it must end
// the run as an error rather than as a success.
void closeResultFiles(Run& run) {
  run.files.close();
  if (run.statistics) run.statistics->close();
}

// Step 25: writers first, then the network, the language, the stepping
// records and last the statistics collector, for whatever exists.
void destroyRunObjects(Run& run) {
  run.files.activationWriter.reset();
  run.files.rtWriter.reset();
  run.batchInput.reset();
  run.model.reset();
  run.language.reset();
  run.statistics.reset();
}

// Steps 2 to 24; an error in any of them ends the sequence at once.
void runStartupSequence(Run& run) {
  seedRandomGenerator(run);
  readDefaultsFile(run);
  readCommandLine(run);
  applyGivenSeed(run);
  printBanner(run);
  findLanguageDirectory(run);
  run.activity = "reading the language " + run.languageDirectory;
  runRuleUtility(run);
  loadLanguage(run);
  buildModel(run);
  run.activity = "setting up the run";
  lookUpSemanticTarget(run);
  printLanguageInformation(run);
  loadParametersFile(run);
  applyParameterChanges(run);
  printSteppingPlan(run);
  prepareWord(run);
  deriveFileStem(run);
  createOutputFiles(run);
  reportSemanticTarget(run);
  printResultsHeading(run);
  openBatchInput(run);
  run.activity = run.options.runMode == RunMode::Batch
                     ? "running the batch " + batchInputName(run.options)
                     : "running " + run.options.input;
  dispatchRun(run);
  closeBatchFile(run);
  writeOverallStatistics(run);
  reportAbortedJob(run);
  reportFailedCommands(run);
  closeResultFiles(run);
}

void reportError(const Run& run, const std::string& message) {
  std::fflush(stdout);
  // A message that ends a sentence of its own gets no second full stop.
  bool stopped = !message.empty() && message.back() == '.';
  std::fprintf(stderr, "VELM error: %s%s\n", message.c_str(), stopped ? "" : ".");
  std::fprintf(stderr, "Type '%s -h' for help.\n", run.programName.c_str());
}

}  // namespace

int runVelm(int argc, char** argv) {
  ignoreFileSizeSignal();
  Run run;
  run.arguments.assign(argv, argv + argc);
  if (!run.arguments.empty()) run.programName = run.arguments[0];
  createStatistics(run);
  int status = EXIT_SUCCESS;
  try {
    try {
      runStartupSequence(run);
    } catch (const ProgramEnd& end) {
      status = end.status();
    }
    // Result lines that went nowhere must not end the run as a success.
    flushStandardOutput();
  } catch (const UnratedStimulus& unrated) {
    std::fflush(stdout);
    std::fputs(unrated.message().c_str(), stderr);
    status = EXIT_FAILURE;
  } catch (const std::bad_alloc&) {
    reportError(run, "out of memory while " + run.activity);
    status = EXIT_FAILURE;
  } catch (const std::exception& error) {
    reportError(run, error.what());
    // A failed run must not look like a successful one to scripts.
    status = EXIT_FAILURE;
  }
  destroyRunObjects(run);
  // A run ended by a stop signal says so in its status, as a process the
  // signal killed would.
  if (status == EXIT_SUCCESS && stopSignal() != 0) status = 128 + stopSignal();
  if (status == EXIT_SUCCESS && run.state.failedCommands > 0) status = EXIT_FAILURE;
  return status;
}

}  // namespace velm
