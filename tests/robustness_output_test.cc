// velm runs whose output cannot be written, and runs side by side in one
// directory, through the program itself: a full disk (a small tmpfs where
// this process may mount one, and a file-size limit everywhere), an
// unwritable directory, a full standard output of velm and of velmld, 16
// processes with the same word and a batch split into 16 parts. A failure must give a clear error
// and a non-zero status; what was written before it, by this run or by an
// earlier one, must stay as it was; runs side by side must lose nothing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/file_comparison.h"
#include "tests/support/temp_directory.h"
#include "tests/support/unprivileged.h"

namespace velm {
namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  ASSERT_TRUE(out.good()) << path;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The result lines of an RT file: every line that is not a "; " comment.
std::vector<std::string> resultLines(const std::string& rtPath) {
  std::vector<std::string> results;
  for (const std::string& line : linesOf(readFile(rtPath)))
    if (line.rfind("; ", 0) != 0) results.push_back(line);
  return results;
}

// Every file under `directory` with its contents, by path relative to it.
std::map<std::string, std::string> snapshot(const std::string& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(directory))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), directory).string()] = readFile(entry.path().string());
  return files;
}

// How one velm (or velmld) process is started.
struct Launch {
  std::vector<std::string> arguments;
  std::string directory;  // its working directory
  std::string program = VELM_BINARY;
  std::string standardInput = "/dev/null";
  std::string standardOutput = "/dev/null";  // opened for writing
  rlim_t fileSizeLimit = RLIM_INFINITY;
  bool asNobody = false;  // drop root's right to write anywhere
};

struct Outcome {
  int status = -1;  // -1: killed by a signal
  std::string err;
};

