#include "analysis/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "analysis/error.h"

namespace analysis {
namespace {

std::string systemError() { return std::strerror(errno); }

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// Creates an empty file with a fresh name beside `path`, readable like any
// file the user creates (the process's file-creation mask applies).
std::string createTemporaryBeside(const std::string& path) {
  std::vector<char> name(path.begin(), path.end());
  const char suffix[] = ".tmpXXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);
  int fd = mkstemp(name.data());
  if (fd < 0) throw Error("Cannot create " + path + ": " + systemError());
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  return name.data();
}

}  // namespace

OutputTarget::OutputTarget(const std::string& path, bool replace, const std::string& input)
    : path_(path), replace_(replace) {
  if (path_ == "-") return;
  if (input != "-" && sameFile(path_, input)) {
    throw Error("Output " + path_ + " is the input file");
  }
  if (!replace_ && exists(path_)) {
    throw Error("Output " + path_ + " exists already (use --force to replace it)");
  }
  temporary_ = createTemporaryBeside(path_);
  file_.open(temporary_, std::ios::binary | std::ios::trunc);
  if (!file_) {
    unlink(temporary_.c_str());
    throw Error("Cannot write " + temporary_ + ": " + systemError());
  }
}

OutputTarget::~OutputTarget() {
  if (!temporary_.empty() && !committed_) unlink(temporary_.c_str());
}

std::ostream& OutputTarget::stream() { return path_ == "-" ? std::cout : file_; }

void OutputTarget::commit() {
  if (path_ == "-") {
    std::cout.flush();
    if (!std::cout) throw Error("Cannot write to standard output");
    committed_ = true;
    return;
  }
  file_.close();
  if (!file_) throw Error("Cannot write " + path_ + ": " + systemError());
  // Without replacement a hard link claims the name only if it is still
  // free; with it, rename swaps the new file in at once.
  if (replace_) {
    if (rename(temporary_.c_str(), path_.c_str()) != 0) {
      throw Error("Cannot write " + path_ + ": " + systemError());
    }
  } else {
    if (link(temporary_.c_str(), path_.c_str()) != 0) {
      throw Error("Cannot write " + path_ + ": " + systemError());
    }
    unlink(temporary_.c_str());
  }
  committed_ = true;
}

}  // namespace analysis
