// LineSource: the data lines a batch pass reads, one at a time: from a
// stream (the batch file or the console), or from a list (a unit of work of
// a parallel run).
#ifndef VELM_DRIVER_BATCH_LINES_H_
#define VELM_DRIVER_BATCH_LINES_H_

#include <istream>
#include <string>
#include <vector>

namespace velm {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next data line into `line`; false at the end of the lines.
  virtual bool next(std::string& line) = 0;
};

// The data lines of a stream, as readDataLine reads them ("#" comments).
// Counts them, and keeps a copy of each while keeping is on.
class StreamLines : public LineSource {
 public:
  explicit StreamLines(std::istream& input) : input_(input) {}
  bool next(std::string& line) override;

  // The number of lines read so far: the data-line number of the last one.
  long count() const { return count_; }
  // Lines read from now on are also appended to `kept`; null stops it.
  void keepIn(std::vector<std::string>* kept) { kept_ = kept; }

 private:
  std::istream& input_;
  long count_ = 0;
  std::vector<std::string>* kept_ = nullptr;
};

// The lines of a list, first to last.
class ListedLines : public LineSource {
 public:
  explicit ListedLines(const std::vector<std::string>& lines) : lines_(lines) {}
  bool next(std::string& line) override;

 private:
  const std::vector<std::string>& lines_;
  size_t position_ = 0;
};

}  // namespace velm

#endif  // VELM_DRIVER_BATCH_LINES_H_
