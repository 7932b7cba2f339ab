// LineInput: the lines of one input with their numbers, for error messages
// of the form "NAME:LINE: message". A carriage return before the line feed
// is dropped; nothing else of the line is changed. Memory stays bounded
// whatever the input: a line longer than kMaxLineLength bytes, which velm
// never writes, is refused rather than held.
#ifndef ANALYSIS_LINE_INPUT_H_
#define ANALYSIS_LINE_INPUT_H_

#include <cstddef>
#include <istream>
#include <string>

namespace analysis {

constexpr std::size_t kMaxLineLength = 1024 * 1024;

class LineInput {
 public:
  // The stream must outlive the object; `name` names it in messages.
  LineInput(std::istream& input, std::string name);

  // The next line, or false at the end of the input. Throws Error when the
  // input cannot be read or the line is too long.
  bool next(std::string& line);
  // The next line that is neither blank nor a comment (";" first).
  bool nextData(std::string& line);
  // Throws Error naming the input and the current line (or `line`).
  [[noreturn]] void fail(const std::string& message) const { failAt(lineNumber_, message); }
  [[noreturn]] void failAt(int line, const std::string& message) const;

  const std::string& name() const { return name_; }
  int lineNumber() const { return lineNumber_; }

 private:
  std::istream& input_;
  std::string name_;
  int lineNumber_ = 0;
};

inline bool isComment(const std::string& line) { return !line.empty() && line[0] == ';'; }

}  // namespace analysis

#endif  // ANALYSIS_LINE_INPUT_H_
