// The exception types of velmview. A UsageError is a fault of its command
// line; a RequestError is a fault of one request and carries the HTTP status
// it is answered with. Faults of the network code arrive as velm::Error.
#ifndef VELMVIEW_ERROR_H_
#define VELMVIEW_ERROR_H_

#include <stdexcept>
#include <string>

namespace velmview {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RequestError : public std::runtime_error {
 public:
  RequestError(int status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace velmview

#endif  // VELMVIEW_ERROR_H_
