// Standard output checks: result lines that went nowhere (a full disk, a
// closed pipe) must end the run as an error, not as a success.
#ifndef VELM_COMMON_CONSOLE_H_
#define VELM_COMMON_CONSOLE_H_

namespace velm {

// Writes out what standard output holds (C and C++ streams alike). Raises
// "Cannot write standard output: %s" with the system's text when this or an
// earlier write to standard output failed.
void flushStandardOutput();

}  // namespace velm

#endif  // VELM_COMMON_CONSOLE_H_