// A velm child process. Its standard error goes to a file outside the
// directory under test, which may be full or unwritable. The process waits
// at a gate until release(), so that many can be started together.
class VelmProcess {
 public:
  VelmProcess(const Launch& launch, const std::string& home, const std::string& errPath)
      : errPath_(errPath) {
    int gate[2];
    if (pipe(gate) != 0) throw std::runtime_error("pipe failed");
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      close(gate[1]);
      char byte;
      while (read(gate[0], &byte, 1) > 0) {
      }
      exec(launch, home);
    }
    close(gate[0]);
    gate_ = gate[1];
  }
  ~VelmProcess() {
    if (pid_ > 0 && !waited_) wait();
  }
  VelmProcess(const VelmProcess&) = delete;
  VelmProcess& operator=(const VelmProcess&) = delete;

  void release() {
    if (gate_ >= 0) close(gate_);
    gate_ = -1;
  }

  Outcome wait() {
    release();
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    Outcome outcome;
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    outcome.err = readFile(errPath_);
    return outcome;
  }

 private:
  [[noreturn]] void exec(const Launch& launch, const std::string& home) {
    int out = open(launch.standardOutput.c_str(), O_WRONLY);
    int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int in = open(launch.standardInput.c_str(), O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(launch.directory.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("HOME", home.c_str(), 1);
    if (launch.fileSizeLimit != RLIM_INFINITY) {
      // Ignored, the signal no longer kills the process at the limit: the
      // write fails with EFBIG, as it would fail with ENOSPC on a full disk.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    if (launch.asNobody && !testing::dropRootPrivileges()) _exit(127);
    std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
    for (const std::string& a : launch.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(launch.program.c_str(), argv.data());
    _exit(127);
  }

  std::string errPath_;
  pid_t pid_ = -1;
  int gate_ = -1;
  bool waited_ = false;
};

// A working area readable by everyone: the tiny language in "tiny", a home
// directory without a defaults file, and a log directory for standard error.
class RobustnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(std::string(TEST_DATA_DIR) + "/tiny", root_.file("tiny"), fs::copy_options::recursive);
    fs::create_directory(root_.file("home"));
    fs::create_directory(root_.file("logs"));
    fs::create_directory(root_.file("work"));
    chmod(root_.path().c_str(), 0755);
    chmod(root_.file("logs").c_str(), 0777);
    chmod(root_.file("work").c_str(), 0777);
  }

  std::string work() const { return root_.file("work"); }
  std::string path(const std::string& name) const { return root_.file(name); }

  std::unique_ptr<VelmProcess> start(const Launch& launch) {
    std::string errPath = root_.file("logs/err-" + std::to_string(++children_));
    return std::make_unique<VelmProcess>(launch, root_.file("home"), errPath);
  }
  Outcome run(const Launch& launch) { return start(launch)->wait(); }

  // velm as the unprivileged user, from a copy of the program beside the
  // test's files: the build itself may lie under a directory only root may
  // enter.
  Launch velmAsNobody(const std::string& directory, std::vector<std::string> arguments) const {
    Launch launch = velm(directory, std::move(arguments));
    fs::copy_file(VELM_BINARY, path("velm"), fs::copy_options::skip_existing);
    launch.program = path("velm");
    launch.asNobody = true;
    return launch;
  }

  // velm with the tiny language (from a directory beside `directory`) and a
  // fixed seed, then `arguments`.
  Launch velm(const std::string& directory, std::vector<std::string> arguments) const {
    std::vector<std::string> all{"-q", "-l", "../tiny", "--seed", "1"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return Launch{all, directory};
  }

  testing::TempDirectory root_;
  int children_ = 0;
};

// --- A full disk ---

// A batch whose first stimulus has a modest activation file and whose second
// runs long enough to need far more room than the first.
constexpr const char* kBatch = "cat\ntacsab 400\n";
const std::vector<std::string> kBatchRun{"-a", "-m", "0.001", "-b", "b.txt"};

class FullDiskTest : public RobustnessTest {
 protected:
  // The batch run's files in a directory with room enough, for comparison.
  void SetUp() override {
    RobustnessTest::SetUp();
    fs::create_directory(path("reference"));
    writeFile(path("reference/b.txt"), kBatch);
    Outcome outcome = run(velm(path("reference"), kBatchRun));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    reference_ = snapshot(path("reference/btxt.velm"));
    ASSERT_EQ(reference_.count("cat.acts"), 1u);
  }

  // In `directory`: an earlier run of "cat", then the batch file; returns
  // the earlier run's files.
  std::map<std::string, std::string> prepare(const std::string& directory) {
    Outcome earlier = run(velm(directory, {"cat"}));
    EXPECT_EQ(earlier.status, 0) << earlier.err;
    writeFile(directory + "/b.txt", kBatch);
    return snapshot(directory + "/cat.velm");
  }

  // The batch run in `directory` failed as it should: a clear error with the
  // system's text, a non-zero status, the earlier run untouched, and the
  // first stimulus's results complete in the RT and activation files.
  void expectFailureKeepingWhatCameBefore(const Outcome& outcome, const std::string& directory,
                                          const std::map<std::string, std::string>& earlier,
                                          const std::string& systemText) {
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.err.rfind("VELM error: Cannot write ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find(": " + systemText + ".\n"), std::string::npos) << outcome.err;
    EXPECT_TRUE(testing::sameFiles(snapshot(directory + "/cat.velm"), earlier));
    EXPECT_TRUE(testing::sameText("btxt.velm/cat.acts", readFile(directory + "/btxt.velm/cat.acts"),
                                  reference_.at("cat.acts")));
    std::vector<std::string> results = resultLines(directory + "/btxt.velm/btxt.RT");
    ASSERT_GE(results.size(), 1u);
    EXPECT_EQ(results[0], "cat kat 83 NAMED CORRECT");
  }

  void TearDown() override {
    if (mounted_) umount2(work().c_str(), MNT_DETACH);
  }

  std::map<std::string, std::string> reference_;
  bool mounted_ = false;
};

// A tmpfs mounted in a mount namespace of this test process alone, so that
// it goes away with the process whatever happens.
bool mountSmallTmpfs(const std::string& target) {
  if (unshare(CLONE_NEWNS) != 0) return false;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount("tmpfs", target.c_str(), "tmpfs", 0, "size=1m,mode=0777") == 0;
}

// Leaves `bytes` free (in whole pages) on the file system of `directory`.
void fillLeaving(const std::string& directory, size_t bytes) {
  struct statvfs status;
  ASSERT_EQ(statvfs(directory.c_str(), &status), 0);
  size_t free = static_cast<size_t>(status.f_bavail) * status.f_frsize;
  ASSERT_GT(free, bytes);
  writeFile(directory + "/filler", std::string(free - bytes, 'x'));
}

TEST_F(FullDiskTest, FullTmpfsEndsTheRunWithAnErrorAndKeepsWhatCameBefore) {
  mounted_ = mountSmallTmpfs(work());
  if (!mounted_) GTEST_SKIP() << "this process may not mount a tmpfs";
  std::map<std::string, std::string> earlier = prepare(work());
  // Room for the parameters, RT and statistics files, the first activation
  // file and a page to spare; the second activation file needs many more.
  size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  size_t firstActs = (reference_.at("cat.acts").size() + page - 1) / page * page;
  fillLeaving(work(), firstActs + 4 * page);
  Outcome outcome = run(velm(work(), kBatchRun));
  expectFailureKeepingWhatCameBefore(outcome, work(), earlier, "No space left on device");
}

TEST_F(FullDiskTest, FileSizeLimitEndsTheRunWithAnErrorAndKeepsWhatCameBefore) {
  std::map<std::string, std::string> earlier = prepare(work());
  Launch launch = velm(work(), kBatchRun);
  launch.fileSizeLimit = reference_.at("cat.acts").size() + 4096;
  Outcome outcome = run(launch);
  expectFailureKeepingWhatCameBefore(outcome, work(), earlier, "File too large");
}

// --- Directories that cannot be written ---

TEST_F(RobustnessTest, UnwritableWorkingDirectoryIsReportedAndNothingIsMade) {
  fs::create_directory(path("locked"));
  chmod(path("locked").c_str(), 0555);
  Launch launch = velmAsNobody(path("locked"), {"-a", "cat"});
  Outcome outcome = run(launch);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "VELM error: Cannot create directory cat.velm: Permission denied.\n"
            "Type '" + launch.program + " -h' for help.\n");
  EXPECT_TRUE(fs::is_empty(path("locked")));
}

TEST_F(RobustnessTest, UnwritableResultDirectoryIsReportedAndItsFilesStay) {
  fs::create_directory(work() + "/out");
  writeFile(work() + "/out/earlier.RT", "; an earlier run\n");
  chmod((work() + "/out").c_str(), 0555);
  Launch launch = velmAsNobody(work(), {"--rdir", "out", "-a", "cat"});
  Outcome outcome = run(launch);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err.rfind("VELM error: ", 0), 0u) << outcome.err;
  EXPECT_NE(outcome.err.find("out/parameters: Permission denied.\n"), std::string::npos)
      << outcome.err;
  std::map<std::string, std::string> expected{{"earlier.RT", "; an earlier run\n"}};
  EXPECT_TRUE(testing::sameFiles(snapshot(work() + "/out"), expected));
}

// --- A full standard output ---

// A run whose result lines all went nowhere must not exit as a success.
TEST_F(RobustnessTest, FullStandardOutputIsReportedAsAnError) {
  writeFile(path("words.txt"), "cat\ntab\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"cat"}, std::vector<std::string>{"--nofiles", "cat"},
        std::vector<std::string>{"--reg"}}) {
    Launch launch = velm(work(), arguments);
    launch.standardInput = path("words.txt");
    launch.standardOutput = "/dev/full";
    Outcome outcome = run(launch);
    EXPECT_EQ(outcome.status, 1) << arguments[0];
    EXPECT_EQ(outcome.err,
              "VELM error: Cannot write standard output: No space left on device.\n"
              "Type '" VELM_BINARY " -h' for help.\n");
  }
}

