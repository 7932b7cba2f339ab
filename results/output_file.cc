/*
 * Delivers text either to a descriptor or to a caller's string, and turns system errors into
 * WriteError. A set text_ takes precedence in write, and the descriptor is used otherwise. Moving
 * hands both targets over and leaves the source closed, so one object at a time closes the
 * descriptor.
 */
#include "results/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "common/format.h"

namespace velm {

OutputFile::OutputFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

OutputFile::OutputFile(std::string* text, std::string path) : text_(text), path_(std::move(path)) {}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      text_(std::exchange(other.text_, nullptr)),
      path_(std::move(other.path_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far would leak if overwritten; a failure of this close goes
    // unreported.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    text_ = std::exchange(other.text_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

void OutputFile::write(std::string_view text) {
  if (text_ != nullptr) {
    text_->append(text);
    return;
  }
  while (!text.empty()) {
    ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0) {
      // A signal arrived before any byte was taken, so the same text is tried again.
      if (errno == EINTR) continue;
      raiseWriteError(errno);
    }
    // The system may take only part: of 100 bytes with 60 written, the next round offers the last
    // 40.
    text.remove_prefix(static_cast<size_t>(written));
  }
}

void OutputFile::close() {
  text_ = nullptr;
  if (fd_ < 0) return;
  int fd = std::exchange(fd_, -1);
  // The descriptor is released even when close reports an error, so it is
  // never closed twice.
  if (::close(fd) != 0 && errno != EINTR) raiseWriteError(errno);
}

void OutputFile::raiseWriteError(int error) const {
  throw WriteError(formatMessage("Cannot write %s: %s", path_.c_str(), std::strerror(error)));
}

}  // namespace velm
