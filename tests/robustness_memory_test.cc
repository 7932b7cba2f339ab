// velm out of memory: under a small address-space limit, the run ends with
// "VELM error: out of memory while ..." naming what it was reading, and
// status 1, never with a crash.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/file_text.h"
#include "tests/support/temp_directory.h"

namespace velm {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct Ending {
  int status = -1;
  int signal = 0;
  std::string err;
};

Ending runUnderLimit(rlim_t bytes, const std::string& errPath) {
  pid_t pid = fork();
  if (pid == 0) {
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (err < 0 || chdir(SOURCE_DIR) != 0) _exit(127);
    dup2(err, 2);
    freopen("/dev/null", "w", stdout);
    rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
    execl(VELM_BINARY, VELM_BINARY, "-q", "--nofiles", "cat", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Ending ending;
  if (WIFEXITED(status)) ending.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
  ending.err = testing::readFile(errPath);
  return ending;
}

TEST(OutOfMemory, IsReportedWithWhatWasBeingRead) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit here";
  testing::TempDirectory dir;
  int reported = 0;
  // The limit where loading the English language runs out lies somewhere
  // here; below it the program cannot even be loaded (status 127).
  for (rlim_t megabytes = 6; megabytes <= 24; ++megabytes) {
    Ending ending = runUnderLimit(megabytes << 20, dir.file("err"));
    EXPECT_EQ(ending.signal, 0) << megabytes << " MB: " << ending.err;
    if (ending.status == 1) {
      EXPECT_EQ(ending.err.rfind("VELM error: out of memory while reading the language ", 0), 0u)
          << megabytes << " MB: " << ending.err;
      ++reported;
    }
  }
  EXPECT_GE(reported, 1);
}

}  // namespace
}  // namespace velm
