/*
 * Starts a server with its standard output on a pipe and its standard error in a temporary file.
 * The constructor returns once the first line has arrived, so a test can then ask for the port.
 * stop ends the child and removes the error file, for the destructor as well as for a failed
 * start.
 */
#include "tests/support/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/file_text.h"

namespace velm::testing {

namespace {

// In the child: standard output to `out`, standard error to `errorPath`.
[[noreturn]] void execServer(const std::string& program, const std::vector<std::string>& arguments,
                             int out, const std::string& errorPath) {
  // No O_CREAT is needed: the constructor made the file before the fork.
  int err = open(errorPath.c_str(), O_WRONLY | O_TRUNC);
  if (err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// The first line of `descriptor`, read a byte at a time so that nothing
// after it is taken; empty when the writer ends or a minute passes first.
std::string readFirstLine(int descriptor) {
  std::string line;
  for (;;) {
    pollfd ready{descriptor, POLLIN, 0};
    if (poll(&ready, 1, 60000) != 1) return "";
    char c = 0;
    // A line cut off by the end of the output counts as no line.
    if (read(descriptor, &c, 1) != 1) return "";
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace

ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& arguments) {
  char name[] = "/tmp/velm-server-XXXXXX";
  int err = mkstemp(name);
  if (err < 0) throw std::runtime_error("cannot create a temporary file");
  // The name is enough from here on: the child opens the file itself, and standardError reads it
  // by path.
  close(err);
  errorPath_ = name;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe");
  std::fflush(nullptr);
  child_ = fork();
  if (child_ < 0) throw std::runtime_error("cannot start " + program);
  if (child_ == 0) {
    close(pipeEnds[0]);
    execServer(program, arguments, pipeEnds[1], errorPath_);
  }
  // With the parent's write end closed, a child that dies early ends the read at once instead of
  // running into the time limit.
  close(pipeEnds[1]);
  firstLine_ = readFirstLine(pipeEnds[0]);
  close(pipeEnds[0]);
  if (firstLine_.empty()) {
    // The text is read before stop removes the file. stop must be called here because the
    // destructor does not run for an object whose constructor throws.
    std::string error = standardError();
    stop();
    throw std::runtime_error(program + " printed no first line; standard error: " + error);
  }
}

ServerProcess::~ServerProcess() { stop(); }

// Resetting child_ and errorPath_ makes a second call do nothing.
void ServerProcess::stop() {
  if (child_ > 0) {
    kill(child_, SIGTERM);
    waitpid(child_, nullptr, 0);
    child_ = -1;
  }
  if (!errorPath_.empty()) unlink(errorPath_.c_str());
  errorPath_.clear();
}

int ServerProcess::port() const {
  size_t colon = firstLine_.rfind(':');
  if (colon == std::string::npos) return -1;
  return std::atoi(firstLine_.c_str() + colon + 1);
}

std::string ServerProcess::standardError() const { return readFile(errorPath_); }

}  // namespace velm::testing
