#include "driver/startup.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "common/stopwatch.h"
#include "common/version.h"
#include "driver/command_line.h"
#include "driver/option_file.h"
#include "driver/option_parser.h"
#include "driver/program_end.h"
#include "driver/run.h"
#include "gpc/rule_utilities.h"
#include "language/find_language.h"

namespace velm {

namespace {

// The steps of a run, in the order runStartupSequence calls them. Steps
// without a body belong to parts of the program that are not built yet.

// Step 1: the statistics collector exists for the whole run, also when a
// later step fails.
void createStatistics(Run&) {}

// Step 2: one seed per process for every noise and probability draw.
void seedRandomGenerator(Run&) { srandom(timeSeed()); }

// Step 3: ~/.velmdefaults, read before the command line so that the command
// line can override it. The notice is printed even in quiet mode.
void readDefaultsFile(Run& run) {
  std::string path = defaultsFilePath();
  if (path.empty()) return;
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
void loadLanguage(Run&) {}

// Step 9.
void buildModel(Run&) {}

// Step 10: the index of the -T unit into run.state.semanticTargetIndex.
void lookUpSemanticTarget(Run&) {}

// Step 11.
void printLanguageInformation(Run&) {}

// Step 12: the -p file.
void loadParametersFile(Run&) {}

// Step 13: the -P changes, last to first.
void applyParameterChanges(Run&) {}

// Step 14.
void printSteppingPlan(Run&) {}

// Step 15.
void prepareWord(Run&) {}

// Step 16.
void deriveFileStem(Run&) {}

// Step 17: the output directory, then the parameters file, the RT writer,
// the activation-level writer and the statistics file.
void createOutputFiles(Run&) {}

// Step 18.
void reportSemanticTarget(Run&) {}

// Step 19.
void printResultsHeading(Run&) {}

// Step 20.
void openBatchInput(Run&) {}

// Step 21: stepping, else batch, else the single stimulus.
void dispatchRun(Run&) {}

// Step 22.
void closeBatchFile(Run&) {}

// Step 23.
void writeOverallStatistics(Run&) {}

// Step 24.
void reportAbortedJob(Run&) {}

// Step 25: writers first, then the network, the language, the stepping
// records and last the statistics collector, for whatever exists.
void destroyRunObjects(Run&) {}

// Steps 2 to 24; an error in any of them ends the sequence at once.
void runStartupSequence(Run& run) {
  seedRandomGenerator(run);
  readDefaultsFile(run);
  readCommandLine(run);
  printBanner(run);
  findLanguageDirectory(run);
  runRuleUtility(run);
  loadLanguage(run);
  buildModel(run);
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
  dispatchRun(run);
  closeBatchFile(run);
  writeOverallStatistics(run);
  reportAbortedJob(run);
}

void reportError(const Run& run, const char* message) {
  std::fflush(stdout);
  std::fprintf(stderr, "VELM error: %s.\n", message);
  std::fprintf(stderr, "Type '%s -h' for help.\n", run.programName.c_str());
}

}  // namespace

int runVelm(int argc, char** argv) {
  Run run;
  run.arguments.assign(argv, argv + argc);
  if (!run.arguments.empty()) run.programName = run.arguments[0];
  createStatistics(run);
  int status = EXIT_SUCCESS;
  try {
    runStartupSequence(run);
  } catch (const ProgramEnd& end) {
    status = end.status();
  } catch (const std::exception& error) {
    reportError(run, error.what());
    // A failed run must not look like a successful one to scripts.
    status = EXIT_FAILURE;
  }
  destroyRunObjects(run);
  return status;
}

}  // namespace velm
