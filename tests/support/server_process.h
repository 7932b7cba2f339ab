// ServerProcess: a server program started as a child process for a test,
// which prints its address on the first line of its standard output. The
// constructor waits for that line; the destructor stops the child.
#ifndef VELM_TESTS_SUPPORT_SERVER_PROCESS_H_
#define VELM_TESTS_SUPPORT_SERVER_PROCESS_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace velm::testing {

class ServerProcess {
 public:
  // Runs `program` with `arguments`; throws std::runtime_error when it ends
  // or stays silent for a minute before its first line.
  ServerProcess(const std::string& program, const std::vector<std::string>& arguments);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The first line, without its line feed.
  const std::string& firstLine() const { return firstLine_; }
  // The port of the address "http://HOST:PORT/" that ends the first line.
  int port() const;
  // What the child wrote to standard error so far.
  std::string standardError() const;

 private:
  // Ends the child and removes its standard error file.
  void stop();

  pid_t child_ = -1;
  std::string firstLine_;
  std::string errorPath_;
};

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_SERVER_PROCESS_H_
