// Output naming: the file stem of a run, the names of its output directory and
// result files, and their creation.
//
// Output files are never overwritten. A name is the first free one of the
// sequence base + extension, base + "-1" + extension, base + "-2" + extension
// ... The create functions claim a name atomically (mkdir, or open with
// O_CREAT | O_EXCL) and move on to the next candidate when another process
// took it first, so runs started side by side in one directory never write
// into each other's files. Without such a race they choose the same name as
// uniqueFileName.
#ifndef VELM_DRIVER_OUTPUT_FILES_H_
#define VELM_DRIVER_OUTPUT_FILES_H_

#include <string>

#include "results/activation_writer.h"
#include "results/output_file.h"

namespace velm {

// The stem of every file name of a run, from the prepared WORD (single
// stimulus) or the batch path as typed: "results" for "--", for a text of
// only blanks "+" and for a text that keeps no character; else the part
// after the last "/", "\" or ":", keeping only letters A-Z, a-z and digits.
std::string fileStem(const std::string& input);

// `stimulus` with every character other than A-Z, a-z and 0-9 replaced by
// "_": the base of its activation file name.
std::string fileNameOfStimulus(const std::string& stimulus);

// Candidate `number` of the name sequence: base + extension for 0, else
// base + "-<number>" + extension.
std::string candidateFileName(const std::string& base, const std::string& extension, int number);

// The first candidate, from number 0 (or from 1 when `numberedFromStart`),
// that does not exist. Raises "Error with file %s: %s" when a status query
// fails for another reason than a missing path.
std::string uniqueFileName(const std::string& base, const std::string& extension,
                           bool numberedFromStart);

// Creates directory `path` with mode 0700 less the file-creation mask.
// Raises "Cannot create directory %s: %s".
void createDirectory(const std::string& path);

// Creates and returns the first free directory name of the sequence for
// `base` and `extension` (not numbered from the start). Raises "Cannot create
// directory %s: %s" or "Error with file %s: %s".
std::string createUniqueDirectory(const std::string& base, const std::string& extension);

// Creates the first free file name of the sequence for writing (mode 0666
// less the file-creation mask) and returns its descriptor, with its name in
// `path`. On a failure other than a taken name returns -1 with errno set and
// `path` naming the file that could not be made. Raises "Error with file
// %s: %s" when a status query fails.
int createUniqueFile(const std::string& base, const std::string& extension,
                     bool numberedFromStart, std::string& path);

// Claims and opens the first free name of base + extension, base + "-1" +
// extension ... (numbered from the start when `numbered`) for a result file
// of `kind` ("RT", "STATS", "ACTS"). Raises "Cannot create %s file %s: %s".
OutputFile createResultFile(const char* kind, const std::string& base,
                            const std::string& extension, bool numbered);

// The creator of a run's activation files: `directory` (ending in "/") +
// fileNameOfStimulus + `extension`.
ActivationFileCreator activationFileCreator(const std::string& directory,
                                            const std::string& extension);

// The output directory of a run, created when needed, for the --rdir value
// `resultDirectory` (empty when not given) and the file stem: the --rdir
// directory (created when missing, else used as it is), or else a new
// stem.velm, stem-1.velm ... Returns the directory's name: the --rdir value
// as given, or the name created.
std::string createOutputDirectory(const std::string& resultDirectory, const std::string& stem);

}  // namespace velm

#endif  // VELM_DRIVER_OUTPUT_FILES_H_
