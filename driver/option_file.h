// Option files: files of command-line options read with -o, and the defaults
// file ~/.velmdefaults read before the command line.
//
// Each data line (comments begin with "#") is split at blanks, colons, commas
// and tabs into at most 256 fields; the first must be an option, and an option
// and its arguments must stand on one line. Option files may read further
// option files with -o; a file that would read itself again is refused, and
// so is nesting deeper than kMaxOptionFileNesting.
#ifndef VELM_DRIVER_OPTION_FILE_H_
#define VELM_DRIVER_OPTION_FILE_H_

#include <string>

namespace velm {

class OptionParser;

// The most fields one line of an option file may hold.
constexpr size_t kMaxOptionFileFields = 256;
// The most option files read inside each other.
constexpr size_t kMaxOptionFileNesting = 64;

// Reads the options of the file at `path` into `parser`'s Options. Raises
// "Cannot open %s: %s" when the file cannot be read, "Cannot read options
// from %s: it is not a regular file" for a device or a FIFO, "option file %s
// is nested more than 64 deep through -o", and passes on any error of the
// options unchanged.
void readOptionsFile(const std::string& path, OptionParser& parser);

// True when `path` can be opened for reading.
bool isReadableFile(const std::string& path);

// $HOME/.velmdefaults when that file exists, else the empty text. An unset
// HOME counts as empty. A failing status query other than a missing file
// raises "Error with file %s: %s".
std::string defaultsFilePath();

}  // namespace velm

#endif  // VELM_DRIVER_OPTION_FILE_H_