TEST_F(RobustnessTest, VelmldReportsAFullStandardOutput) {
  std::string acts = std::string(TEST_DATA_DIR) + "/lexdecision/cat.acts";
  Launch fromFiles{{acts, acts}, work(), VELMLD_BINARY};
  Launch fromInput{{}, work(), VELMLD_BINARY};
  fromInput.standardInput = acts;
  for (Launch launch : {fromFiles, fromInput}) {
    launch.standardOutput = "/dev/full";
    Outcome outcome = run(launch);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "velmld: standard output: No space left on device\n");
  }
}

// --- Runs side by side ---

constexpr int kProcesses = 16;

TEST_F(RobustnessTest, SixteenRunsOfOneWordInOneDirectoryEachKeepTheirFiles) {
  fs::create_directory(path("alone"));
  ASSERT_EQ(run(velm(path("alone"), {"-a", "cat"})).status, 0);
  std::map<std::string, std::string> reference = snapshot(path("alone/cat.velm"));

  std::vector<std::unique_ptr<VelmProcess>> processes;
  for (int i = 0; i < kProcesses; ++i) processes.push_back(start(velm(work(), {"-a", "cat"})));
  for (auto& process : processes) process->release();
  for (auto& process : processes) {
    Outcome outcome = process->wait();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
  }

  std::vector<std::string> directories;
  for (const auto& entry : fs::directory_iterator(work()))
    directories.push_back(entry.path().filename().string());
  EXPECT_EQ(directories.size(), static_cast<size_t>(kProcesses));
  for (int i = 0; i < kProcesses; ++i) {
    std::string name = i == 0 ? "cat.velm" : "cat-" + std::to_string(i) + ".velm";
    EXPECT_TRUE(testing::sameFiles(snapshot(work() + "/" + name), reference)) << name;
  }
}

