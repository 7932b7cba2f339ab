// velm under signals and stops, through the program itself: the first
// SIGINT, SIGTERM or SIGHUP stops a batch as the stop file does (whole
// files, "Job aborted.", the statistics, status 128 + the signal), a second
// ends it at once; SIGXFSZ under a file-size limit is reported as a failed
// write; a long decay command heeds the stop file; a stop file left from an
// earlier run is pointed out; an unreadable defaults file is passed over.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/temp_directory.h"
#include "tests/support/unprivileged.h"

namespace velm {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDirectory;

struct Child {
  pid_t pid = -1;
  std::string err;  // the path of its standard error
};

struct Ending {
  int status = -1;  // the exit status, or -1 when a signal ended it
  int signal = 0;   // that signal
  std::string err;
};

// A working area everyone may read: the tiny language, a copy of velm, and
// a home directory.
class SignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(std::string(TEST_DATA_DIR) + "/tiny", dir_.file("tiny"), fs::copy_options::recursive);
    fs::copy_file(VELM_BINARY, dir_.file("velm"));
    fs::create_directory(dir_.file("home"));
    fs::permissions(dir_.path(), fs::perms::all);
  }

  // Starts velm in the directory; `prepare` runs in the child before exec.
  Child start(const std::vector<std::string>& arguments,
              const std::function<void()>& prepare = [] {}) {
    Child child;
    child.err = dir_.file("err" + std::to_string(++children_));
    std::fflush(nullptr);
    child.pid = fork();
    if (child.pid == 0) {
      int err = open(child.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      int out = open("/dev/null", O_WRONLY);
      if (err < 0 || out < 0 || chdir(dir_.path().c_str()) != 0) _exit(127);
      dup2(out, 1);
      dup2(err, 2);
      setenv("HOME", dir_.file("home").c_str(), 1);
      prepare();
      std::vector<std::string> words = {dir_.file("velm"), "-q", "-l", "tiny"};
      words.insert(words.end(), arguments.begin(), arguments.end());
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return child;
  }

  Ending wait(const Child& child) {
    int status = 0;
    waitpid(child.pid, &status, 0);
    Ending ending;
    if (WIFEXITED(status)) ending.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
    ending.err = readFile(child.err);
    return ending;
  }

  // Whether process `pid` has a handler for `signal`, from the caught-signal
  // mask of /proc/PID/status.
  static bool catches(pid_t pid, int signal) {
    std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
    size_t at = status.find("SigCgt:");
    if (at == std::string::npos) return false;
    unsigned long long mask = std::stoull(status.substr(at + 7), nullptr, 16);
    return (mask >> (signal - 1) & 1) != 0;
  }

  // Waits (at most 20 s) until `condition` holds.
  static bool waitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 2000; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string file(const std::string& name) const { return dir_.file(name); }
  std::string write(const std::string& name, const std::string& text) const {
    return dir_.write(name, text);
  }

  TempDirectory dir_;
  int children_ = 0;
};

std::string manyWords(int count) {
  std::string batch;
  for (int i = 0; i < count; ++i) batch += i % 2 == 0 ? "cat\n" : "bat\n";
  return batch;
}

int resultLines(const std::string& rt) {
  int results = 0;
  size_t start = 0;
  while (start < rt.size()) {
    size_t end = rt.find('\n', start);
    if (rt.compare(start, 2, "; ") != 0) ++results;
    start = end == std::string::npos ? rt.size() : end + 1;
  }
  return results;
}

std::string lastLine(const std::string& text) {
  if (text.empty() || text.back() != '\n') return "(no line feed at the end)";
  size_t start = text.rfind('\n', text.size() - 2);
  return text.substr(start == std::string::npos ? 0 : start + 1, text.size() - start - 2);
}

TEST_F(SignalTest, FirstStopSignalEndsTheBatchAsTheStopFileDoes) {
  write("words.txt", manyWords(4000));
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const char* jobs : {"", "2"}) {
      SCOPED_TRACE(std::to_string(signal) + " -j " + jobs);
      std::string out = "out" + std::to_string(signal) + jobs;
      std::vector<std::string> arguments = {"-a", "--rdir", out, "-b", "words.txt"};
      if (*jobs) arguments.insert(arguments.end(), {"-j", jobs});
      Child child = start(arguments);
      ASSERT_TRUE(waitFor([&] { return resultLines(readFile(file(out + "/wordstxt.RT"))) >= 3; }));
      kill(child.pid, signal);
      Ending ending = wait(child);
      EXPECT_EQ(ending.signal, 0);
      EXPECT_EQ(ending.status, 128 + signal) << ending.err;
      std::string rt = readFile(file(out + "/wordstxt.RT"));
      EXPECT_EQ(lastLine(rt), "; Job aborted.");
      EXPECT_LT(resultLines(rt), 4000);
      EXPECT_NE(readFile(file(out + "/wordstxt.stats")).find("Total Count: "), std::string::npos);
      // Every activation file ends with a whole cycle block, its totals.
      for (const auto& entry : fs::directory_iterator(file(out))) {
        if (entry.path().extension() != ".acts") continue;
        EXPECT_EQ(lastLine(readFile(entry.path())).rfind("TPh Cycle", 0), 0u) << entry.path();
      }
    }
  }
}

