/*
 * Routes text by the kind of screen: both printing methods end in print, which alone decides
 * between a stream, the kept text and nothing.
 */
#include "common/screen.h"

#include <cstdarg>
#include <cstdio>

#include "common/console.h"

namespace velm {

Screen& Screen::standardOutput() {
  static Screen screen(StandardOutput);
  return screen;
}

Screen& Screen::standardError() {
  static Screen screen(StandardError);
  return screen;
}

void Screen::print(std::string_view text) {
  if (kind_ == Captured) text_ += text;
  if (kind_ == StandardError) {
    // Buffered standard output goes out first, so that a warning appears after the lines printed
    // before it.
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return;
  }
  if (kind_ != StandardOutput) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  flushStandardOutput();
}

void Screen::printFormatted(const char* format, ...) {
  if (kind_ == Discarded) return;
  va_list arguments;
  va_start(arguments, format);
  // The measuring pass uses up its argument list, so it gets a copy and the second pass reads the
  // original.
  va_list copy;
  va_copy(copy, arguments);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  print(text);
}

}  // namespace velm
