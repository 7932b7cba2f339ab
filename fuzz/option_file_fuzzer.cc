// Fuzzes option files: the input becomes the file "fuzzed.options" in the
// sandbox, read with -o as the command line reads it. Such a file may read
// itself or the sandbox's other files through -o. Faults must come out as
// velm::Error; -h and --version end the program through ProgramEnd.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/error.h"
#include "driver/option_file.h"
#include "driver/option_parser.h"
#include "driver/options.h"
#include "driver/program_end.h"
#include "fuzz/option_input.h"
#include "fuzz/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const velm::fuzz::Sandbox& sandbox = velm::fuzz::Sandbox::instance();
  std::string_view text = velm::fuzz::asText(data, size);
  if (!velm::fuzz::isSafeOptionInput(text)) return -1;
  std::string path = sandbox.writeFile("fuzzed.options", text);
  velm::Options options;
  velm::OptionParser parser(options, "velm");
  try {
    velm::readOptionsFile(path, parser);
  } catch (const velm::Error&) {
  } catch (const velm::ProgramEnd&) {
  }
  return 0;
}
