#include "analysis/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "analysis/error.h"

namespace analysis {
namespace {

namespace fs = std::filesystem;

// Links followed before giving up, as the kernel does (ELOOP).
constexpr int kMaxLinks = 40;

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

// The path that `path` names once every symbolic link on its last component
// is followed; it need not exist (a link may name a file still to be made).
std::string followLinks(const std::string& path) {
  fs::path current = path;
  for (int links = 0; links < kMaxLinks; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(current, error))) return current.string();
    fs::path target = fs::read_symlink(current, error);
    if (error) throw Error("Cannot write " + path + ": " + error.message());
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  throw Error("Cannot write " + path + ": " + std::strerror(ELOOP));
}

// True when something other than a regular file is at `path` (following
// links): a device, a FIFO, a socket or a directory.
bool isSpecial(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

// Creates an empty file with a fresh name beside `path`, readable like any
// file the user creates (the process's file-creation mask applies). `shown`
// names the output in messages.
std::string createTemporaryBeside(const std::string& path, const std::string& shown) {
  std::vector<char> name(path.begin(), path.end());
  const char suffix[] = ".tmpXXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);
  int fd = mkstemp(name.data());
  if (fd < 0) throw Error("Cannot create " + shown + ": " + systemError());
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  return name.data();
}

}  // namespace

OutputTarget::OutputTarget(const std::string& path, bool replace,
                           const std::vector<std::string>& inputs)
    : path_(path), replace_(replace) {
  if (path_ == "-") return;
  for (const std::string& input : inputs) {
    if (input != "-" && sameFile(path_, input)) {
      throw Error("Output " + path_ + " is the input file");
    }
  }
  if (!replace_ && exists(path_)) {
    throw Error("Output " + path_ + " exists already (use --force to replace it)");
  }
  if (isSpecial(path_)) {
    openInPlace();
  } else {
    destination_ = followLinks(path_);
    openTemporary();
  }
}

// The path itself is opened, so that the system follows any link, the ones
// of /dev/stdout and /proc included. Appending neither truncates nor creates
// anything a device or FIFO would mind, and leaves a regular file that
// appeared meanwhile its contents.
void OutputTarget::openInPlace() {
  file_.open(path_, std::ios::binary | std::ios::app);
  if (!file_) throw Error("Cannot write " + path_ + ": " + systemError());
}

void OutputTarget::openTemporary() {
  temporary_ = createTemporaryBeside(destination_, path_);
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
  if (!temporary_.empty()) giveTemporaryItsName();
  committed_ = true;
}

// Without replacement a hard link claims the name only if it is still free;
// with it, rename swaps the new file in at once.
void OutputTarget::giveTemporaryItsName() {
  int result = replace_ ? rename(temporary_.c_str(), destination_.c_str())
                        : link(temporary_.c_str(), destination_.c_str());
  if (result != 0) throw Error("Cannot write " + path_ + ": " + systemError());
  if (!replace_) unlink(temporary_.c_str());
}

}  // namespace analysis
