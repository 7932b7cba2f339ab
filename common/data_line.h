// readDataLine: the line reader shared by every plain text input of velm
// (option files, batch input, parameters files, language files, words of the
// rule utilities).
#ifndef VELM_COMMON_DATA_LINE_H_
#define VELM_COMMON_DATA_LINE_H_

#include <istream>
#include <string>
#include <string_view>

namespace velm {

// Passes over a UTF-8 byte-order mark at the very start of `in`, as files
// saved by spreadsheets and editors begin. Anywhere else, and on a stream
// that cannot tell its position, nothing is skipped.
void skipByteOrderMark(std::istream& in);

// The longest line readDataLine returns; the rest of a longer line comes back
// as the next line.
constexpr size_t kMaxDataLineLength = 1023;

// Reads the next data line of `in` into `line` and returns true, or returns
// false at end of input. A byte-order mark at the start is skipped. White space and blank lines before a line are
// skipped; a line whose first non-blank character is one of `commentChars` is
// skipped whole. A line ends at a line feed or carriage return (consumed) or
// after kMaxDataLineLength characters; trailing white space is removed.
//
// With `position`, the reader also keeps count of the lines of the file:
// `position->line` (0 before the first read) becomes the number of the line
// returned, counting every line of the file from 1, and
// `position->overlong` tells that the line held more text beyond the
// longest length, which is then skipped instead of coming back as the next
// line.
struct DataLinePosition {
  long line = 0;
  bool overlong = false;
};
bool readDataLine(std::istream& in, std::string& line, std::string_view commentChars,
                  DataLinePosition* position = nullptr);

// Reads the whole file at `path` into `text` and returns true, or returns
// false with errno set when the file cannot be opened or read (a directory
// opens, then refuses to be read).
bool readWholeFile(const std::string& path, std::string& text);

// The data lines of a text held in memory, by the rules of readDataLine
// without a position: the same lines, each a view into `text`, which must
// outlive the reader. The loaders of large language files read a file in
// one call and take its lines from here, without a copy per line.
class DataLines {
 public:
  DataLines(std::string_view text, std::string_view commentChars);

  // The next data line into `line` and true, or false at the end.
  bool next(std::string_view& line);

 private:
  static const char* findLineEnd(const char* p, const char* limit);
  bool isCommentChar(char c) const;

  const char* next_;
  const char* end_;
  std::string_view commentChars_;
};

}  // namespace velm

#endif  // VELM_COMMON_DATA_LINE_H_
