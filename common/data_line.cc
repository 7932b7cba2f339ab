#include "common/data_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>

#include "common/byte_mask.h"

namespace velm {

namespace {

// The white space of the "C" locale, the one velm runs in, tested inline:
// the test runs for every character of every language file.
bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isLineEnd(int c) { return c == '\n' || c == '\r'; }

// Counts the lines a reader passes, when it is asked to. A carriage return
// and the line feed after it end one line.
class LineCounter {
 public:
  explicit LineCounter(DataLinePosition* position) : position_(position) {}
  void passed(int c) {
    if (position_ == nullptr) return;
    if (c == '\n' && last_ == '\r') {
      last_ = c;
      return;
    }
    if (isLineEnd(c)) ++position_->line;
    last_ = c;
  }

 private:
  DataLinePosition* position_;
  int last_ = 0;
};

// Skips white space (line ends included); returns the first other character
// without consuming it, or EOF.
int skipWhiteSpace(std::streambuf& buffer, LineCounter& counter) {
  int c = buffer.sgetc();
  while (c != EOF && isSpace(c)) {
    counter.passed(c);
    c = buffer.snextc();
  }
  return c;
}

void skipRestOfLine(std::streambuf& buffer, LineCounter& counter) {
  int c = buffer.sgetc();
  while (c != EOF && !isLineEnd(c)) c = buffer.snextc();
  if (c != EOF) counter.passed(buffer.sbumpc());
}

// After a line cut at the longest length: true when the rest of the line
// holds more than white space. Consumes that rest.
bool restOfLineHoldsText(std::streambuf& buffer, LineCounter& counter) {
  bool text = false;
  int c = buffer.sgetc();
  while (c != EOF && !isLineEnd(c)) {
    text = text || !isSpace(c);
    c = buffer.snextc();
  }
  if (c != EOF) counter.passed(buffer.sbumpc());
  return text;
}

}  // namespace

void skipByteOrderMark(std::istream& in) {
  std::streambuf* buffer = in.rdbuf();
  // The first byte is looked at before the position, which may cost a
  // system call, is asked for.
  if (buffer == nullptr || !in.good() || buffer->sgetc() != 0xEF) return;
  if (in.tellg() != std::streampos(0)) return;
  char mark[3];
  if (buffer->sgetn(mark, 3) == 3 && mark[1] == '\xBB' && mark[2] == '\xBF') return;
  buffer->pubseekpos(0);
}

bool readDataLine(std::istream& in, std::string& line, std::string_view commentChars,
                  DataLinePosition* position) {
  line.clear();
  if (position != nullptr) position->overlong = false;
  skipByteOrderMark(in);
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr || !in.good()) return false;
  // A line count starts from the line after the last one returned; at the
  // end of input it stays at that line.
  LineCounter counter(position);
  long lastReturned = position != nullptr ? position->line : 0;
  if (position != nullptr) ++position->line;
  for (;;) {
    int c = skipWhiteSpace(*buffer, counter);
    if (c == EOF) {
      in.setstate(std::ios::eofbit);
      if (position != nullptr) position->line = lastReturned;
      return false;
    }
    if (commentChars.find(static_cast<char>(c)) == std::string_view::npos) break;
    skipRestOfLine(*buffer, counter);
  }
  long lineNumber = position != nullptr ? position->line : 0;
  bool ended = false;
  // Gathered on the stack and copied once: the loop runs for every character.
  char text[kMaxDataLineLength];
  size_t length = 0;
  while (length < kMaxDataLineLength) {
    int c = buffer->sbumpc();
    if (c == EOF || isLineEnd(c)) {
      ended = true;
      // The line feed of a carriage return and line feed ends the same line;
      // the next read would skip it as white space, but count it.
      if (c == '\r' && position != nullptr && buffer->sgetc() == '\n') buffer->sbumpc();
      break;
    }
    text[length++] = static_cast<char>(c);
  }
  if (!ended && position != nullptr) position->overlong = restOfLineHoldsText(*buffer, counter);
  if (position != nullptr) position->line = lineNumber;
  while (length > 0 && isSpace(text[length - 1])) --length;
  line.assign(text, length);
  return true;
}

bool readWholeFile(const std::string& path, std::string& text) {
  text.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The size is a first guess: the loop reads until the end whatever it is.
  struct stat status;
  size_t room = ::fstat(fd, &status) == 0 && status.st_size > 0
                    ? static_cast<size_t>(status.st_size) + 1
                    : 4096;
  size_t length = 0;
  for (;;) {
    if (length == text.size()) text.resize(std::max(room, 2 * text.size()));
    ssize_t got = ::read(fd, text.data() + length, text.size() - length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      text.clear();
      errno = error;
      return false;
    }
    if (got == 0) break;
    length += static_cast<size_t>(got);
  }
  text.resize(length);
  ::close(fd);
  return true;
}

DataLines::DataLines(std::string_view text, std::string_view commentChars)
    : next_(text.data()), end_(text.data() + text.size()), commentChars_(commentChars) {
  if (text.starts_with("\xEF\xBB\xBF")) next_ += 3;
}

bool DataLines::next(std::string_view& line) {
  const char* p = next_;
  for (;;) {
    while (p < end_ && isSpace(*p)) ++p;
    if (p == end_) {
      next_ = p;
      return false;
    }
    if (!isCommentChar(*p)) break;
    p = findLineEnd(p, end_);
    if (p < end_) ++p;
  }
  const char* start = p;
  const char* limit = start + std::min<size_t>(kMaxDataLineLength, end_ - start);
  p = findLineEnd(p, limit);
  const char* stop = p;
  // A line cut at the longest length goes on as the next line; a line end
  // is consumed.
  if (p < limit) ++p;
  next_ = p;
  while (stop > start && isSpace(stop[-1])) --stop;
  line = std::string_view(start, stop - start);
  return true;
}

// The first line end in [p, limit), or limit: 16 characters a test.
const char* DataLines::findLineEnd(const char* p, const char* limit) {
  for (; p < limit; p += 16) {
    const uint32_t ends = byteMask<'\n', '\r'>(p, std::min<size_t>(16, limit - p));
    if (ends != 0) return p + std::countr_zero(ends);
  }
  return limit;
}

bool DataLines::isCommentChar(char c) const {
  for (char comment : commentChars_) {
    if (c == comment) return true;
  }
  return false;
}

}  // namespace velm
