// readOptionLines: the reading of option files, shared by velm (-o and the
// defaults file ~/.velmdefaults) and velmld (-o). Every data line of the
// file (comments begin with "#"; a byte-order mark at the start is passed
// over) is split at blanks, colons, commas and tabs; what the fields mean
// is the caller's.
#ifndef VELM_COMMON_OPTION_LINES_H_
#define VELM_COMMON_OPTION_LINES_H_

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velm {

// A file's device and inode: two names of one file have the same.
using OptionFileId = std::pair<unsigned long long, unsigned long long>;

// The identity of the option file at `path`. Raises "Cannot open %s: %s"
// when its status cannot be read or it is a directory, and "Cannot read
// options from %s: it is not a regular file" for a device or a FIFO (which
// might never end).
OptionFileId identifyOptionFile(const std::string& path);

// Calls `takeLine` with the fields of every line of the file that holds a
// field, in order. Raises what identifyOptionFile raises, "Cannot open %s:
// %s" when the file cannot be opened, and passes on the errors of
// `takeLine` unchanged.
using OptionLineReader = std::function<void(const std::vector<std::string>& fields)>;
void readOptionLines(const std::string& path, const OptionLineReader& takeLine);

}  // namespace velm

#endif  // VELM_COMMON_OPTION_LINES_H_
