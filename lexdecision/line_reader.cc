#include "lexdecision/line_reader.h"

#include <cstring>
#include <utility>

namespace velmld {

namespace {
constexpr std::size_t kChunkSize = 256 * 1024;
}

LineReader::LineReader(std::istream& input)
    : input_(input), buffer_(new char[kChunkSize]), capacity_(kChunkSize) {}

bool LineReader::next(std::string_view& line) {
  std::size_t searched = begin_;
  for (;;) {
    const char* start = buffer_.get() + searched;
    const void* newline = std::memchr(start, '\n', end_ - searched);
    if (newline != nullptr) {
      const char* stop = static_cast<const char*>(newline);
      line = std::string_view(buffer_.get() + begin_, stop - (buffer_.get() + begin_));
      begin_ = stop - buffer_.get() + 1;
      return handOut(line);
    }
    if (end_ - begin_ > kMaxLineLength) {
      overlong_ = true;
      begin_ = end_;  // drop what has been read of it
    }
    searched = end_ - begin_;  // offset after the move that fill() makes
    if (!fill()) break;
  }
  if (begin_ == end_ && !overlong_) return false;
  line = std::string_view(buffer_.get() + begin_, end_ - begin_);
  begin_ = end_;
  return handOut(line);
}

// An overlong line is handed out empty, whether its start is already gone or
// it came whole within one buffer.
bool LineReader::handOut(std::string_view& line) {
  if (overlong_ || line.size() > kMaxLineLength) line = std::string_view();
  overlong_ = false;
  return true;
}

// Moves the unread rest to the front, grows the buffer when the rest fills it
// (a line longer than one chunk) and reads more. Returns false when nothing
// more could be read.
bool LineReader::fill() {
  if (exhausted_) return false;
  std::size_t rest = end_ - begin_;
  if (begin_ > 0) std::memmove(buffer_.get(), buffer_.get() + begin_, rest);
  begin_ = 0;
  end_ = rest;
  if (capacity_ - end_ < kChunkSize / 2) {
    std::unique_ptr<char[]> larger(new char[capacity_ * 2]);
    std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
    capacity_ *= 2;
  }
  std::streamsize got = input_.rdbuf() == nullptr
      ? 0
      : input_.rdbuf()->sgetn(buffer_.get() + end_, capacity_ - end_);
  if (got <= 0) {
    exhausted_ = true;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  return true;
}

}  // namespace velmld
