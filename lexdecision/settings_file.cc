/*
 * Applies the options in a settings file by passing each line's fields to the same parsers that
 * serve the command line. Fields are handled in order and written straight into the caller's
 * options, so a failure does not undo the settings applied before it. Errors leave as ProgramExit
 * with the file named in the message.
 */
#include "lexdecision/settings_file.h"

#include <vector>

#include "common/error.h"
#include "common/option_lines.h"
#include "lexdecision/command_line.h"

namespace velmld {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& message) {
  throw ProgramExit(1, "velmld: " + path + ": " + message + "\n");
}

// The message of a refused option without the program's prefix and the
// usage text that follow it on the command line.
std::string messageOf(const ProgramExit& exit) {
  // Keeps the first line only, then drops the prefix if present: "velmld: error: bad value"
  // becomes "bad value", and fail() puts the program name and path in front.
  std::string text = exit.text().substr(0, exit.text().find('\n'));
  const std::string prefix = "velmld: error: ";
  return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

void applyLine(const std::vector<std::string>& fields, const std::string& path,
               DecisionOptions& options) {
  for (size_t at = 0; at < fields.size();) {
    const std::string& argument = fields[at];
    if (argument[0] != '-') fail(path, "'" + argument + "' is not an option");
    // Null at the last field, so an option cannot take its value from the following line.
    const char* next = at + 1 < fields.size() ? fields[at + 1].c_str() : nullptr;
    bool consumed = false;
    try {
      consumed = argument.rfind("--", 0) == 0
                     ? parseLongOption(argument, next, options, OptionSource::SettingsFile)
                     : parseShortOptions(argument, next, options, OptionSource::SettingsFile);
    } catch (const ProgramExit& exit) {
      // Status 0 is a requested exit, not a fault, so it passes through unchanged.
      if (exit.status() == 0) throw;
      fail(path, messageOf(exit));
    }
    // Skips the value too when the parser took it from next: "--deadline 50" advances by two.
    at += consumed ? 2 : 1;
  }
}

}  // namespace

void readSettingsFile(const std::string& path, DecisionOptions& options) {
  try {
    velm::readOptionLines(path, [&](const std::vector<std::string>& fields) {
      applyLine(fields, path, options);
    });
  } catch (const velm::Error& error) {
    throw ProgramExit(1, std::string("velmld: ") + error.what() + "\n");
  }
}

}  // namespace velmld
