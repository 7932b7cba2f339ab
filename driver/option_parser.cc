/*
 * Turns one option and the words after it into settings of a shared Options object. parseOption
 * sorts the option by its length and letters, passes it to the short or the long branch, and
 * returns the index after the last word used, which is where the next option starts. Options with
 * arguments first make sure that enough words follow; the setters then check the text and raise
 * Error on a fault, and settings made by earlier options stay as they are. An option file is read
 * through this same parser, so its settings land in the same object.
 */
#include "driver/option_parser.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/error.h"
#include "common/files.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/text.h"
#include "common/version.h"
#include "driver/option_file.h"
#include "driver/program_end.h"
#include "driver/speed_test.h"
#include "driver/stepping_option.h"
#include "driver/usage.h"
#include "parameters/parameters.h"

namespace velm {

namespace {

using Arguments = std::vector<std::string>;

// The letters of the one-letter options; "-S2" is told apart by its third
// character.
constexpr std::string_view kShortOptionLetters = "AabceHhjlmoPpqrSsTtx";

// The length test comes first so that option[1] exists. The letter 'n' is not in the list, so
// "-no" and "-np" fail here and go on to isUnitCountOption.
bool isShortOption(const std::string& option) {
  return (option.size() == 2 || option.size() == 3) &&
         kShortOptionLetters.find(option[1]) != std::string_view::npos;
}

bool isUnitCountOption(const std::string& option) {
  return option.size() == 3 && option[1] == 'n' && (option[2] == 'o' || option[2] == 'p');
}

[[noreturn]] void unrecognisedOption(const std::string& option) {
  throw Error(formatMessage("unrecognised option '%s'", option.c_str()));
}

// The cast is needed because isalnum is undefined for negative values other than EOF. A '/' is not
// accepted, so a name that passes is a single path component.
bool isResultDirectoryCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

}  // namespace

OptionParser::OptionParser(Options& options, std::string programName)
    : options_(options), programName_(std::move(programName)) {}

// `position` must be a valid index of `args`. For {"-P", "name", "0.5", "-q"} and position 0, the
// short branch uses three words and returns 3, the index of "-q".
size_t OptionParser::parseOption(size_t position, const Arguments& args) {
  const std::string& option = args[position];
  if (isShortOption(option)) return parseShortOption(position, args);
  if (isUnitCountOption(option)) {
    requireArguments(1, position, args);
    int32_t& count = option[2] == 'o' ? options_.featureLetterUnits : options_.phonemeUnits;
    setUnitCount(count, option[2] == 'o' ? "-no" : "-np", args[position + 1]);
    return position + 2;
  }
  return parseLongOption(position, args);
}

size_t OptionParser::parseShortOption(size_t position, const Arguments& args) {
  const std::string& option = args[position];
  // Indexes without a bounds check, so a case must call requireArguments before using it.
  auto argument = [&](size_t i) -> const std::string& { return args[position + i]; };
  switch (option[1]) {
    case 'A':
      requireArguments(1, position, args);
      options_.activationExtension = "." + checkedExtension("-A", argument(1));
      options_.saveActivations = true;
      return position + 2;
    case 'a':
      options_.saveActivations = true;
      return position + 1;
    case 'b':
      requireArguments(1, position, args);
      // The mode is claimed before the path is looked at, so a second mode option is refused
      // without touching the stored input.
      setRunMode(RunMode::Batch, option);
      setBatchFile(argument(1));
      return position + 2;
    case 'c':
      options_.continueAfterNaming = true;
      return position + 1;
    case 'e':
      options_.extraInformation = true;
      return position + 1;
    case 'H':
    case 'h':
      printUsage(programName_);
      throw ProgramEnd(0);
    case 'j':
      requireArguments(1, position, args);
      setJobs(argument(1));
      return position + 2;
    case 'l':
      requireArguments(1, position, args);
      options_.languageName = argument(1);
      return position + 2;
    case 'm':
      requireArguments(1, position, args);
      setMinReportedActivation(argument(1));
      return position + 2;
    case 'o':
      requireArguments(1, position, args);
      // Passing this parser lets the file write to the same Options and lets nested files share
      // one list of the files being read. Options after -o are read later and can replace plain
      // settings the file made.
      readOptionsFile(argument(1), *this);
      return position + 2;
    case 'P':
      requireArguments(2, position, args);
      setParameterChange(argument(1), argument(2));
      return position + 3;
    case 'p':
      requireArguments(1, position, args);
      options_.parametersFile = argument(1);
      return position + 2;
    case 'q':
      options_.quiet = true;
      return position + 1;
    case 'r':
      requireArguments(1, position, args);
      options_.rtExtension = "." + checkedExtension("-r", argument(1));
      return position + 2;
    case 'S': {
      requireArguments(4, position, args);
      // Both forms take four arguments and differ only in the kind passed on, so they share the
      // argument check and the returned position.
      SteppingKind kind = option.size() == 3 && option[2] == '2' ? SteppingKind::ByStepValue
                                                                 : SteppingKind::ByStepCount;
      addSteppingRecord(options_, kind, argument(1), argument(2), argument(3), argument(4));
      return position + 5;
    }
    case 's':
      options_.separateHomophones = true;
      return position + 1;
    case 'T':
      requireArguments(1, position, args);
      options_.semanticTargetName = argument(1);
      return position + 2;
    case 't':
      options_.reportDurations = true;
      return position + 1;
    case 'x':
      requireArguments(1, position, args);
      setIncorrectResultLimit(argument(1));
      return position + 2;
  }
  // Reached only if kShortOptionLetters gains a letter that has no case above; the two must be
  // changed together.
  unrecognisedOption(option);
}

size_t OptionParser::parseLongOption(size_t position, const Arguments& args) {
  const std::string& option = args[position];
  // Needed because substr(2) throws std::out_of_range on a shorter text. A bare "--" passes with
  // an empty name, matches nothing below and ends as unrecognised.
  if (option.size() < 2) unrecognisedOption(option);
  std::string_view name = std::string_view(option).substr(2);
  if (name == "help") {
    printUsage(programName_);
    throw ProgramEnd(0);
  }
  if (name == "version") {
    std::printf("%s\n", versionName().c_str());
    throw ProgramEnd(0);
  }
  if (name == "speedtest") {
    // Options are applied as they are read, so the speed test sees just the settings made before
    // this one.
    runSpeedTest(options_);
    throw ProgramEnd(0);
  }
  if (name == "quiet") {
    options_.quiet = true;
    return position + 1;
  }
  if (name == "progress") {
    options_.showProgress = true;
    return position + 1;
  }
  if (name == "nofiles") {
    options_.noFiles = true;
    return position + 1;
  }
  if (name == "rdir") {
    requireArguments(1, position, args);
    setResultDirectory(args[position + 1]);
    return position + 2;
  }
  if (name == "seed") {
    requireArguments(1, position, args);
    setRandomSeed(args[position + 1]);
    return position + 2;
  }
  if (name == "shard") {
    requireArguments(1, position, args);
    setShard(args[position + 1]);
    return position + 2;
  }
  if (name == "jobs") {
    requireArguments(1, position, args);
    setJobs(args[position + 1]);
    return position + 2;
  }
  if (name == "bpart") {
    requireArguments(2, position, args);
    setBatchPart(args[position + 1], args[position + 2]);
    return position + 3;
  }
  static constexpr std::pair<std::string_view, RunMode> kModeOptions[] = {
      {"reg", RunMode::Reg},           {"reglist", RunMode::RegList},
      {"irreglist", RunMode::IrregList}, {"regcheck", RunMode::RegCheck},
      {"whammies", RunMode::Whammies},
  };
  // Names are compared whole, so "reg" does not match "reglist" and the order of the table does
  // not matter.
  for (const auto& [modeName, mode] : kModeOptions) {
    if (name == modeName) {
      setRunMode(mode, option);
      return position + 1;
    }
  }
  unrecognisedOption(option);
}

// Counts words without looking at them, so a following word that starts with "-" is taken as an
// argument too. With three words and -P at position 1, 1 + 2 is not below 3, and the error reads
// "option -P requires 2 arguments".
void OptionParser::requireArguments(size_t needed, size_t position, const Arguments& args) {
  if (position + needed < args.size()) return;
  std::string what = needed == 1 ? std::string("an argument")
                                 : formatMessage("%d arguments", static_cast<int>(needed));
  throw Error(formatMessage("option %s requires %s", args[position].c_str(), what.c_str()));
}

// A mode can be set once per Options object, whether from the command line or an option file.
// Repeating the same mode is refused as well: a second -b raises "cannot use -b with -b".
void OptionParser::setRunMode(RunMode mode, const std::string& option) {
  if (options_.runMode != RunMode::Single) {
    throw Error(formatMessage("cannot use %s with %s", option.c_str(),
                              runModeOption(options_.runMode)));
  }
  options_.runMode = mode;
}

void OptionParser::setBatchFile(const std::string& path) {
  options_.input = path;
  if (path != "--" && !fileExists(path)) {
    throw Error(formatMessage("Batch file '%s' does not exist.", path.c_str()));
  }
  // Refused here, before any result file is made: reading a directory would
  // fail later with a message that does not name it.
  if (path != "--" && isDirectory(path)) {
    // EISDIR is named directly because no call has failed at this point, so errno does not hold
    // the reason.
    throw Error(formatMessage("Cannot open %s: %s", path.c_str(), std::strerror(EISDIR)));
  }
}

void OptionParser::setMinReportedActivation(const std::string& value) {
  if (!isReal(value)) throw Error("the value for -m must be a real number");
  float minimum = toFloat(value);
  // Written as a negated comparison so that NaN is refused too; `minimum <= 0` would be false for
  // NaN and let it through.
  if (!(minimum > 0)) throw Error("the value for -m must be greater than zero");
  options_.minReportedActivation = minimum;
}

// `count` is written only after both checks, so a fault leaves the earlier number in place. Zero
// is refused because in Options it stands for the language's own number.
void OptionParser::setUnitCount(int32_t& count, const char* option, const std::string& value) {
  if (!isInt32(value)) throw Error(formatMessage("the value for %s must be an integer", option));
  int32_t units = toInt32(value);
  if (units <= 0) throw Error(formatMessage("the value for %s must be greater than zero", option));
  count = units;
}

void OptionParser::setParameterChange(const std::string& name, const std::string& value) {
  const char* prm = name.c_str();
  if (!Parameters::exists(name)) throw Error(formatMessage("%s is not a valid parameter name", prm));
  if (!isReal(value)) throw Error(formatMessage("the value for %s must be a real number", prm));
  float number = toFloat(value);
  // The converted float is checked, which is the same value that gets stored. There is no default
  // case: a new ParameterCheck result without a case here would leave the switch and be accepted
  // like Valid.
  switch (Parameters::check(name, number)) {
    case ParameterCheck::Valid: break;
    case ParameterCheck::NotInteger:
      throw Error(formatMessage("the value for %s must be an integer", prm));
    case ParameterCheck::Negative:
      throw Error(formatMessage("the value for %s cannot be less than zero", prm));
    case ParameterCheck::AboveOne:
      throw Error(formatMessage("the value for %s cannot exceed 1.0", prm));
  }
  options_.setParameterChange(name, number);
}

void OptionParser::setIncorrectResultLimit(const std::string& value) {
  if (!isInt32(value)) throw Error("the value for the -x argument must be an integer");
  int32_t limit = toInt32(value);
  // The default of -1 means no limit and cannot be typed, so -x can set or change a limit but not
  // remove one.
  if (limit < 1) throw Error("the value for the -x argument should be 1 or more");
  options_.incorrectResultLimit = limit;
}

// An extension is appended to names inside the output directory: a
// separator or ".." in it would put files elsewhere.
const std::string& OptionParser::checkedExtension(const char* option, const std::string& value) {
  // Two dots in a row are refused anywhere, so "a..b" fails, while single dots pass: "out.txt" is
  // stored by the callers as ".out.txt".
  if (value.find('/') != std::string::npos || value.find("..") != std::string::npos) {
    throw Error(formatMessage("the extension of %s cannot hold '/' or '..', as in '%s'", option,
                              value.c_str()));
  }
  // This is a reference to the caller's own string, not a copy, so it must be used while that
  // string lives; both callers append it to "." at once.
  return value;
}

void OptionParser::setResultDirectory(const std::string& directory) {
  // The working directory itself, or the one above it, would mix a run's
  // files with everything there, its own input files among them.
  if (directory == "." || directory == "..") {
    throw Error(formatMessage("the rdir argument must name a directory of its own, not '%s'",
                              directory.c_str()));
  }
  // The character test accepts dots, which is why "." and ".." have to be refused before it. An
  // empty name passes the loop and is stored empty, which createOutputDirectory treats as if
  // --rdir had not been given.
  for (char c : directory) {
    if (!isResultDirectoryCharacter(c)) {
      throw Error(formatMessage("Illegal character in rdir argument -- %c", c));
    }
  }
  options_.resultDirectory = directory;
}

// Decimal digits only (from_chars takes no sign and no blanks), and nothing
// beyond the 32-bit range: no text is turned into a seed other than the one
// it reads as.
void OptionParser::setRandomSeed(const std::string& value) {
  uint32_t seed = 0;
  const char* end = value.data() + value.size();
  auto [stop, error] = std::from_chars(value.data(), end, seed);
  // Both tests are needed: "4294967296" sets the error code for overflow and an empty text the one
  // for no digits, while "12x" reads 12 without an error but stops before the end.
  if (error != std::errc() || stop != end) {
    throw Error(formatMessage("the value for --seed must be an integer from 0 to 4294967295, "
                              "not '%s'", value.c_str()));
  }
  options_.randomSeed = seed;
}

void OptionParser::setShard(const std::string& value) {
  size_t slash = value.find('/');
  // "2/5" splits into "2" and "5" and is stored as shard 2 of 5. Without a slash, substr takes the
  // whole text as the index and the count stays empty.
  std::string index = value.substr(0, slash);
  std::string count = slash == std::string::npos ? "" : value.substr(slash + 1);
  int32_t k = isInteger(index) ? toInt32(index) : 0;
  int32_t n = isInteger(count) ? toInt32(count) : 0;
  // A part that is not an integer was turned into 0 above, so this range test refuses it with the
  // same message as "0/4" or "5/2". Since K is at most N, the bound on N limits both.
  if (k < 1 || n < 1 || k > n || n > kMaxShards) {
    throw Error(formatMessage(
        "the value for --shard must be K/N with 1 <= K <= N <= %d, not '%s'", kMaxShards,
        value.c_str()));
  }
  options_.shard = Options::Shard{k, n};
}

void OptionParser::setJobs(const std::string& value) {
  // Zero is a valid number of jobs here, so -1 marks a text that is not an integer and fails the
  // range test below.
  int32_t jobs = isInteger(value) ? toInt32(value) : -1;
  if (jobs < 0 || jobs > kMaxJobs) {
    throw Error(formatMessage("the value for -j must be an integer from 0 to %d, not '%s'",
                              kMaxJobs, value.c_str()));
  }
  options_.jobs = jobs;
}

void OptionParser::setBatchPart(const std::string& start, const std::string& count) {
  if (!isInt32(start) || !isInt32(count)) {
    throw Error("the values for the --bpart argument must be integers");
  }
  int32_t startLine = toInt32(start);
  int32_t lineCount = toInt32(count);
  if (startLine < 1) throw Error("the starting line for the --bpart argument must be greater than zero");
  if (lineCount < 1) throw Error("the number of lines for the --bpart argument must be greater than zero");
  // Stored only after both numbers have passed, so a fault never leaves a new start line beside an
  // old count. A count of 0 means no limit in Options and cannot be given here.
  options_.batchStartLine = startLine;
  options_.batchLineCount = lineCount;
}

}  // namespace velm
