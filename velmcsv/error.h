// Error: the one exception type of velmcsv. It carries a single message,
// which main reports as "velmcsv: <message>" on standard error.
#ifndef VELMCSV_ERROR_H_
#define VELMCSV_ERROR_H_

#include <stdexcept>
#include <string>

namespace velmcsv {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A fault in the command line; main adds a pointer to --help.
class UsageError : public Error {
 public:
  explicit UsageError(const std::string& message) : Error(message) {}
};

}  // namespace velmcsv

#endif  // VELMCSV_ERROR_H_
