/*
 * Reads the argument list into a DecisionOptions, each option taking effect as soon as it is met,
 * so a later one overrides an earlier one. parseArguments steps through the options and hands each
 * to the long or the short parser, which reports whether it used up the following argument. Both
 * parsers look settings up in one table of member pointers, and setValue converts the text and
 * stores it through the pointer found. Help, version and every error leave by a thrown
 * ProgramExit, so options may be partly filled by then.
 */
#include "lexdecision/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "lexdecision/settings_file.h"

namespace velmld {

namespace {

constexpr const char* kProgram = "velmld";
constexpr const char* kVersion = "1.0.1";

// The options that take a value, with the setting each fills: exactly one of
// real and integer is set.
struct ValueOption {
  // The long name without its dashes, which error messages also quote as the setting.
  const char* name;
  double DecisionOptions::*real;
  int32_t DecisionOptions::*integer;
};

// A row is enough for a long option to be parsed; its line in usageText is written separately. An
// integer row also gets the lower limit of 1 from setValue.
const ValueOption kValueOptions[] = {
    {"entry-criterion", &DecisionOptions::entryCriterion, nullptr},
    {"fast-guess", &DecisionOptions::fastGuess, nullptr},
    {"reduced-fast-guess", &DecisionOptions::reducedFastGuess, nullptr},
    {"deadline", nullptr, &DecisionOptions::deadline},
    {"lengthened-deadline", nullptr, &DecisionOptions::lengthenedDeadline},
    {"update-fg-criterion", &DecisionOptions::updateFastGuessCriterion, nullptr},
    {"update-dl-criterion", &DecisionOptions::updateDeadlineCriterion, nullptr},
    {"update-cycle", nullptr, &DecisionOptions::updateCycle},
    {"orth-cycle", nullptr, &DecisionOptions::orthographyCycle},
};

// The options without a value: each sets its flag.
bool DecisionOptions::*findFlag(std::string_view name) {
  if (name == "pedantic") return &DecisionOptions::pedantic;
  if (name == "csv") return &DecisionOptions::csv;
  return nullptr;
}

// Matches whole names only, so "dead" does not find "deadline". parseLongOption turns null into a
// usage error, while parseShortOptions dereferences the result unchecked: the names it looks up
// must stay in the table.
const ValueOption* findValueOption(std::string_view name) {
  for (const ValueOption& option : kValueOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// Ends the program with a message line and the usage text on standard error.
[[noreturn]] void failWithUsage(std::string_view message) {
  throw ProgramExit(1, std::string(message) + "\n" + usageText());
}

// Prints no usage text, unlike failWithUsage: the option is known and only its value is bad.
[[noreturn]] void failInvalid(const std::string& text, std::string_view setting) {
  throw ProgramExit(1, std::string(kProgram) + ": error: '" + text + "' is not a valid " +
                           std::string(setting) + "\n");
}

// Every integer setting is a cycle, and velm numbers cycles from 1: a cycle
// below 1 never comes, and a deadline there would decide NO at a cycle that
// does not exist.
void setValue(const ValueOption& option, const std::string& value, DecisionOptions& options) {
  if (option.real != nullptr) {
    options.*option.real = parseReal(value, option.name);
    return;
  }
  // Malformed text has already thrown in parseInteger, so only well-formed numbers such as 0 or -5
  // are left for the check below. Nothing is stored until both checks pass.
  int32_t cycle = parseInteger(value, option.name);
  if (cycle < 1) failInvalid(value, option.name);
  options.*option.integer = cycle;
}

// -o FILE: the settings file, read at once, unless this option stands in
// one itself (a file reading itself would never end).
void readOptions(const std::string& path, std::string_view argument, OptionSource source,
                 DecisionOptions& options) {
  if (source == OptionSource::SettingsFile) {
    failWithUsage(std::string(argument) + " cannot be used in a settings file");
  }
  readSettingsFile(path, options);
}

}  // namespace

const std::string& usageText() {
  // Built on the first call and kept, so the reference stays valid. The defaults in the text are
  // plain characters, not taken from DecisionOptions: a change there must be repeated here.
  static const std::string text = std::string("usage: ") + kProgram +
      " [options] [<file>...]\n"
      "\n"
      "Options:\n"
      "  -h --help                      Show this screen\n"
      "  --version                      Show version\n"
      "  -o FILE, --options=FILE        Read options from FILE\n"
      "  -a ACT, --entry-criterion=ACT  Individual entry criterion [default: 0.69]\n"
      "  -s SUM, --fast-guess=SUM       Initial fast-guess criterion [default: 10.0]\n"
      "  -d CYCLE, --deadline=CYCLE     Initial decision deadline [default: 42]\n"
      "  --lengthened-deadline=CYCLE    Lengthened decision deadline [default: 48]\n"
      "  --reduced-fast-guess=SUM       Reduced fast-guess criterion [default: 1.98]\n"
      "  --update-fg-criterion=VAL      Criterion for fast-guess update [default: 0.2]\n"
      "  --update-dl-criterion=VAL      Criterion for deadline update [default: 0.112]\n"
      "  --update-cycle=CYCLE           Fast-guess/deadline update cycle [default: 20]\n"
      "  --orth-cycle=CYCLE             Cycle to identify orthography [default: 1]\n"
      "  --pedantic                     Require exact orthography match\n"
      "  --csv                          Write the decisions as CSV, with their criteria\n"
      "\n";
  return text;
}

int parseArguments(int count, const char* const* arguments, DecisionOptions& options) {
  int index = 1;
  // An empty argument has the terminating null as its first character, so it ends the options and
  // counts as a file name.
  while (index < count && arguments[index][0] == '-') {
    std::string_view argument = arguments[index];
    const char* next = index + 1 < count ? arguments[index + 1] : nullptr;
    bool consumed = argument.substr(0, 2) == "--" ? parseLongOption(argument, next, options)
                                                  : parseShortOptions(argument, next, options);
    // A parser returns true only when next was not null, so index never passes count. For "-d 40
    // words.txt" it goes from 1 to 3, the place of the file name.
    index += consumed ? 2 : 1;
  }
  return index;
}

bool parseLongOption(std::string_view argument, const char* next, DecisionOptions& options,
                     OptionSource source) {
  std::string_view body = argument.substr(2);
  std::size_t equals = body.find('=');
  // Only the first "=" splits, so a value may contain more of them: "--options=a=b" names the file
  // "a=b". Without one, equals is npos and the name is the whole body.
  std::string_view name = body.substr(0, equals);
  bool hasEquals = equals != std::string_view::npos;

  if (name == "help") throw ProgramExit(0, usageText());
  if (name == "version") {
    throw ProgramExit(0, std::string(kProgram) + " version " + kVersion + "\n");
  }
  if (bool DecisionOptions::*flag = findFlag(name)) {
    if (hasEquals) failWithUsage(std::string(argument) + " must not have an argument");
    options.*flag = true;
    return false;
  }
  // Handled apart from the table because its value is a file to read, not a field to store.
  if (name == "options") {
    if (hasEquals) {
      readOptions(std::string(body.substr(equals + 1)), argument, source, options);
      return false;
    }
    if (next == nullptr) failWithUsage(std::string(argument) + " requires an argument");
    readOptions(next, argument, source, options);
    return true;
  }
  const ValueOption* option = findValueOption(name);
  if (option == nullptr) failWithUsage("Unexpected argument: " + std::string(argument));
  if (hasEquals) {
    setValue(*option, std::string(body.substr(equals + 1)), options);
    return false;
  }
  if (next == nullptr) failWithUsage(std::string(argument) + " requires an argument");
  // The next argument is the value even when it begins with "-": "--entry-criterion -1" stores -1,
  // and "--deadline --csv" fails with '--csv' as an invalid deadline.
  setValue(*option, next, options);
  return true;
}

bool parseShortOptions(std::string_view argument, const char* next, DecisionOptions& options,
                       OptionSource source) {
  // Letters may be bundled, and the first that takes a value ends the bundle, because the rest of
  // the argument is that value. "-d40" gives "40"; "-d=40" gives "=40", which parseInteger
  // refuses.
  for (std::size_t at = 1; at < argument.size(); ++at) {
    const char letter = argument[at];
    if (letter == 'h') throw ProgramExit(0, usageText());
    if (letter == 'o') {
      std::string_view rest = argument.substr(at + 1);
      if (!rest.empty()) {
        readOptions(std::string(rest), argument, source, options);
        return false;
      }
      if (next == nullptr) failWithUsage(std::string(argument) + " requires an argument");
      readOptions(next, argument, source, options);
      return true;
    }
    // Each letter stands for a long name, so both spellings share one table row, one check and one
    // error text.
    const char* setting = letter == 'a'   ? "entry-criterion"
                          : letter == 's' ? "fast-guess"
                          : letter == 'd' ? "deadline"
                                          : nullptr;
    if (setting == nullptr) continue;  // unknown letters are ignored
    std::string_view rest = argument.substr(at + 1);
    if (!rest.empty()) {
      setValue(*findValueOption(setting), std::string(rest), options);
      return false;
    }
    if (next == nullptr) failWithUsage(std::string(argument) + " requires an argument");
    setValue(*findValueOption(setting), next, options);
    return true;
  }
  // No letter took a value, so the following argument is left for the caller to read.
  return false;
}

double parseReal(const std::string& text, std::string_view setting) {
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
  // make a good number fail.
  errno = 0;
  // end shows how much was read: it stays at the start for empty text and stops at the "x" of
  // "0.5x", and both are refused below. "1e999" is read whole but overflows, which ERANGE reveals.
  double value = std::strtod(text.c_str(), &end);
  // A criterion that is not a number would silently never be met.
  if (end == text.c_str() || errno == ERANGE || *end != '\0' || std::isnan(value)) {
    failInvalid(text, setting);
  }
  return value;
}

int32_t parseInteger(const std::string& text, std::string_view setting) {
  char* end = nullptr;
  errno = 0;
  // Base 10 is fixed, so "010" is ten, and "0x10" stops at the "x" and is refused.
  long value = std::strtol(text.c_str(), &end, 10);
  // Where long has 64 bits, strtol takes 3000000000 without an error, and only the comparison with
  // the int32_t limits keeps the cast below from changing the value.
  if (end == text.c_str() || errno == ERANGE || *end != '\0' ||
      value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    failInvalid(text, setting);
  }
  return static_cast<int32_t>(value);
}

}  // namespace velmld
