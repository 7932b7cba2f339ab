/*
 * Writes a run's arguments as shell text, and derives the merged run's arguments from those of a
 * shard.
 */
#include "driver/command_record.h"

#include <algorithm>

namespace velm {

namespace {

// Empty text is not plain: unquoted it would vanish from the line, so shellQuoted turns it into
// ''.
bool isPlainShellWord(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("%+,-./:=@_").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

}  // namespace

std::string shellQuoted(const std::string& text) {
  if (isPlainShellWord(text)) return text;
  std::string quoted = "'";
  // A quote closes the quoted part, adds an escaped quote and opens a new part: it's becomes
  // 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string commandLineText(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return "";
  const std::string& program = arguments[0];
  // Without a "/" rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  std::string line = shellQuoted(program.substr(program.rfind('/') + 1));
  for (size_t i = 1; i < arguments.size(); ++i) line += ' ' + shellQuoted(arguments[i]);
  return line;
}

std::vector<std::string> mergedRunArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> merged;
  bool jobsGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (i > 0 && (argument == "--shard" || argument == "--rdir")) {
      // Skips the option's value too; the loop's own step then passes it.
      ++i;
      continue;
    }
    jobsGiven = jobsGiven || (i > 0 && (argument == "-j" || argument == "--jobs"));
    merged.push_back(argument);
  }
  if (!jobsGiven && !merged.empty()) merged.insert(merged.begin() + 1, {"-j", "1"});
  return merged;
}

}  // namespace velm
