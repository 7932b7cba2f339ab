// Error: the one exception type of velm. It carries a single formatted message,
// which the program entry reports as "VELM error: <message>." and the batch
// interpreter as "error: <message>".
#ifndef VELM_COMMON_ERROR_H_
#define VELM_COMMON_ERROR_H_

#include <stdexcept>
#include <string>

namespace velm {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// An Error that ends the run even where other errors are reported and
// passed over (the batch interpreter's command lines): a result file that
// cannot be written, input that cannot be read as lines.
class RunEndingError : public Error {
 public:
  using Error::Error;
};

}  // namespace velm

#endif  // VELM_COMMON_ERROR_H_
