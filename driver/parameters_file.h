// Parameters files: lines of a parameter name and a value, read with -p and
// written as "parameters" into the output directory of a run.
//
// A written file records the seed of the random generator of the run in a
// comment line after its first line and, for a run, its command line in
// the comment line after that; it groups the parameters by layer under
// "# ..." headings, marks with "*" every value that differs from the
// language's default and puts before the line of each stepped parameter a
// comment giving its range. The reader reads past the mark, so a run's own
// file can be read back. The reader skips every comment line.
#ifndef VELM_DRIVER_PARAMETERS_FILE_H_
#define VELM_DRIVER_PARAMETERS_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "common/run_seed.h"
#include "driver/options.h"

namespace velm {

class Model;

// What a run's parameters file records beside the values.
struct RunDescription {
  // The run's command line ("velm -P LetterNoise 0.05 cat"), written as
  // "# Command: <command>" after the seed line; none when empty.
  std::string command;
  // Each is marked "# <name> is stepped from <start> to <end> in steps of
  // <step>" before the parameter's line.
  std::vector<SteppingRecord> stepping;
};

// Applies every data line of `path` ("#" starts a comment; name and value
// separated by blanks, colons, commas or tabs) to `model`, line by line.
// Raises on the first faulty line; the lines before it stay applied.
void readParametersFile(Model& model, const std::string& path);

// The text of the parameters file for the current values of `model`, with
// "# Random seed: <randomSeed>" as its second line and `run` recorded.
std::string parametersFileText(const Model& model, RunSeed randomSeed,
                               const RunDescription& run = {});

// Writes parametersFileText to `path`, replacing any earlier file of that
// name as a whole: the text goes to a new file beside it that then takes the
// name, so a run writing the same path at the same moment never leaves a
// mixture of two files. Raises "Cannot write parameters file %s: %s" or
// WriteError.
void writeParametersFile(const Model& model, RunSeed randomSeed, const std::string& path,
                         const RunDescription& run = {});

// The parameters file of a run into `directory`, which may hold one from an
// earlier run (a reused --rdir): "parameters" replaced as writeParametersFile
// does when there is none or when it holds the same values (its comment
// lines, the seed, command and stepping lines among them, aside); otherwise the earlier file stays and the text goes
// to the first free "parameters-1", "parameters-2" ... Returns the name
// written.
std::string writeRunParametersFile(const Model& model, RunSeed randomSeed,
                                   const std::string& directory, const RunDescription& run = {});

}  // namespace velm

#endif  // VELM_DRIVER_PARAMETERS_FILE_H_