TEST_F(SignalTest, SecondStopSignalEndsTheRunAtOnce) {
  // A stimulus of a million cycles: the first signal's stop would wait for
  // its end.
  write("long.txt", "1000000 cat\nbat\n");
  Child child = start({"-c", "--nofiles", "-b", "long.txt"});
  // Each signal goes when the process is ready for it, however loaded the
  // machine: the first once velm catches SIGINT, the second once that
  // first one has been taken and SIGTERM's default restored.
  ASSERT_TRUE(waitFor([&] { return catches(child.pid, SIGINT); }));
  kill(child.pid, SIGINT);
  ASSERT_TRUE(waitFor([&] { return !catches(child.pid, SIGTERM); }));
  kill(child.pid, SIGTERM);
  Ending ending = wait(child);
  EXPECT_EQ(ending.signal, SIGTERM) << ending.status << " " << ending.err;
}

TEST_F(SignalTest, LongDecayHeedsTheStopFile) {
  write("decay.txt", "cat\n!decay 2000000000\nbat\n");
  Child child = start({"--rdir", "out", "-b", "decay.txt"});
  ASSERT_TRUE(waitFor([&] { return resultLines(readFile(file("out/decaytxt.RT"))) >= 1; }));
  write("stopvelm", "");
  Ending ending = wait(child);
  EXPECT_EQ(ending.status, 0) << ending.err;
  std::string rt = readFile(file("out/decaytxt.RT"));
  EXPECT_EQ(resultLines(rt), 1);
  EXPECT_EQ(lastLine(rt), "; Job aborted.");
}

TEST_F(SignalTest, StopFileLeftFromAnEarlierRunIsPointedOutAndHonoured) {
  write("words.txt", "cat\nbat\n");
  write("stopvelm", "");
  Ending ending = wait(start({"--rdir", "out", "-b", "words.txt"}));
  EXPECT_EQ(ending.status, 0);
  EXPECT_NE(ending.err.find("warning: the stop file 'stopvelm' exists"), std::string::npos)
      << ending.err;
  EXPECT_EQ(resultLines(readFile(file("out/wordstxt.RT"))), 1);
}

TEST_F(SignalTest, FileSizeLimitIsReportedNotDiedOf) {
  write("words.txt", manyWords(50));
  Ending ending = wait(start({"-a", "--rdir", "out", "-b", "words.txt"}, [] {
    signal(SIGXFSZ, SIG_DFL);
    rlimit limit{20000, 20000};
    setrlimit(RLIMIT_FSIZE, &limit);
  }));
  EXPECT_EQ(ending.signal, 0);
  EXPECT_EQ(ending.status, 1);
  EXPECT_NE(ending.err.find("Cannot write "), std::string::npos) << ending.err;
  EXPECT_NE(ending.err.find("File too large"), std::string::npos) << ending.err;
}

TEST_F(SignalTest, UnreadableDefaultsFileIsPassedOverWithAWarning) {
  if (geteuid() != 0 && access("/", W_OK) == 0) GTEST_SKIP() << "cannot make a file unreadable";
  write("home/.velmdefaults", "-x 3\n");
  chmod(file("home/.velmdefaults").c_str(), 0);
  fs::permissions(file("home"), fs::perms::all);
  Ending ending = wait(start({"--nofiles", "cat"}, [] {
    if (!testing::dropRootPrivileges()) _exit(126);
  }));
  EXPECT_EQ(ending.status, 0) << ending.err;
  EXPECT_NE(ending.err.find("warning: cannot read the defaults file " + file("home/.velmdefaults") +
                            ": Permission denied; it is skipped"),
            std::string::npos)
      << ending.err;
}

}  // namespace
}  // namespace velm
