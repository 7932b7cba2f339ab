/*
 * Formats into a fixed stack buffer, cutting what does not fit: 3000 characters come back as the
 * first 2047.
 */
#include "common/format.h"

#include <cstdarg>
#include <cstdio>

namespace velm {

std::string formatMessage(const char* format, ...) {
  char buffer[kMaxMessageLength + 1];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // Negative means formatting failed; a cut message gives its full length.
  if (length < 0) return std::string();
  return std::string(buffer);
}

}  // namespace velm
