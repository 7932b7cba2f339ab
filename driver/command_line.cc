/*
 * Turns the program's arguments into Options and rejects settings that do not go together. The
 * options are read first, since the run mode they leave decides how the positional arguments are
 * taken. The checks of the whole come last, when every setting is known.
 */
#include "driver/command_line.h"

#include "common/error.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/text.h"
#include "driver/option_parser.h"
#include "driver/stepping_plan.h"

namespace velm {

namespace {

bool isOption(const std::string& argument) { return !argument.empty() && argument[0] == '-'; }

void setWord(const std::string& argument, Options& options) {
  // These modes take no word. As the first positional argument lands here, MAXCYCLES cannot be
  // given by position with them either.
  if (options.runMode == RunMode::RegList || options.runMode == RunMode::IrregList) {
    throw Error(formatMessage("Illegal argument - %s", argument.c_str()));
  }
  options.input = argument;
}

// A shard is one piece of a batch or stepping run that velmmerge puts
// together again from the shards' result files.
void checkShard(const Options& options) {
  bool batch = options.runMode == RunMode::Batch;
  bool stepping = !options.steppingRecords.empty();
  if (!batch && !stepping) throw Error("--shard needs a batch file (-b) or parameter stepping");
  if (batch && options.input == "--") {
    throw Error("Cannot use --shard with console batch input mode.");
  }
  if (options.noFiles) throw Error("Cannot use --shard with --nofiles: the merge reads its files");
  // The repetitions after the -x cut start from the state the cut leaves,
  // which no shard can know before the merge.
  if (stepping && options.incorrectResultLimit > 0) {
    throw Error("Cannot use -x with --shard in a parameter stepping run");
  }
}

}  // namespace

void checkInput(const Options& options) {
  if (options.runMode == RunMode::Single && options.input.empty()) {
    throw Error("No input word provided");
  }
  if (options.runMode == RunMode::Batch && options.input == "--" &&
      !options.steppingRecords.empty()) {
    throw Error("Cannot use parameter stepping with console batch input mode.");
  }
  if (options.shard) checkShard(options);
  checkSteppingPlan(options.steppingRecords);
}

void setMaxCycles(const std::string& argument, Options& options) {
  // The range is tested before the conversion, so toInt32 only sees text that fits 32 bits.
  if (!isInt32(argument)) {
    throw Error(formatMessage("Invalid maximum cycles value - %s", argument.c_str()));
  }
  int32_t cycles = toInt32(argument);
  if (cycles < 1) throw Error("maximum cycles must be greater than zero");
  options.defaultMaxCycles = cycles;
}

void parseCommandLine(const std::vector<std::string>& args, Options& options) {
  OptionParser parser(options, args.empty() ? std::string() : args[0]);
  size_t position = 1;
  while (position < args.size() && isOption(args[position])) {
    // The returned position is the next argument to look at; it has to lie beyond the option's own
    // values, or they would be read as options or words.
    position = parser.parseOption(position, args);
  }
  // "cat 200" gives the word "cat" and 200 cycles; in batch mode a lone "200" skips this step and
  // becomes the cycle limit.
  if (position < args.size() && options.runMode != RunMode::Batch) {
    setWord(args[position++], options);
  }
  if (position < args.size()) setMaxCycles(args[position++], options);
  if (position < args.size()) {
    throw Error(formatMessage("Error - extraneous arguments after %s", "maximum cycles argument"));
  }
  checkInput(options);
}

}  // namespace velm