TEST_F(RobustnessTest, BatchSplitIntoSixteenPartsRunTogetherLosesNoResult) {
  const std::vector<std::string> words{"cat", "bat", "tab", "sea", "see", "bass",
                                       "east", "beast", "eat", "cab", "tea", "tax"};
  constexpr int kLinesPerPart = 3;
  std::string batch = "# every word of the tiny language, four times\n";
  for (int line = 0; line < kProcesses * kLinesPerPart; ++line)
    batch += words[line % words.size()] + (line % 5 == 0 ? "\n\n" : "\n");
  fs::create_directory(path("alone"));
  writeFile(path("alone/parts.txt"), batch);
  writeFile(work() + "/parts.txt", batch);
  ASSERT_EQ(run(velm(path("alone"), {"-a", "-b", "parts.txt"})).status, 0);
  std::vector<std::string> expected = resultLines(path("alone/partstxt.velm/partstxt.RT"));
  ASSERT_EQ(expected.size(), static_cast<size_t>(kProcesses * kLinesPerPart));

  std::vector<std::unique_ptr<VelmProcess>> processes;
  for (int part = 0; part < kProcesses; ++part) {
    std::string start = std::to_string(part * kLinesPerPart + 1);
    std::string count = std::to_string(kLinesPerPart);
    processes.push_back(
        this->start(velm(work(), {"-a", "--bpart", start, count, "-b", "parts.txt"})));
  }
  for (auto& process : processes) process->release();
  for (auto& process : processes) {
    Outcome outcome = process->wait();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
  }

  std::vector<std::string> results;
  int directories = 0;
  for (const auto& entry : fs::directory_iterator(work())) {
    if (!entry.is_directory()) continue;
    ++directories;
    std::string stem = entry.path().string() + "/";
    std::vector<std::string> part = resultLines(stem + "partstxt.RT");
    EXPECT_EQ(part.size(), static_cast<size_t>(kLinesPerPart)) << entry.path();
    EXPECT_TRUE(fs::exists(stem + "partstxt.stats")) << entry.path();
    results.insert(results.end(), part.begin(), part.end());
  }
  EXPECT_EQ(directories, kProcesses);
  std::sort(results.begin(), results.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(results, expected);
}

}  // namespace
}  // namespace velm
