/*
 * Escapes a string in one pass over its bytes. xmlText decides by the value of each byte and asks
 * utf8Length only about bytes of 128 and more, so that a whole multi-byte character is copied at
 * once. Bytes that can't be kept become numeric character references, so malformed input is
 * rewritten and not reported as an error.
 */
#include "velmplot/xml_text.h"

#include <cstdio>

namespace velmplot {
namespace {

// The length of the well-formed UTF-8 sequence starting at `i`, or 0.
size_t utf8Length(std::string_view text, size_t i) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  // Must come before the reads below, which go up to text[i + length - 1]; a character cut off by
  // the end of the text gives 0.
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  unsigned char second = static_cast<unsigned char>(text[i + 1]);
  if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // surrogate
  if (lead == 0xF0 && second < 0x90) return 0;  // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
  return length;
}

}  // namespace

std::string xmlText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      case '\'': out += "&apos;"; continue;
      default: break;
    }
    // Tab and newline pass unchanged, while a carriage return is replaced like the other control
    // characters.
    if (c < 0x20 && c != '\t' && c != '\n') {
      out += "&#xFFFD;";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (size_t length = utf8Length(text, i); length > 0) {
      out.append(text.substr(i, length));
      // The loop's own ++i makes the last step, so a three-byte character adds 2 here.
      i += length - 1;
    } else {
      char reference[16];
      // A lone byte 0xE9 is written as a reference to U+00E9: six characters and the terminator.
      std::snprintf(reference, sizeof reference, "&#x%02X;", c);
      out += reference;
    }
  }
  return out;
}

}  // namespace velmplot
