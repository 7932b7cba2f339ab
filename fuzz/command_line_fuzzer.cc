// Fuzzes the command line of velm: the input is split at NUL bytes into the
// arguments after the program name and read into fresh Options. The sandbox
// holds one file, "fuzzed.options", for -o (and -b and -p) to name. Faults
// must come out as velm::Error; -h and --version end the program through
// ProgramEnd.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "driver/command_line.h"
#include "driver/options.h"
#include "driver/program_end.h"
#include "fuzz/option_input.h"
#include "fuzz/sandbox.h"

namespace {

std::vector<std::string> argumentsOf(std::string_view text) {
  std::vector<std::string> arguments{"velm"};
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\0', start);
    arguments.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string optionFile =
      velm::fuzz::Sandbox::instance().writeFile("fuzzed.options", "-a -e -m 0.05\n-q\n");
  std::string_view text = velm::fuzz::asText(data, size);
  if (!velm::fuzz::isSafeOptionInput(text)) return -1;
  velm::Options options;
  try {
    velm::parseCommandLine(argumentsOf(text), options);
  } catch (const velm::Error&) {
  } catch (const velm::ProgramEnd&) {
  }
  return 0;
}
