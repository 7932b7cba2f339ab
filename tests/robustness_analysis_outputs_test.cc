// velmcsv and velmplot with -f -o PATH where PATH is not a plain file: a FIFO,
// a device node and symbolic links are written through and stay what they
// are; only a regular file is replaced (by renaming a finished temporary
// file over it).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace {

using velm::testing::ProgramOutcome;
using velm::testing::readFile;
using velm::testing::runProgram;
using velm::testing::TempDirectory;

struct Tool {
  std::string name;
  std::string binary;
  std::string input;
};

const std::vector<Tool> kTools = {
    {"velmcsv", VELMCSV_BINARY, std::string(TEST_DATA_DIR) + "/csv/plain.RT"},
    {"velmplot", VELMPLOT_BINARY, std::string(TEST_DATA_DIR) + "/plot/cat.acts"},
};

ProgramOutcome writeTo(const Tool& tool, const std::string& path) {
  return runProgram(tool.binary, {"-f", "-o", path, tool.input});
}

// What the tool writes for its input, taken from standard output.
std::string expectedOutput(const Tool& tool) {
  ProgramOutcome outcome = runProgram(tool.binary, {"-o", "-", tool.input});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  return outcome.out;
}

// What is at `path`, without following a link: "fifo", "file", "directory",
// "char device 1,3" or "link to TARGET".
std::string kindOf(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return std::string("missing: ") + std::strerror(errno);
  if (S_ISLNK(status.st_mode)) {
    char target[PATH_MAX];
    ssize_t length = readlink(path.c_str(), target, sizeof target);
    return "link to " + std::string(target, length < 0 ? 0 : length);
  }
  if (S_ISFIFO(status.st_mode)) return "fifo";
  if (S_ISREG(status.st_mode)) return "file";
  if (S_ISDIR(status.st_mode)) return "directory";
  if (S_ISCHR(status.st_mode)) {
    return "char device " + std::to_string(major(status.st_rdev)) + "," +
           std::to_string(minor(status.st_rdev));
  }
  return "other";
}

// The names in the directory; a temporary file left behind would show here.
std::string listing(const TempDirectory& directory) {
  return runProgram("/bin/ls", {"-A", directory.path()}).out;
}

// A FIFO in the directory, held open for reading and writing by the test so
// that the tool's open does not wait; what the tool writes (less than a pipe
// holds) is collected by drain().
class HeldFifo {
 public:
  explicit HeldFifo(const std::string& path) {
    if (mkfifo(path.c_str(), 0644) == 0) descriptor_ = open(path.c_str(), O_RDWR | O_NONBLOCK);
  }
  ~HeldFifo() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  HeldFifo(const HeldFifo&) = delete;
  HeldFifo& operator=(const HeldFifo&) = delete;

  bool ready() const { return descriptor_ >= 0; }
  std::string drain() const {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(descriptor_, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, got);
    }
    return text;
  }

 private:
  int descriptor_ = -1;
};

TEST(AnalysisOutputPaths, FifosAndLinksAreWrittenThroughAndRegularFilesReplaced) {
  struct Case {
    std::string name;
    std::string fifo;                                   // the FIFO to make, if any
    std::function<void(const TempDirectory&)> setUp;  // makes what else is needed
    std::string kindAfter;                              // what "out" is afterwards
    std::string written;  // the file that holds the output; empty: read from the FIFO
    std::string names;    // the directory afterwards
  } cases[] = {
      {"a FIFO", "out", [](const TempDirectory&) {}, "fifo", "", "out\n"},
      {"a link to a FIFO", "pipe",
       [](const TempDirectory& d) { ASSERT_EQ(symlink("pipe", d.file("out").c_str()), 0); },
       "link to pipe", "", "out\npipe\n"},
      {"a link to a file", "",
       [](const TempDirectory& d) {
         d.write("real", "an earlier table\n");
         ASSERT_EQ(symlink("real", d.file("out").c_str()), 0);
       },
       "link to real", "real", "out\nreal\n"},
      {"a link to a file still to be made", "",
       [](const TempDirectory& d) { ASSERT_EQ(symlink("made", d.file("out").c_str()), 0); },
       "link to made", "made", "made\nout\n"},
      {"a regular file", "", [](const TempDirectory& d) { d.write("out", "an earlier table\n"); },
       "file", "out", "out\n"},
  };
  for (const Tool& tool : kTools) {
    std::string expected = expectedOutput(tool);
    for (const Case& c : cases) {
      SCOPED_TRACE(tool.name + " -f -o OUT, OUT " + c.name);
      TempDirectory directory;
      std::optional<HeldFifo> fifo;
      if (!c.fifo.empty()) {
        fifo.emplace(directory.file(c.fifo));
        ASSERT_TRUE(fifo->ready()) << std::strerror(errno);
      }
      c.setUp(directory);

      ProgramOutcome outcome = writeTo(tool, directory.file("out"));
      EXPECT_EQ(outcome.status, 0) << outcome.err;
      EXPECT_EQ(outcome.err, "");
      EXPECT_EQ(kindOf(directory.file("out")), c.kindAfter);
      if (fifo) {
        EXPECT_EQ(kindOf(directory.file(c.fifo)), "fifo");
        EXPECT_EQ(fifo->drain(), expected);
      } else {
        EXPECT_EQ(kindOf(directory.file(c.written)), "file");
        EXPECT_EQ(readFile(directory.file(c.written)), expected);
      }
      EXPECT_EQ(listing(directory), c.names);
    }
  }
}

