// LineSource: the data lines a batch pass reads, one at a time: from a
// stream (the batch file or the console), or from a list (a unit of work of
// a parallel run).
#ifndef VELM_DRIVER_BATCH_LINES_H_
#define VELM_DRIVER_BATCH_LINES_H_

#include <istream>
#include <string>
#include <vector>

#include "common/data_line.h"
#include "common/error.h"

namespace velm {

// A batch line that cannot be read as one; it ends the run, also inside a
// command that reads the line after it (prime).
class BatchLineError : public RunEndingError {
 public:
  using RunEndingError::RunEndingError;
};

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next data line into `line`; false at the end of the lines.
  virtual bool next(std::string& line) = 0;
  // The number in its file of the line last returned, counting every line
  // from 1; 0 before the first.
  virtual long lineNumber() const = 0;
};

// The data lines of a stream, as readDataLine reads them ("#" comments).
// Counts them, and keeps a copy of each while keeping is on. A line longer
// than readDataLine's limit raises BatchLineError "%s, line %ld: the line is
// longer than 1023 characters" with `name` (the batch file, or "standard
// input") and the line's number in the file.
class StreamLines : public LineSource {
 public:
  StreamLines(std::istream& input, std::string name) : input_(input), name_(std::move(name)) {}
  bool next(std::string& line) override;
  long lineNumber() const override { return position_.line; }

  // The number of lines read so far: the data-line number of the last one.
  long count() const { return count_; }
  // Lines read from now on are also appended to `kept`, and their numbers
  // to `numbers`; null stops it.
  void keepIn(std::vector<std::string>* kept, std::vector<long>* numbers) {
    kept_ = kept;
    numbers_ = numbers;
  }

 private:
  std::istream& input_;
  std::string name_;
  DataLinePosition position_;
  long count_ = 0;
  std::vector<std::string>* kept_ = nullptr;
  std::vector<long>* numbers_ = nullptr;
};

// The lines of a list, first to last, with their numbers in their file.
class ListedLines : public LineSource {
 public:
  ListedLines(const std::vector<std::string>& lines, const std::vector<long>& numbers)
      : lines_(lines), numbers_(numbers) {}
  bool next(std::string& line) override;
  long lineNumber() const override {
    return position_ == 0 || position_ > numbers_.size() ? 0 : numbers_[position_ - 1];
  }

 private:
  const std::vector<std::string>& lines_;
  const std::vector<long>& numbers_;
  size_t position_ = 0;
};

}  // namespace velm

#endif  // VELM_DRIVER_BATCH_LINES_H_
