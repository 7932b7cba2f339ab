// Error: the one exception type of velmplot. It carries a single message,
// which main reports as "velmplot: <message>" on standard error.
#ifndef VELMPLOT_ERROR_H_
#define VELMPLOT_ERROR_H_

#include <stdexcept>
#include <string>

namespace velmplot {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A fault in the command line; main adds a pointer to --help.
class UsageError : public Error {
 public:
  explicit UsageError(const std::string& message) : Error(message) {}
};

}  // namespace velmplot

#endif  // VELMPLOT_ERROR_H_
