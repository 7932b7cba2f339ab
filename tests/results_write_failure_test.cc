// A run whose result files cannot be written must say so and fail. The file
// size limit of the process stands in for a full disk: a write beyond it
// fails with EFBIG, as one on a full file system fails with ENOSPC.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/language_copy.h"

namespace velm {
namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

// Runs velm in `directory` with files limited to `fileSizeLimit` bytes;
// standard output is discarded, standard error kept.
Outcome runVelmWithFileLimit(const std::string& directory, rlim_t fileSizeLimit,
                             const std::vector<std::string>& arguments) {
  std::string errPath = directory + "/stderr-" + std::to_string(getpid());
  pid_t child = fork();
  if (child == 0) {
    int out = open("/dev/null", O_WRONLY);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(directory.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    // Without the signal a write beyond the limit fails with EFBIG instead
    // of killing the process. The error report stays far below the limit.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{fileSizeLimit, fileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<char*> argv{const_cast<char*>(VELM_BINARY)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(VELM_BINARY, argv.data());
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  std::ifstream in(errPath);
  std::stringstream text;
  text << in.rdbuf();
  outcome.err = text.str();
  unlink(errPath.c_str());
  return outcome;
}

TEST(WriteFailure, ActivationFileBeyondTheLimitIsReportedAndTheRunFails) {
  // The run works beside its own copy of the tiny language.
  testing::LanguageCopy language;
  std::string work = language.path() + "/..";
  Outcome outcome = runVelmWithFileLimit(work, 4096, {"-q", "-l", "tiny", "-a", "-m", "0.0001", "cat"});
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(outcome.err.rfind("VELM error: Cannot write cat.velm/cat.acts: File too large.\n", 0), 0u)
      << outcome.err;
}

TEST(WriteFailure, WithinTheLimitTheSameRunSucceeds) {
  testing::LanguageCopy language;
  std::string work = language.path() + "/..";
  Outcome outcome = runVelmWithFileLimit(work, 1 << 24, {"-q", "-l", "tiny", "-a", "-m", "0.0001", "cat"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  std::ifstream acts(work + "/cat.velm/cat.acts");
  EXPECT_TRUE(acts.good());
}

}  // namespace
}  // namespace velm
