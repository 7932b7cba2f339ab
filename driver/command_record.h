// The command line of a run as its parameters file records it ("# Command:
// velm -P LetterNoise 0.05 cat"), quoted so that it can be pasted back into
// a shell.
#ifndef VELM_DRIVER_COMMAND_RECORD_H_
#define VELM_DRIVER_COMMAND_RECORD_H_

#include <string>
#include <vector>

namespace velm {

// `text` as one word of a POSIX shell: as it is when it holds only letters,
// digits and "%+,-./:=@_", else in single quotes (a quote inside as '\'').
std::string shellQuoted(const std::string& text);

// The program's name (arguments[0] without its directory: the line does not
// depend on where the program was built or installed) and every further
// argument, each shell-quoted, separated by blanks.
std::string commandLineText(const std::vector<std::string>& arguments);

// The arguments of the run that the merge of a shard's run stands for: the
// shard's without --shard K/N and --rdir DIR (the merge has a directory of
// its own), with -j 1 after the program's name when no -j or --jobs is
// given, since a shard's units each draw from their own stream as a -j run's
// do.
std::vector<std::string> mergedRunArguments(const std::vector<std::string>& arguments);

}  // namespace velm

#endif  // VELM_DRIVER_COMMAND_RECORD_H_
