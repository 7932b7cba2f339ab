// Screen: where the screen lines of a run go. The standard screen writes
// each piece to standard output (or standard error, for warnings) at once
// and flushes it, raising the error of a failed write to standard output; a captured screen keeps the text instead, so that a
// worker's lines can be printed later, in the order the serial run prints
// them; a discarded screen drops it.
#ifndef VELM_COMMON_SCREEN_H_
#define VELM_COMMON_SCREEN_H_

#include <string>
#include <string_view>

namespace velm {

class Screen {
 public:
  enum Kind { StandardOutput, StandardError, Captured, Discarded };

  explicit Screen(Kind kind = StandardOutput) : kind_(kind) {}

  // The screens of standard output and standard error. They keep no text,
  // so one of each serves every caller.
  static Screen& standardOutput();
  static Screen& standardError();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void print(std::string_view text);
  void printFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // What a captured screen holds so far; empty for the standard screen.
  const std::string& text() const { return text_; }

 private:
  Kind kind_;
  std::string text_;
};

}  // namespace velm

#endif  // VELM_COMMON_SCREEN_H_
