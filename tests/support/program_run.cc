/*
 * Runs a program to its end with its standard streams tied to temporary files. runProgram fills
 * the input file and forks; the child redirects its streams and becomes the program, while the
 * parent waits and then reads both output files. With files instead of pipes, neither side blocks
 * on a full pipe, however much the program prints.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velm::testing {

namespace {

// A temporary file that is removed when this object goes.
class TempFile {
 public:
  TempFile() {
    char name[] = "/tmp/velm-test-XXXXXX";
    descriptor_ = mkstemp(name);
    if (descriptor_ < 0) throw std::runtime_error("cannot create a temporary file");
    path_ = name;
  }
  ~TempFile() {
    close(descriptor_);
    unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int descriptor() const { return descriptor_; }
  const std::string& path() const { return path_; }
  // Opens the path afresh to read from the start, because descriptor_ shares its offset with the
  // child that wrote through it.
  std::string contents() const {
    std::ifstream file(path_, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  int descriptor_ = -1;
  std::string path_;
};

// In the child: set up its surroundings and run the program; never returns.
[[noreturn]] void execChild(const std::string& program, const std::vector<std::string>& arguments,
                            const ProgramSettings& settings, const TempFile& input,
                            const TempFile& out, const TempFile& err) {
  // This precedes execv, so a relative `program` is looked up from the new directory. A failed
  // step in the child shows up as status 127, as a shell reports a command it cannot find.
  if (!settings.directory.empty() && chdir(settings.directory.c_str()) != 0) _exit(127);
  if (settings.home && setenv("HOME", settings.home->c_str(), 1) != 0) _exit(127);
  // A new descriptor starts at offset 0; the parent's own stands at the end of the input it wrote.
  int in = open(input.path().c_str(), O_RDONLY);
  if (in < 0 || dup2(in, 0) < 0 || dup2(out.descriptor(), 1) < 0 ||
      dup2(err.descriptor(), 2) < 0)
    _exit(127);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const ProgramSettings& settings) {
  TempFile input, out, err;
  if (write(input.descriptor(), settings.input.data(), settings.input.size()) !=
      static_cast<ssize_t>(settings.input.size()))
    throw std::runtime_error("cannot write the standard input of " + program);
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot start " + program);
  if (child == 0) execChild(program, arguments, settings, input, out, err);
  int status = 0;
  if (waitpid(child, &status, 0) != child) throw std::runtime_error("lost the child " + program);
  ProgramOutcome outcome;
  // A program that exits with 3 gives 3; one ended by a signal has no exit status and gives -1.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = out.contents();
  outcome.err = err.contents();
  return outcome;
}

}  // namespace velm::testing