TEST(AnalysisOutputPaths, PathsThatCannotBeWrittenAreReportedAndStay) {
  struct Case {
    std::string name;
    std::function<void(const std::string&)> make;  // makes "out"
    std::string kindAfter;
    std::string reason;
  } cases[] = {
      {"a link to itself",
       [](const std::string& out) { ASSERT_EQ(symlink("out", out.c_str()), 0); }, "link to out",
       "Too many levels of symbolic links"},
      {"a directory", [](const std::string& out) { ASSERT_EQ(mkdir(out.c_str(), 0755), 0); },
       "directory", "Is a directory"},
  };
  for (const Tool& tool : kTools) {
    for (const Case& c : cases) {
      SCOPED_TRACE(tool.name + " -f -o OUT, OUT " + c.name);
      TempDirectory directory;
      std::string out = directory.file("out");
      c.make(out);
      ProgramOutcome outcome = writeTo(tool, out);
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.err, tool.name + ": Cannot write " + out + ": " + c.reason + "\n");
      EXPECT_EQ(kindOf(out), c.kindAfter);
      EXPECT_EQ(listing(directory), "out\n");
    }
  }
}

// Device nodes need the right to make them (root, CAP_MKNOD) and a file
// system that lets them be opened; elsewhere this test is skipped.
TEST(AnalysisOutputPaths, DeviceNodesAreWrittenInPlaceAndStayDevices) {
  TempDirectory probe;
  std::string node = probe.file("null");
  if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "mknod is not permitted here: " << std::strerror(errno);
  }
  int descriptor = open(node.c_str(), O_WRONLY);
  if (descriptor < 0) {
    GTEST_SKIP() << "device nodes cannot be opened here: " << std::strerror(errno);
  }
  close(descriptor);

  struct Case {
    std::string name;
    unsigned minor;  // of the memory devices: 3 is /dev/null, 7 is /dev/full
    bool throughLink;
    int status;
    std::string err;  // after "TOOL: "; OUT stands for the path given
  } cases[] = {
      {"null", 3, false, 0, ""},
      {"a link to null", 3, true, 0, ""},
      {"full", 7, false, 1, "Cannot write OUT: No space left on device\n"},
      {"a link to full", 7, true, 1, "Cannot write OUT: No space left on device\n"},
  };
  for (const Tool& tool : kTools) {
    for (const Case& c : cases) {
      SCOPED_TRACE(tool.name + " -f -o OUT, OUT " + c.name);
      TempDirectory directory;
      std::string device = directory.file("device");
      ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, c.minor)), 0);
      std::string out = device;
      if (c.throughLink) {
        out = directory.file("out");
        ASSERT_EQ(symlink("device", out.c_str()), 0);
      }
      ProgramOutcome outcome = writeTo(tool, out);
      EXPECT_EQ(outcome.status, c.status);
      std::string err = c.err;
      if (size_t at = err.find("OUT"); at != std::string::npos) err.replace(at, 3, out);
      EXPECT_EQ(outcome.err, err.empty() ? "" : tool.name + ": " + err);
      EXPECT_EQ(kindOf(device), "char device 1," + std::to_string(c.minor));
      if (c.throughLink) {
        EXPECT_EQ(kindOf(out), "link to device");
      }
      EXPECT_EQ(listing(directory), c.throughLink ? "device\nout\n" : "device\n");
    }
  }
}

}  // namespace
