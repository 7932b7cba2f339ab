/*
 * Builds the writers and the session for driver tests and reads back what a run produced. A pass
 * goes through run, which enters the temporary directory and then captures standard output, and
 * both are undone when the pass ends or throws. The readers open the result files afresh by name
 * on each call.
 */
#include "tests/support/batch_harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "driver/batch_interpreter.h"
#include "language/language_block.h"
#include "driver/output_files.h"

namespace velm::testing {

namespace {

// The seed the result files record; the harness leaves seeding to its tests.
constexpr uint32_t kSeed = 1;

// Changes the working directory for the lifetime of the object.
class WorkingDirectory {
 public:
  // The old directory is saved before the change, and the destructor restores it even when an
  // exception leaves the scope.
  explicit WorkingDirectory(const std::string& path) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::string captureStandardOutput(const std::function<void()>& action) {
  char name[] = "/tmp/velm-stdout-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error("cannot create a capture file");
  // Both buffers are flushed first, so text written earlier goes to the real output and not into
  // the capture file.
  std::cout.flush();
  std::fflush(stdout);
  int saved = dup(1);
  // Redirecting the descriptor catches printf and std::cout alike.
  dup2(fd, 1);
  auto restore = [&] {
    // Text still buffered belongs to the action, so it has to be flushed while descriptor 1 points
    // at the file.
    std::cout.flush();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  };
  try {
    action();
  } catch (...) {
    restore();
    close(fd);
    unlink(name);
    throw;
  }
  restore();
  // A new stream reads from the start; the offset of fd is at the end of what was written.
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  close(fd);
  unlink(name);
  return text.str();
}

BatchHarness::BatchHarness() {
  options.runMode = RunMode::Batch;
  // This is just a name: runBatch takes its text from memory.
  options.input = "batch.txt";
}

BatchHarness::~BatchHarness() = default;

void BatchHarness::openFiles(bool activations) {
  std::string block = languageBlock(network.model, "; ");
  std::string base = directory.file("batch");
  rtWriter = std::make_unique<RTWriter>(createResultFile("RT", base, options.rtExtension, false),
                                        kSeed, block, true, "batch");
  if (activations) {
    activationWriter = std::make_unique<ActivationWriter>(
        options.minReportedActivation, kSeed,
        activationFileCreator(directory.path() + "/", options.activationExtension));
  }
  statistics.startFile(createResultFile("STATS", base, ".stats", false), kSeed, block);
}

std::string BatchHarness::runBatch(const std::string& text) {
  return run([&] {
    std::istringstream input(text);
    // The velm:: prefix is needed because the member of the same name hides the free function.
    velm::runBatch(input, session());
  });
}

std::string BatchHarness::run(const std::function<void()>& action) {
  WorkingDirectory inside(directory.path());
  return captureStandardOutput(action);
}

BatchSession BatchHarness::session() {
  // The harness keeps ownership of the writers, and a writer that openFiles did not create is
  // passed as null.
  return BatchSession{options, state, network.model, rtWriter.get(), activationWriter.get(),
                      statistics};
}

std::vector<std::string> BatchHarness::rtBody() const {
  std::vector<std::string> lines = linesOf(fileText("batch.RT"));
  auto batchLine = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("; Results for batch ", 0) == 0;
  });
  // Without the batch line the whole file is returned, header included.
  if (batchLine == lines.end()) return lines;
  return std::vector<std::string>(batchLine + 1, lines.end());
}

std::vector<std::string> BatchHarness::rtResults() const {
  std::vector<std::string> results;
  for (const std::string& line : rtBody()) {
    if (line.rfind("; ", 0) != 0) results.push_back(line);
  }
  return results;
}

std::string BatchHarness::fileText(const std::string& name) const {
  std::ifstream in(directory.file(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> BatchHarness::fileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order, so sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace velm::testing
