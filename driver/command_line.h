// parseCommandLine: velm [OPTIONS]... [WORD] [MAXCYCLES]
#ifndef VELM_DRIVER_COMMAND_LINE_H_
#define VELM_DRIVER_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "driver/options.h"

namespace velm {

// Reads the options of `args` (args[0] is the name the program was invoked
// by) into `options`, then WORD and MAXCYCLES. The first argument that does
// not begin with "-" ends the options. In batch mode there is no WORD, so the
// first positional argument is MAXCYCLES. Raises an Error on any fault;
// -h, --version and --speedtest throw ProgramEnd.
void parseCommandLine(const std::vector<std::string>& args, Options& options);

}  // namespace velm

#endif  // VELM_DRIVER_COMMAND_LINE_H_
