#include "lexdecision/line_reader.h"

#include <cstring>

namespace velmld {

namespace {
constexpr std::size_t kChunkSize = 256 * 1024;
}

LineReader::LineReader(std::istream& input) : input_(input), buffer_(kChunkSize) {}

bool LineReader::next(std::string_view& line) {
  std::size_t searched = begin_;
  for (;;) {
    const char* start = buffer_.data() + searched;
    const void* newline = std::memchr(start, '\n', end_ - searched);
    if (newline != nullptr) {
      const char* stop = static_cast<const char*>(newline);
      line = std::string_view(buffer_.data() + begin_, stop - (buffer_.data() + begin_));
      begin_ = stop - buffer_.data() + 1;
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
  line = std::string_view(buffer_.data() + begin_, end_ - begin_);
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
  if (begin_ > 0) std::memmove(buffer_.data(), buffer_.data() + begin_, rest);
  begin_ = 0;
  end_ = rest;
  if (buffer_.size() - end_ < kChunkSize / 2) buffer_.resize(buffer_.size() * 2);
  std::streamsize got = input_.rdbuf() == nullptr
      ? 0
      : input_.rdbuf()->sgetn(buffer_.data() + end_, buffer_.size() - end_);
  if (got <= 0) {
    exhausted_ = true;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  return true;
}

}  // namespace velmld
