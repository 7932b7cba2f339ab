// Run: what one run of velm holds from start-up to its end. The entry owns it;
// every start-up step reads and fills it.
#ifndef VELM_DRIVER_RUN_H_
#define VELM_DRIVER_RUN_H_

#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/run_state.h"

namespace velm {

struct Run {
  // The name the program was invoked by, and all arguments including it.
  std::string programName;
  std::vector<std::string> arguments;
  Options options;
  RunState state;
  // The directory of the language in use, found by the language search.
  std::string languageDirectory;
};

}  // namespace velm

#endif  // VELM_DRIVER_RUN_H_
