// Settings files: velmld's options read from a file with -o FILE, in the
// style of velm's option files. Each line holds options with their values
// as on the command line ("--deadline 50" or "--deadline=50"; an option and
// its value on one line); "#" begins a comment line. The settings apply
// where -o stands, so later options on the command line change them.
#ifndef VELMLD_SETTINGS_FILE_H
#define VELMLD_SETTINGS_FILE_H

#include <string>

#include "lexdecision/decision_options.h"

namespace velmld {

// Reads the options of the file at `path` into `options`. Throws
// ProgramExit with status 1 and a message naming the file for a file that
// cannot be read, a field that is no option, a settings file naming another
// and every fault of an option; help and version end the program as on the
// command line.
void readSettingsFile(const std::string& path, DecisionOptions& options);

}  // namespace velmld

#endif
