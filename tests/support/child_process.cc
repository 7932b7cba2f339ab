/*
 * Forks a child for the action and brings its text back over a pipe, which the parent reads to its
 * end before it collects the exit status.
 */
#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace velm::testing {

namespace {

// In the child: the action's text, or what it raised.
std::string actionText(const std::function<std::string()>& action) {
  try {
    return action();
  } catch (const std::exception& error) {
    return std::string("(the action raised: ") + error.what() + ")";
  }
}

}  // namespace

std::string runInChild(const std::function<std::string()>& action) {
  int channel[2];
  if (pipe(channel) != 0) throw std::runtime_error("cannot make a pipe");
  // The child inherits a copy of the stdio buffers, so text still pending here could be printed
  // twice.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    close(channel[0]);
    std::string text = actionText(action);
    bool written = write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    _exit(written ? 0 : 1);
  }
  // While the parent holds a write end, the loop below would never see end of file.
  close(channel[1]);
  std::string text;
  char buffer[4096];
  // Reading comes before waitpid: a text larger than the pipe holds would block the child in
  // write, and both would wait forever.
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(the child failed)";
  return text;
}

}  // namespace velm::testing
