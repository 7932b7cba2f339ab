// Error: the one exception type of the analysis tools velmplot and velmcsv.
// It carries a single message, which each tool's main reports as
// "<tool>: <message>" on standard error.
#ifndef ANALYSIS_ERROR_H_
#define ANALYSIS_ERROR_H_

#include <stdexcept>
#include <string>

namespace analysis {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A fault in the command line; main adds a pointer to --help.
class UsageError : public Error {
 public:
  explicit UsageError(const std::string& message) : Error(message) {}
};

}  // namespace analysis

#endif  // ANALYSIS_ERROR_H_
