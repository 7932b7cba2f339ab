// OutputFile: an open result file that reports every failed write.
//
// The writers build their text in memory (a line, a cycle block, a whole
// file) and hand it over in one write, so the file is as far written as the
// last finished piece. A failed write or close raises WriteError with
// "Cannot write %s: %s" (the path and the system's text for the error), so a
// full disk ends the run instead of losing results unnoticed.
#ifndef VELM_RESULTS_OUTPUT_FILE_H_
#define VELM_RESULTS_OUTPUT_FILE_H_

#include <string>
#include <string_view>

#include "common/error.h"

namespace velm {

// A result file could not be written: the results of the run are lost, so
// it ends the run.
class WriteError : public RunEndingError {
 public:
  using RunEndingError::RunEndingError;
};

class OutputFile {
 public:
  // No file.
  OutputFile() = default;
  // Takes ownership of the descriptor `fd`, open for writing `path`.
  OutputFile(int fd, std::string path);
  // A file held in memory: every write is appended to `*text`, which must
  // outlive this object. A worker's result files are kept so until they are
  // written out in the serial run's order.
  OutputFile(std::string* text, std::string path);
  // Closes the file without reporting a failure; call close() to hear of it.
  ~OutputFile();

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool isOpen() const { return fd_ >= 0 || text_ != nullptr; }
  const std::string& path() const { return path_; }

  // Writes all of `text`. Requires isOpen(). Raises WriteError.
  void write(std::string_view text);
  // Closes the file if open. Raises WriteError when the system reports a
  // failure; the file is closed anyway.
  void close();

 private:
  [[noreturn]] void raiseWriteError(int error) const;

  int fd_ = -1;
  std::string* text_ = nullptr;
  std::string path_;
};

}  // namespace velm

#endif  // VELM_RESULTS_OUTPUT_FILE_H_
