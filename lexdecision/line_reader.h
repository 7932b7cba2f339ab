// Reads a stream line by line in large chunks, handing out each line as a view
// into its own buffer. A line is the text up to a line feed (not included);
// a last line without a line feed is still a line. Carriage returns are kept.
// A line longer than kMaxLineLength bytes, which velm never writes, is handed
// out empty, so that memory stays bounded whatever the input.
#ifndef VELMLD_LINE_READER_H
#define VELMLD_LINE_READER_H

#include <cstddef>
#include <istream>
#include <memory>
#include <string_view>

namespace velmld {

constexpr std::size_t kMaxLineLength = 1024 * 1024;

class LineReader {
 public:
  // The stream must outlive the reader. The reader reads ahead of the line it
  // returns, so the stream's position afterwards is unspecified.
  explicit LineReader(std::istream& input);

  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Sets line to the next line and returns true, or returns false when the
  // input is exhausted or can no longer be read. The view stays valid until
  // the next call.
  bool next(std::string_view& line);

 private:
  bool fill();
  bool handOut(std::string_view& line);

  std::istream& input_;
  // Left uninitialised: velmld reads many small files, and only the bytes
  // read into it are ever looked at.
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;  // first unread byte
  std::size_t end_ = 0;    // one past the last byte read
  bool exhausted_ = false;
  bool overlong_ = false;  // the line being read is too long; its start is gone
};

}  // namespace velmld

#endif
