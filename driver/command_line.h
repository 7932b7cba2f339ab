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

// The checks of the settings as a whole once they are read: a WORD in
// single-stimulus mode ("No input word provided"), the batch, shard and
// stepping combinations. Raises an Error.
void checkInput(const Options& options);

// MAXCYCLES: sets options.defaultMaxCycles. Raises "Invalid maximum cycles
// value - %s" for no 32-bit integer and "maximum cycles must be greater than
// zero" below 1.
void setMaxCycles(const std::string& argument, Options& options);

}  // namespace velm

#endif  // VELM_DRIVER_COMMAND_LINE_H_
