// The command line of velmld: velmld [options] [<file>...]. Options are read
// up to the first argument that does not begin with "-"; that one and all
// later ones are file names. Help, version and every error end the program
// through ProgramExit, before any input is read.
#ifndef VELMLD_COMMAND_LINE_H
#define VELMLD_COMMAND_LINE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "lexdecision/decision_options.h"

namespace velmld {

// Thrown to end the program: text goes to standard output when status is 0
// (help, version), else to standard error.
class ProgramExit {
 public:
  ProgramExit(int status, std::string text) : status_(status), text_(std::move(text)) {}
  int status() const { return status_; }
  const std::string& text() const { return text_; }

 private:
  int status_;
  std::string text_;
};

// "usage: velmld [options] [<file>...]" and the option list, ending with an
// empty line.
const std::string& usageText();

// Fills options from arguments[1..count) and returns the index of the first
// file argument (count when there is none). Throws ProgramExit.
int parseArguments(int count, const char* const* arguments, DecisionOptions& options);

// Where an option stands: a settings file may not read another with -o.
enum class OptionSource { CommandLine, SettingsFile };

// Each reads one option argument; next is the following argument or null.
// Returns whether next was consumed as the value. -o FILE (--options=FILE)
// reads the settings file at once (settings_file.h). Throws ProgramExit.
bool parseLongOption(std::string_view argument, const char* next, DecisionOptions& options,
                     OptionSource source = OptionSource::CommandLine);
bool parseShortOptions(std::string_view argument, const char* next, DecisionOptions& options,
                       OptionSource source = OptionSource::CommandLine);

// The whole text as a double (anything strtod reads, after optional leading
// white space, except not-a-number) or a decimal 32-bit integer. Otherwise
// throws ProgramExit with "velmld: error: 'TEXT' is not a valid SETTING".
// The options refuse an integer below 1 with the same message: every
// integer setting is a cycle.
double parseReal(const std::string& text, std::string_view setting);
int32_t parseInteger(const std::string& text, std::string_view setting);

}  // namespace velmld

#endif
