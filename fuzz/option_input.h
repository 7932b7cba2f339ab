// What the option harnesses leave out: the speed test (a run of its own, not
// a reader), and any path with a "/" in it, so that -o can only read the
// files of the sandbox and never a terminal, a pipe or a device that would
// block the fuzzer.
#ifndef VELM_FUZZ_OPTION_INPUT_H_
#define VELM_FUZZ_OPTION_INPUT_H_

#include <string_view>

namespace velm::fuzz {

inline bool isSafeOptionInput(std::string_view text) {
  return text.find('/') == std::string_view::npos &&
         text.find("speedtest") == std::string_view::npos;
}

}  // namespace velm::fuzz

#endif  // VELM_FUZZ_OPTION_INPUT_H_
